#include "platform/ui/date_picker.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QVariant>

namespace ui {
namespace {

constexpr const char* time_property = "storeroom_time_of_day";

bool shows_time(const QDateTimeEdit& picker)
{
    return picker.displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

QTime hidden_time(const QDateTimeEdit& picker)
{
    const QVariant stored = picker.property(time_property);
    return stored.isValid() ? stored.toTime() : picker.time();
}

// The application's style (as it was when the picker was made) with a drop-down button `saved`
// pixels narrower and the edit field as much wider, reaching a pixel into the frame's margin.
class narrow_drop_down_style : public QProxyStyle {
public:
    explicit narrow_drop_down_style(int saved)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), m_saved(saved)
    {
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(cc, option, sc, widget);
        if (cc != CC_ComboBox)
            return r;
        if (sc == SC_ComboBoxEditField)
            r.adjust(-1, 0, m_saved, 0);
        else if (sc == SC_ComboBoxArrow)
            r.setLeft(r.left() + m_saved);
        return r;
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        // The picker asks for its size as a spin box even where it draws a drop-down.
        if (type == CT_ComboBox || type == CT_SpinBox)
            s.rwidth() -= m_saved + 1;
        return s;
    }

private:
    int m_saved;
};

} // namespace

void narrow_drop_down(QDateTimeEdit& picker)
{
    // Eight pixels off the button leave its arrow a target for the mouse.
    auto* style = new narrow_drop_down_style(8);
    style->setParent(&picker);
    picker.setStyle(style);
}

void set_picker_value(QDateTimeEdit& picker, const ado::ole_date& value)
{
    ado::ole_date::parts p;
    // A null or invalid date leaves the picker as it was, as the platform's picker refuses it.
    if (!value.get_parts(p))
        return;
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    picker.setProperty(time_property, time);
    if (shows_time(picker))
        picker.setDateTime(QDateTime(date, time));
    else
        picker.setDate(date);
}

ado::ole_date picker_value(const QDateTimeEdit& picker)
{
    const QDate date = picker.date();
    const QTime time = shows_time(picker) ? picker.time() : hidden_time(picker);
    return ado::ole_date(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                         time.second());
}

} // namespace ui
