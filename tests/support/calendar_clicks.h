#pragma once

#include <QApplication>
#include <QDateTimeEdit>
#include <QTableView>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

// A user's hands on the drop-down calendar of a date field (the window shown and active).

// Opens the calendar by a click on the field's button; the pop-up, or nullptr.
inline QWidget* open_calendar(QDateTimeEdit* picker)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    return QApplication::activePopupWidget();
}

// Keys to the open calendar, where the window system sends them.
inline void calendar_keys(QWidget& popup, std::initializer_list<Qt::Key> keys)
{
    for (const Qt::Key k : keys)
        QTest::keyClick(popup.windowHandle(), k);
}

// A click while the calendar is open, at a point of `on`: sent to the pop-up's window, which
// has the pointer then, as the window system does.
inline void click_while_open(QWidget& popup, const QWidget& on, QPoint at)
{
    QTest::mouseClick(popup.windowHandle(), Qt::LeftButton, {}, popup.mapFromGlobal(on.mapToGlobal(at)));
}

// A click outside the open calendar, at a point of `on` (its middle unless told) that the
// calendar does not cover.
inline void click_outside(QWidget& popup, const QWidget& on, std::optional<QPoint> at = {})
{
    const QPoint global = on.mapToGlobal(at.value_or(on.rect().center()));
    if (popup.frameGeometry().contains(global))
        ADD_FAILURE() << "the calendar covers the point";
    click_while_open(popup, on, on.mapFromGlobal(global));
}

// A click on a day of the month the calendar shows (7 to 22, which it shows once).
inline void click_day(QWidget& popup, int day)
{
    auto* view = popup.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex i = view->model()->index(r, c);
            if (i.data().toString() == QString::number(day)) {
                click_while_open(popup, *view->viewport(), view->visualRect(i).center());
                return;
            }
        }
    ADD_FAILURE() << "no day " << day << " in the calendar";
}
