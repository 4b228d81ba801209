#include "platform/ui/date_calendar.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>

#include <utility>

namespace ui {

date_calendar::date_calendar(QDateTimeEdit& picker)
    : QObject(&picker), m_picker(picker)
{
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateEditEnabled(false);
    // Connected before the picker's pop-up connects to them: a pick is known before the pop-up
    // closes on it.
    connect(calendar, &QCalendarWidget::clicked, this, [this] { m_picked = true; });
    connect(calendar, &QCalendarWidget::activated, this, [this] { m_picked = true; });
    // The pop-up takes the calendar into its layout, and with it its ownership.
    picker.setCalendarWidget(calendar);
    m_calendar = calendar;
    calendar->installEventFilter(this);
}

bool date_calendar::is_open() const
{
    return m_calendar && m_calendar->isVisible();
}

bool date_calendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_calendar)
        return false;
    if (event->type() == QEvent::Show) {
        m_opened_on = m_picker.date();
        m_picked = false;
        // A picker switched off (a filter's 启用) took the focus from its calendar, which Qt
        // never gives back: the pop-up would open with nothing to take the keys.
        if (!m_calendar->window()->focusWidget())
            m_calendar->setFocus(Qt::PopupFocusReason);
    } else if (event->type() == QEvent::Hide) {
        // Qt's pop-up sets the picker to each day the arrows go to, and keeps the last one
        // when it is closed by a click outside it; Qt's own going back on Escape takes that day
        // too.
        if (!std::exchange(m_picked, false)) {
            if (m_picker.date() != m_opened_on)
                m_picker.setDate(m_opened_on);
        } else {
            emit picked();
        }
    }
    return false;
}

date_calendar* calendar_of(const QDateTimeEdit& picker)
{
    return picker.findChild<date_calendar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace ui
