#include "platform/ui/group_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace ui {
namespace {

// The title starts a little in from the frame's left edge and keeps a gap either side.
constexpr int title_indent = 6;
constexpr int title_gap = 2;

} // namespace

group_frame::group_frame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect group_frame::title_rect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(title()) + 2 * title_gap;
    return QRect(title_indent, 0, std::min(width, this->width() - title_indent), fm.height());
}

QRect group_frame::frame_rect() const
{
    // Half a line down, with a title or without, as the platform draws it: the controls placed
    // level with the box's top edge stay clear of its line.
    return rect().adjusted(0, QFontMetrics(font()).height() / 2, 0, 0);
}

void group_frame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect title = title_rect();
    if (!title.isEmpty())
        p.setClipRegion(QRegion(rect()).subtracted(title));
    qDrawShadeRect(&p, frame_rect(), palette(), true, 1);
    if (title.isEmpty())
        return;
    p.setClipping(false);
    style()->drawItemText(&p, title, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          this->title(), QPalette::WindowText);
}

} // namespace ui
