#pragma once

#include <QMdiArea>

// The workspace of the main frame: the module frames as tabs, over the background picture
// (workspace_background.h) of background_image, repainted whole at every size change. It tells
// each frame when it comes to the front and leaves it, so the frame gives back its field.
class workspace_area : public QMdiArea {
    Q_OBJECT
public:
    explicit workspace_area(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
