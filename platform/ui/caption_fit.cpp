#include "platform/ui/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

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

} // namespace

int caption_width_needed(const QWidget& w)
{
    const QStyle* style = w.style();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty())
            return 0;
        // A static text shows its caption as given; several lines are measured line by line.
        int widest = 0;
        for (const QString& line : label->text().split(u'\n'))
            widest = std::max(widest, QFontMetrics(w.font()).horizontalAdvance(line.trimmed()));
        return widest + 2 * label->margin();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return box->title().isEmpty() ? 0 : text_width(w, box->title()) + 16;
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        const auto* button = static_cast<const QAbstractButton*>(&w);
        if (button->text().isEmpty())
            return 0;
        const bool check = qobject_cast<const QCheckBox*>(&w);
        const int box = style->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                 : QStyle::PM_ExclusiveIndicatorWidth,
                                           nullptr, &w);
        const int gap = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                 : QStyle::PM_RadioButtonLabelSpacing,
                                           nullptr, &w);
        return box + gap + text_width(w, button->text()) + 2;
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

bool caption_fits(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() && !label->text().isEmpty())
            return label->heightForWidth(label->width()) <= label->height();
    }
    const int needed = caption_width_needed(w);
    if (needed == 0)
        return true;
    return needed <= w.width() && QFontInfo(w.font()).pixelSize() <= w.height();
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

} // namespace ui
