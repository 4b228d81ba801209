#pragma once

#include <QScrollArea>

namespace ui {
class ribbon_bar;
}

// Holds the ribbon. When the window is narrower than the widest category, the ribbon scrolls
// sideways instead of squeezing its buttons over each other; its height follows the ribbon
// (minimised or not) and the scroll bar.
class ribbon_scroller : public QScrollArea {
    Q_OBJECT
public:
    // Takes ownership of ribbon.
    explicit ribbon_scroller(ui::ribbon_bar* ribbon, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool needs_scroll_bar() const;
    void update_scroll_bar();

    ui::ribbon_bar* m_ribbon;
    bool m_had_bar = false;
};
