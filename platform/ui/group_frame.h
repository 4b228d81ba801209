#pragma once

#include <QGroupBox>

namespace ui {

// A group box drawn as the platform draws one, whatever the style: an etched frame whose top
// line runs half a line below the box's top, through the middle of the title, which breaks it
// near the left.
// The styles' own group boxes put the title above a frame pushed down by a whole line, which
// runs through the controls the template places just under the title.
class group_frame : public QGroupBox {
public:
    explicit group_frame(const QString& title, QWidget* parent = nullptr);

    // Where the title is drawn (its line box; empty without one) and where the frame is drawn, in
    // the box's own coordinates.
    QRect title_rect() const;
    QRect frame_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
