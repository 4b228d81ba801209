#include "platform/ui/caption_fit.h"

#include "platform/ui/group_frame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// The caption as drawn: "&x" shows x underlined, "&&" one ampersand.
QString shown_text(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

int text_width(const QWidget& w, const QString& text)
{
    return QFontMetrics(w.font()).horizontalAdvance(shown_text(text));
}

// A static text that shows something and does not wrap (one that wraps is measured by the label
// itself, line breaks and all).
bool one_line_label(const QLabel& label)
{
    return !label.wordWrap() && !label.text().trimmed().isEmpty();
}

// The box and the gap before a check box's or radio button's text.
int indicator_room(const QAbstractButton& button)
{
    const QStyle* style = button.style();
    const bool check = qobject_cast<const QCheckBox*>(&button);
    return style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                              nullptr, &button)
           + style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                      : QStyle::PM_RadioButtonLabelSpacing,
                                nullptr, &button);
}

int indicator_height(const QAbstractButton& button)
{
    const bool check = qobject_cast<const QCheckBox*>(&button);
    return button.style()->pixelMetric(check ? QStyle::PM_IndicatorHeight
                                             : QStyle::PM_ExclusiveIndicatorHeight,
                                       nullptr, &button);
}

bool check_or_radio(const QWidget& w)
{
    return qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w);
}

// The rectangles of a control that a caption must keep off, in its parent's coordinates: a group
// box's frame lines and title, any other control's whole rectangle.
std::vector<QRect> solid_parts(const QWidget& w)
{
    const auto* group = dynamic_cast<const group_frame*>(&w);
    if (!group)
        return {w.geometry()};
    const QRect f = group->frame_rect().translated(group->pos());
    std::vector<QRect> parts = {
        QRect(f.left(), f.top(), f.width(), 2), QRect(f.left(), f.bottom() - 1, f.width(), 2),
        QRect(f.left(), f.top(), 2, f.height()), QRect(f.right() - 1, f.top(), 2, f.height())};
    if (const QRect title = group->title_rect(); !title.isEmpty())
        parts.push_back(title.translated(group->pos()));
    return parts;
}

// The room free of the other controls' solid parts on each side of r, inside `client` where it
// is given (else right of and below the parent's origin): above and below among those beside it
// across, left and right among those level with it. A part already lying over r's edge bounds
// it too, with less than no room: a thin strip across it (a line, a frame, the top of a field
// below) from above or below, any other from the side.
struct free_room {
    int above, below, left, right;
};

free_room room_around(const QWidget& w, const std::vector<QWidget*>& controls, const QRect& client)
{
    const QRect r = w.geometry();
    free_room room{r.top(), 1 << 20, r.left(), 1 << 20};
    if (!client.isNull())
        room = {r.top() - client.top(), client.bottom() - r.bottom(), r.left() - client.left(),
                client.right() - r.right()};
    for (const QWidget* other : controls) {
        if (other == &w)
            continue;
        for (const QRect& q : solid_parts(*other)) {
            const QRect over = q.intersected(r);
            const bool strip = !over.isEmpty() && over.width() > over.height() && over.height() < r.height();
            const bool across = q.right() >= r.left() && q.left() <= r.right();
            const bool level = q.bottom() >= r.top() && q.top() <= r.bottom();
            const bool higher = over.isEmpty() ? q.bottom() < r.top() : q.center().y() < r.center().y();
            const bool lefter = over.isEmpty() ? q.right() < r.left() : q.center().x() < r.center().x();
            if (across && (over.isEmpty() ? !level : strip)) {
                if (higher)
                    room.above = std::min(room.above, r.top() - q.bottom() - 1);
                else
                    room.below = std::min(room.below, q.top() - r.bottom() - 1);
            } else if (level) {
                if (lefter)
                    room.left = std::min(room.left, r.left() - q.right() - 1);
                else
                    room.right = std::min(room.right, q.left() - r.right() - 1);
            }
        }
    }
    return room;
}

// Where a control from `first` to `last` that needs `needed` pixels goes between `low` and `high`
// (inclusive): no smaller than it was where the room allows, at least `needed` where it allows,
// kept at `anchor` (-1 its start, 0 its middle, 1 its end) as far as the room allows.
std::pair<int, int> place(int first, int last, int needed, int low, int high, int anchor)
{
    const int room = high - low + 1;
    const int size = last - first + 1;
    const int length = std::min(std::max(needed, std::min(size, room)), room);
    int start = first;
    if (anchor > 0)
        start = last - length + 1;
    else if (anchor == 0)
        start = first + (size - length) / 2;
    start = std::clamp(start, low, high - length + 1);
    return {start, length};
}

// Grows the control into the room the other controls leave around it inside `client`, and moves
// it off any that lies over its edge: across to the width its caption needs (a gap short of its
// neighbours and the dialog's margin short of the client's right edge, keeping the side its text
// is aligned to where it can), then in height to its line box, centred where it was as far as
// the room allows.
void grow_into_free_room(QWidget& w, const std::vector<QWidget*>& controls, const QRect& client,
                         int margin)
{
    const auto reach = [](int room, int keep) { return room >= 0 ? std::max(0, room - keep) : room; };
    QRect r = w.geometry();
    free_room room = room_around(w, controls, client);
    const int wide = caption_width_needed(w);
    // The room to the right edge less the margin, where a text running up to the edge reads as
    // cut off (a control the template put closer comes in); a text starts where the template
    // puts it.
    free_room kept = room;
    if (!client.isNull())
        kept.right = std::min(room.right, client.right() - r.right() - margin);
    // A gap from its neighbours and the margin from the right edge where the room allows, none
    // where the caption needs it all.
    int gap = 2;
    if (wide > 0 && r.width() + reach(kept.left, gap) + reach(kept.right, gap) >= wide)
        room = kept;
    else if (r.width() + reach(room.left, gap) + reach(room.right, gap) < wide)
        gap = 0;
    const int low_x = r.left() - reach(room.left, gap);
    const int high_x = r.right() + reach(room.right, gap);
    if (low_x > r.left() || high_x < r.right() || wide > r.width()) {
        int anchor = -1;
        if (const auto* label = qobject_cast<const QLabel*>(&w))
            anchor = label->alignment() & Qt::AlignRight ? 1 : label->alignment() & Qt::AlignHCenter ? 0 : -1;
        const auto [x, width] = place(r.left(), r.right(), wide, low_x, high_x, anchor);
        r = QRect(x, r.y(), width, r.height());
        w.setGeometry(r);
        room = room_around(w, controls, client);
    }
    const int low_y = r.top() - room.above;
    const int high_y = r.bottom() + room.below;
    const int high = caption_height_needed(w);
    if (low_y > r.top() || high_y < r.bottom() || high > r.height()) {
        const auto [y, height] = place(r.top(), r.bottom(), high, low_y, high_y, 0);
        w.setGeometry(r.x(), y, r.width(), height);
    }
}

} // namespace

int caption_width_needed(const QWidget& w)
{
    const QStyle* style = w.style();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty())
            return 0;
        // A static text shows its caption as given, leading blanks too; several lines are
        // measured line by line.
        int widest = 0;
        for (QString line : label->text().split(u'\n'))
            widest = std::max(widest, QFontMetrics(w.font()).horizontalAdvance(line.remove(u'\r')));
        return widest + 2 * label->margin();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return box->title().isEmpty() ? 0 : text_width(w, box->title()) + 16;
    if (check_or_radio(w)) {
        const auto* button = static_cast<const QAbstractButton*>(&w);
        if (button->text().isEmpty())
            return 0;
        return indicator_room(*button) + text_width(w, button->text()) + 2;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty())
            return 0;
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
        return text_width(w, button->text()) + margin + 2 * frame;
    }
    return 0;
}

int caption_height_needed(const QWidget& w)
{
    const QFontMetrics fm(w.font());
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() && !label->text().trimmed().isEmpty())
            return label->heightForWidth(label->width());
        if (!one_line_label(*label))
            return 0;
        const auto lines = label->text().count(u'\n');
        return fm.height() + int(lines) * fm.lineSpacing() + 2 * label->margin();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return box->title().isEmpty() ? 0 : fm.height();
    if (check_or_radio(w)) {
        const auto* button = static_cast<const QAbstractButton*>(&w);
        return button->text().isEmpty() ? 0 : std::max(fm.height(), indicator_height(*button));
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&w))
        return button->text().isEmpty() ? 0 : QFontInfo(w.font()).pixelSize();
    return 0;
}

bool caption_fits(const QWidget& w)
{
    return caption_width_needed(w) <= w.width() && caption_height_needed(w) <= w.height();
}

QRect caption_rect(const QWidget& w)
{
    const QFontMetrics fm(w.font());
    QRect text;
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().trimmed().isEmpty())
            return {};
        if (label->wordWrap()) {
            text = QRect(0, 0, w.width(), label->heightForWidth(w.width()));
        } else {
            const QRect room = w.rect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                 -label->margin());
            const QSize size(std::min(caption_width_needed(w) - 2 * label->margin(), room.width()),
                             caption_height_needed(w) - 2 * label->margin());
            text = QStyle::alignedRect(w.layoutDirection(), label->alignment(), size, room);
        }
    } else if (const auto* group = dynamic_cast<const group_frame*>(&w)) {
        text = group->title_rect();
    } else if (check_or_radio(w)) {
        const auto* button = static_cast<const QAbstractButton*>(&w);
        if (button->text().isEmpty())
            return {};
        const int x = indicator_room(*button);
        const int width = std::min(text_width(w, button->text()), w.width() - x);
        text = QRect(x, (w.height() - fm.height()) / 2, width, fm.height());
    }
    return text.isEmpty() ? QRect() : text.intersected(w.rect()).translated(w.pos());
}

void fit_caption(QWidget& w)
{
    QFont font = w.font();
    int pixels = QFontInfo(font).pixelSize();
    while (!caption_fits(w) && pixels > 9) {
        font.setPixelSize(--pixels);
        w.setFont(font);
    }
}

void fit_captions(const std::vector<QWidget*>& controls, const QRect& client, int margin)
{
    for (QWidget* w : controls) {
        const auto* label = qobject_cast<const QLabel*>(w);
        if ((label && !label->text().trimmed().isEmpty()) || check_or_radio(*w))
            grow_into_free_room(*w, controls, client, margin);
        fit_caption(*w);
    }
}

void refit_caption(QWidget& w)
{
    QWidget* parent = w.parentWidget();
    if (!parent)
        return;
    w.setFont(QFont()); // the dialog's again: a shorter text may not need the smaller one
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const std::vector<QWidget*> controls(siblings.begin(), siblings.end());
    grow_into_free_room(w, controls, QRect(), 0);
    fit_caption(w);
}

} // namespace ui
