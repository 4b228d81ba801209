#pragma once

#include <QMdiArea>

// The workspace of the main frame: the module frames as tabs, over the background picture
// (workspace_background.h) of background_image, repainted whole at every size change.
class workspace_area : public QMdiArea {
    Q_OBJECT
public:
    explicit workspace_area(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
