/*
 * Tests how fields keep text from ending in half of a character outside the Basic Multilingual
 * Plane and how one-line fields drop line breaks. The free functions drop_half_cut_at_limit and
 * drop_line_breaks are checked on plain strings. The LimitedField fixture checks typing, pasting
 * and input-method commits on a line edit whose 50-character limit comes from
 * data_exchange::max_chars.
 */
#include "platform/ui/data_exchange.h"
#include "platform/ui/whole_characters.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// This character takes two UTF-16 units, so the limits below, counted in QChars, grow by 2 for
// each apple.
const QString apple = QString::fromUtf16(u"\U0001F34E");
// The high surrogate alone, as a cut between the apple's two units would leave it.
const QChar first_half = apple[0];

TEST(WholeCharacters, ACutAtTheLimitFallsBeforeTheCharacter)
{
    const struct {
        const char* why;
        QString text;
        int cursor;
        QString kept;
        int kept_cursor;
    } cases[] = {
        {"half an apple at the end", QString(4, u'Y') + first_half, 5, QString(4, u'Y'), 4},
        {"half an apple before the text after the cursor",
         QStringLiteral("YY") + first_half + QStringLiteral("ZZ"), 3, QStringLiteral("YYZZ"), 2},
        {"a whole apple at the end", QString(3, u'Y') + apple, 5, QString(3, u'Y') + apple, 5},
        {"a whole apple before the cursor", QStringLiteral("Y") + apple + QStringLiteral("ZZ"), 3,
         QStringLiteral("Y") + apple + QStringLiteral("ZZ"), 3},
        {"below the limit: no cut was made", QString(3, u'Y') + first_half, 4,
         QString(3, u'Y') + first_half, 4},
        {"the half is not before the cursor", QString(4, u'Y') + first_half, 2,
         QString(4, u'Y') + first_half, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QString text = c.text;
        int cursor = c.cursor;
        // With a limit of 5: "YYYY" plus the half is 5 units with the cursor after it, so the half
        // goes and the cursor moves to 4. The same text with the cursor at 2, or a 4-unit text, is
        // left as it is.
        const bool dropped = ui::drop_half_cut_at_limit(text, cursor, 5);
        // The return value must report exactly whether the text changed.
        EXPECT_EQ(dropped, text != c.text);
        EXPECT_EQ(text, c.kept);
        EXPECT_EQ(cursor, c.kept_cursor);
    }
}

// A field given its column's limit by the exchange, as every dialog's field is.
class LimitedField : public ::testing::Test {
protected:
    void SetUp() override
    {
        field = new QLineEdit(&host);
        // The exchange finds the field by its id given as the object name.
        field->setObjectName(QStringLiteral("1000"));
        show(QString());
    }

    void show(QString value)
    {
        // Direction to_controls: the value goes into the field, and max_chars sets the field's
        // limit to 50.
        ui::data_exchange dx(&host, ui::data_exchange::to_controls);
        dx.text(1000, value);
        dx.max_chars(1000, value, 50);
    }

    // A key whose text is the whole character, as the keyboard and xdotool send it.
    void press(const QString& text)
    {
        // Key_unknown with text attached, so the line edit inserts the text itself rather than
        // acting on a key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
    }

    QWidget host;
    QLineEdit* field = nullptr;
};

TEST_F(LimitedField, TypingOrPastingKeepsWholeCharacters)
{
    QTest::keyClicks(field, QString(49, u'Y'));
    // 49 units plus 2 would be 51, over the limit of 50, so the whole apple is refused and no half
    // is kept.
    press(apple);
    EXPECT_EQ(field->text(), QString(49, u'Y')) << "typed past the limit";

    field->clear();
    // 1 + 25 × 2 = 51 units. The 24 apples kept make 49, and a 25th would pass 50.
    QApplication::clipboard()->setText(QStringLiteral("长") + apple.repeated(25));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("长") + apple.repeated(24)) << "pasted";

    field->clear();
    QTest::keyClicks(field, QString(47, u'Y'));
    QInputMethodEvent commit;
    commit.setCommitString(apple + apple);
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text(), QString(47, u'Y') + apple) << "an input method's commit";

    field->clear();
    QTest::keyClicks(field, QString(47, u'Y'));
    // 47 units plus two pasted apples is 51. Only one apple fits, and the cursor ends after it at
    // 1 + 2 = 3.
    field->setCursorPosition(1);
    QApplication::clipboard()->setText(apple + apple);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("Y") + apple + QString(46, u'Y')) << "in the middle";
    EXPECT_EQ(field->cursorPosition(), 3);
}

TEST(OneLineFields, ALineBreakTypedOrPastedIsDropped)
{
    const struct {
        const char* why;
        QString text;
        int cursor;
        QString kept;
        int kept_cursor;
    } cases[] = {
        {"a name copied with the end of its line", QStringLiteral("山里干货铺\n"), 6,
         QStringLiteral("山里干货铺"), 5},
        {"a Windows line end", QStringLiteral("山里\r\n干货铺"), 4, QStringLiteral("山里干货铺"), 2},
        {"line and paragraph separators", QStringLiteral("\u2028A\u2029B"), 4, QStringLiteral("AB"), 2},
        {"no line break", QStringLiteral("AB"), 1, QStringLiteral("AB"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QString text = c.text;
        int cursor = c.cursor;
        // A "\r\n" before the cursor counts as two units, so in the Windows case the cursor moves
        // from 4 to 2.
        const bool dropped = ui::drop_line_breaks(text, cursor);
        EXPECT_EQ(dropped, text != c.text);
        EXPECT_EQ(text, c.kept);
        EXPECT_EQ(cursor, c.kept_cursor);
    }
}

TEST_F(LimitedField, APastedLineBreakIsDroppedAndAStoredOneShown)
{
    QApplication::clipboard()->setText(QStringLiteral("山里干货铺\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("山里干货铺"));

    QLineEdit unlimited;
    // Filters only what the user types or pastes. Text set by the program is kept as stored, line
    // breaks included.
    ui::keep_one_line(unlimited);
    unlimited.setText(QStringLiteral("甲\n乙"));
    EXPECT_EQ(unlimited.text(), QStringLiteral("甲\n乙")) << "set by the program: as stored";
    unlimited.clear();
    QApplication::clipboard()->setText(QStringLiteral("\r\n海边干货\r\n"));
    QTest::keyClick(&unlimited, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(unlimited.text(), QStringLiteral("海边干货"));
}

TEST_F(LimitedField, AStoredTextIsShownAsStored)
{
    // Rows an earlier program cut at the limit: the save names the column, the field hides
    // nothing.
    const QString stored = QString(49, u'Y') + first_half;
    // 49 Y and a lone half is exactly 50 units. It is shown unchanged, and Backspace at the end
    // removes the half alone.
    show(stored);
    EXPECT_EQ(field->text(), stored);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString(49, u'Y'));
    // Back at 49 units, an apple would make 51, so it is refused whole again.
    press(apple);
    EXPECT_EQ(field->text(), QString(49, u'Y'));
}

} // namespace
