#pragma once

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A user's hands on date fields: the window must be shown and active (show_active).

inline void show_active(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A click into a part of the date the picker shows: 0 year, 1 month, 2 day.
inline void click_date_part(QDateTimeEdit* picker, int part)
{
    ASSERT_NE(picker, nullptr);
    auto* field = picker->findChild<QLineEdit*>();
    const int inside = part == 0 ? 2 : part * 3 + 3; // between the part's two middle digits
    for (int x = 0; x < field->width(); ++x) {
        const QPoint p(x, field->height() / 2);
        if (field->cursorPositionAt(p) == inside) {
            QTest::mouseClick(field, Qt::LeftButton, {}, p);
            return;
        }
    }
    ADD_FAILURE() << "no point on part " << part;
}

// Keys to the focused widget: ↑ ↓ ← → are the arrow keys, \b Backspace, \t Tab, \r Enter, ^ Ctrl+A.
inline void press_keys(QStringView keys)
{
    for (const QChar c : keys) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        switch (c.unicode()) {
        case u'↑': QTest::keyClick(to, Qt::Key_Up); break;
        case u'↓': QTest::keyClick(to, Qt::Key_Down); break;
        case u'←': QTest::keyClick(to, Qt::Key_Left); break;
        case u'→': QTest::keyClick(to, Qt::Key_Right); break;
        case u'^': QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier); break;
        default: QTest::keyClick(to, char(c.toLatin1())); break;
        }
    }
}

// The text the picker's field shows.
inline QString shown_text(const QDateTimeEdit* picker)
{
    return picker->findChild<QLineEdit*>()->text();
}
