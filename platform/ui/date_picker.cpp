#include "platform/ui/date_picker.h"

#include <QDateTimeEdit>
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

} // namespace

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
