#include "platform/ui/date_picker.h"

#include "platform/ui/date_calendar.h"
#include "platform/ui/date_field.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QVariant>

namespace ui {
namespace {

constexpr const char* time_property = "storeroom_time_of_day";
// The value last set, and the date and time the picker showed for it.
constexpr const char* set_property = "storeroom_set_value";
constexpr const char* shown_property = "storeroom_set_shown";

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

// A picker that Tab and Shift+Tab leave in one key: Qt's goes through its parts first, and a
// part typed full has already selected the next.
template <typename Edit>
class tab_leaves : public Edit {
public:
    using Edit::Edit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

void narrow_drop_down(QDateTimeEdit& picker, bool narrow)
{
    auto* narrowed = dynamic_cast<narrow_drop_down_style*>(picker.style());
    if (narrow == (narrowed != nullptr))
        return;
    if (!narrow) {
        picker.setStyle(nullptr);
        delete narrowed;
        return;
    }
    // Eight pixels off the button leave its arrow a target for the mouse.
    auto* style = new narrow_drop_down_style(8);
    style->setParent(&picker);
    picker.setStyle(style);
}

QDateTimeEdit* make_date_picker(QWidget& host, bool show_time)
{
    QDateTimeEdit* picker = nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    if (show_time) {
        picker = new tab_leaves<QDateTimeEdit>(now, &host);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        picker = new tab_leaves<QDateEdit>(now.date(), &host);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        new date_calendar(*picker);
    }
    // Qt's pickers start at 1752-09-14, where a stored older date would be cut to.
    picker->setMinimumDate(QDate(100, 1, 1));
    picker->setMaximumDate(QDate(9999, 12, 31));
    // The platform's picker starts at the moment it is made, time of day included.
    picker->setProperty(time_property, now.time());
    take_typed_dates(*picker);
    return picker;
}

void set_picker_value(QDateTimeEdit& picker, const ado::ole_date& value)
{
    ado::ole_date::parts p;
    // A null or invalid date leaves the picker as it was, as the platform's picker refuses it.
    if (!value.get_parts(p))
        return;
    drop_typed_date(picker);
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    picker.setProperty(time_property, time);
    if (shows_time(picker))
        picker.setDateTime(QDateTime(date, time));
    else
        picker.setDate(date);
    picker.setProperty(set_property, value.day_number());
    picker.setProperty(shown_property, picker.dateTime());
}

ado::ole_date picker_value(const QDateTimeEdit& picker)
{
    const QVariant set = picker.property(set_property);
    if (set.isValid() && picker.dateTime() == picker.property(shown_property).toDateTime())
        return ado::ole_date(set.toDouble());
    const QDate date = picker.date();
    const QTime time = shows_time(picker) ? picker.time() : hidden_time(picker);
    return ado::ole_date(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                         time.second());
}

} // namespace ui
