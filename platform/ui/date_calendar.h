#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>

class QCalendarWidget;
class QDateTimeEdit;

namespace ui {

// The drop-down calendar of a date picker. It picks a day only by Enter or a click on a day;
// closed any other way (Escape, a click outside it or on its button, another window taking
// the focus) it is Escape: the picker is left on the date it opened on, whatever days the arrow
// keys went through meanwhile. While it is open the picker shows the day the arrows are on,
// but nothing may act on those days: what acts on a date listens to date_entry::date_finished,
// which comes for a day picked. It takes no typed keys: Qt's keyboard date editor would make a
// date of typed digits behind the field's rules (07 the year 2007) and keep it.
class date_calendar : public QObject {
    Q_OBJECT
public:
    // Gives `picker`, a date picker with its calendarPopup set, this calendar; the picker owns
    // it.
    explicit date_calendar(QDateTimeEdit& picker);

    bool is_open() const;

signals:
    // The calendar closed on a day picked; the picker holds that day.
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit& m_picker;
    QPointer<QCalendarWidget> m_calendar;
    QDate m_opened_on;
    bool m_picked = false;
};

// The calendar of a picker made by make_date_picker without the time of day, or nullptr.
date_calendar* calendar_of(const QDateTimeEdit& picker);

} // namespace ui
