/*
 * Checks the dialog data exchange through record_dialog, a template dialog whose nine members are
 * exchanged in a fixed order. update_data(false) writes members into the controls;
 * update_data(true) reads them back and stops with false at the first field it refuses, reporting
 * through the recording sink. The tests cover that stop, number formatting, and exact round trips
 * of untouched numbers, texts and dates. They also cover combo box prefix matching, check boxes,
 * the modal runner that stands in for a dialog's loop, and the prefix search of sorted combo
 * boxes.
 */
#include "platform/ui/combo_select.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/sorted_combo_box.h"
#include "platform/ui/template_dialog.h"
#include "ui/recording_sink.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ui::control_kind;

ui::dialog_template record_template()
{
    ui::dialog_template t;
    t.caption = QStringLiteral("物资信息设置");
    t.cx = 395;
    t.cy = 63;
    // 1018 can show a text that is not in its list, while 1019 is a drop-down list that keeps its
    // selection when nothing matches; the combo test relies on that difference.
    t.controls = {
        {1000, control_kind::edit, {}, 46, 4, 70, 12},
        {1012, control_kind::edit, {}, 46, 32, 70, 12},
        {1013, control_kind::edit, {}, 126, 32, 70, 12},
        {1001, control_kind::edit, {}, 46, 17, 70, 12},
        {1018, control_kind::combo_box, {}, 168, 3, 70, 30, ui::style_sorted},
        {1019, control_kind::combo_box, {}, 168, 18, 70, 30, ui::style_drop_list},
        {1030, control_kind::date_time_picker, {}, 246, 3, 70, 12},
        {1040, control_kind::check_box, QStringLiteral("启用"), 246, 18, 40, 10},
        {1050, control_kind::edit, {}, 300, 18, 70, 30, ui::style_multiline},
        {1005, control_kind::push_button, QStringLiteral("确   定"), 151, 48, 50, 14,
         ui::style_default_button},
    };
    return t;
}

// A dialog in the shape the screens write: members exchanged in a fixed order; the confirm
// button reads them and closes.
class record_dialog : public ui::template_dialog {
public:
    record_dialog() : template_dialog(record_template())
    {
        connect(control<QPushButton>(1005), &QPushButton::clicked, this, [this] { on_ok(); });
    }

    QString name = QStringLiteral("白菜");
    int days = 7;
    double price = 2.5;
    QString after = QStringLiteral("仓库");
    QString unit;
    QString supplier;
    ado::ole_date when{2024, 3, 5, 14, 30, 15};
    int enabled = 1;
    QString menu;

protected:
    // The refusal tests depend on this order: days (1012) comes second, so a refused days leaves
    // name read and price, after and the rest as they were.
    void do_data_exchange(ui::data_exchange& dx) override
    {
        dx.text(1000, name);
        dx.integer(1012, days);
        dx.number(1013, price);
        dx.text(1001, after);
        dx.combo_text(1018, unit);
        dx.combo_text(1019, supplier);
        dx.date(1030, when);
        dx.check(1040, enabled);
        dx.text(1050, menu);
    }
};

QLineEdit* edit(const QWidget& w, int id) { return ui::find_control<QLineEdit>(&w, id); }

TEST(DataExchange, ReadingStopsAtTheFirstRefusedField)
{
    recording_sink sink;
    record_dialog d;
    // Written first so each field holds its member's text, then shown so that focusWidget can tell
    // where the refusal put the focus.
    d.update_data(false);
    d.show();
    edit(d, 1000)->setText(QStringLiteral("土豆"));
    edit(d, 1012)->setText(QStringLiteral("7天"));
    edit(d, 1013)->setText(QStringLiteral("9.5"));
    edit(d, 1001)->setText(QStringLiteral("冷库"));

    // "7天" is no integer, so the read stops at 1012 with one message, the focus on that field and
    // its text selected.
    EXPECT_FALSE(d.update_data(true));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("请输入一个整数。"));
    EXPECT_TRUE(sink.messages[0].caption.isEmpty()) << "the application's title";
    EXPECT_EQ(d.focusWidget(), edit(d, 1012));
    EXPECT_EQ(edit(d, 1012)->selectedText(), QStringLiteral("7天"));
    // Read before the failing field; the failing field and those after it keep their values.
    EXPECT_EQ(d.name, QStringLiteral("土豆"));
    EXPECT_EQ(d.days, 7);
    EXPECT_EQ(d.price, 2.5);
    EXPECT_EQ(d.after, QStringLiteral("仓库"));

    edit(d, 1012)->setText(QStringLiteral("30"));
    // A decimal comma is refused even though test_main runs under a German locale. Days is read
    // this time, but price is not.
    edit(d, 1013)->setText(QStringLiteral("9,5"));
    EXPECT_FALSE(d.update_data(true));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(d.days, 30);
    EXPECT_EQ(d.price, 2.5);

    edit(d, 1013)->setText(QStringLiteral("9.5"));
    EXPECT_TRUE(d.update_data(true));
    EXPECT_EQ(d.price, 9.5);
    EXPECT_EQ(d.after, QStringLiteral("冷库"));
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST(DataExchange, NumbersAreWrittenWithFifteenSignificantDigits)
{
    record_dialog d;
    // 0.1 + 0.2 is 0.30000000000000004, which fifteen significant digits print as 0.3; 1/3 gives
    // fifteen threes.
    d.price = 0.1 + 0.2;
    d.days = -12;
    d.update_data(false);
    EXPECT_EQ(edit(d, 1013)->text(), QStringLiteral("0.3"));
    EXPECT_EQ(edit(d, 1012)->text(), QStringLiteral("-12"));
    d.price = 1.0 / 3.0;
    d.update_data(false);
    EXPECT_EQ(edit(d, 1013)->text(), QStringLiteral("0.333333333333333"));
}

TEST(DataExchange, AnUntouchedNumberComesBackAsItWasStored)
{
    // More digits than the field shows, and a negative zero, whose text "-0" reads as no number.
    for (const double stored : {0.1 + 0.2, 1.0 / 3.0, 123456789.12345678, -0.0}) {
        record_dialog d;
        // The member is overwritten with 7 after the write, so only the read can bring the stored
        // value back. memcmp is used rather than == because -0.0 == 0.0 would pass either way.
        d.price = stored;
        d.update_data(false);
        d.price = 7;
        ASSERT_TRUE(d.update_data(true)) << stored;
        EXPECT_EQ(std::memcmp(&d.price, &stored, sizeof stored), 0) << stored;
    }
    record_dialog d;
    d.price = 0.1 + 0.2;
    d.update_data(false);
    QLineEdit* field = edit(d, 1013);
    field->selectAll();
    // Typing the same text the field shows still counts as a change, so the read parses 0.3, which
    // differs from 0.1 + 0.2 in its last bits.
    QTest::keyClicks(field, QStringLiteral("0.3"));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.price, 0.3) << "typed over, though with the same text";
    d.price = 0.1 + 0.2;
    d.update_data(false);
    field->setText(QStringLiteral("0.5"));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.price, 0.5) << "another text set since";
}

// Texts another tool stored: line ends of every kind, blanks at the ends of lines, separators
// and no-break spaces. A box of several lines shows them in its own form; read back untouched,
// a field gives back the text it was given, so a save finds nothing changed.
TEST(DataExchange, AnUntouchedTextComesBackAsItWasStored)
{
    // CRLF, lone CR, trailing blanks and a tab, Unicode line and paragraph separators, a no-break
    // space, and a number-like text with a trailing zero.
    const QString stored[] = {
        QStringLiteral("米饭\r\n汤"),          QStringLiteral("米饭\r汤\r"),
        QStringLiteral("米饭  \r\n\r\n 汤\t"), QStringLiteral("米饭\u2028汤\u2029粥"),
        QStringLiteral("早\u00a0晚 "),          QStringLiteral("12.50"),
    };
    for (const QString& text : stored) {
        record_dialog d;
        d.menu = text;
        d.name = text;
        d.update_data(false);
        d.menu.clear();
        d.name.clear();
        ASSERT_TRUE(d.update_data(true));
        EXPECT_EQ(d.menu, text) << "several lines";
        EXPECT_EQ(d.name, text) << "one line";
    }

    // What the user changes is read as the field shows it.
    record_dialog d;
    d.menu = QStringLiteral("米饭\r\n汤");
    d.update_data(false);
    auto* box = ui::find_control<QPlainTextEdit>(&d, 1050);
    ASSERT_NE(box, nullptr);
    box->moveCursor(QTextCursor::End);
    // The box shows the CRLF as one line break; once typed in, the text is read as shown, with a
    // plain LF.
    QTest::keyClicks(box, QStringLiteral("x"));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.menu, QStringLiteral("米饭\n汤x"));
    // Backspace brings the shown text back to what was written, so the stored text returns with
    // its CRLF rather than in the LF form.
    QTest::keyClick(box, Qt::Key_Backspace);
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.menu, QStringLiteral("米饭\r\n汤")) << "typed back to the text shown: nothing changed";
    box->setPlainText(QStringLiteral("面条"));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.menu, QStringLiteral("面条")) << "another text set since";

    d.update_data(false);
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.menu, QStringLiteral("面条")) << "written again: the new text is the one given";
}

TEST(DataExchange, ComboTextSelectsTheFirstEntryStartingWithTheValue)
{
    record_dialog d;
    auto* units = ui::find_control<ui::sorted_combo_box>(&d, 1018);
    auto* suppliers = ui::find_control<ui::sorted_combo_box>(&d, 1019);
    for (const char* s : {"Box", "bag", "公斤", "斤"})
        units->add_string(QString::fromUtf8(s));
    for (const char* s : {"甲公司", "乙公司"})
        suppliers->add_string(QString::fromUtf8(s));
    suppliers->setCurrentIndex(1);

    // "BA" matches "bag" but not "Box" by prefix, with case ignored; "丙" matches no supplier.
    d.unit = QStringLiteral("BA");
    d.supplier = QStringLiteral("丙");
    d.update_data(false);
    EXPECT_EQ(units->currentText(), QStringLiteral("bag")) << "prefix, ignoring case";
    EXPECT_EQ(suppliers->currentIndex(), 1) << "a drop-down list keeps its selection";

    d.unit = QStringLiteral("公");
    d.supplier = QStringLiteral("甲");
    d.update_data(false);
    EXPECT_EQ(units->currentText(), QStringLiteral("公斤"));
    EXPECT_EQ(suppliers->currentText(), QStringLiteral("甲公司"));

    // No unit starts with "箱", yet the box shows the text and reads it back; the supplier stays
    // "甲公司" from the previous write.
    d.unit = QStringLiteral("箱");
    d.update_data(false);
    EXPECT_EQ(units->currentText(), QStringLiteral("箱")) << "shown as typed";
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.unit, QStringLiteral("箱")) << "read as the text it shows";
    EXPECT_EQ(d.supplier, QStringLiteral("甲公司"));
}

TEST(DataExchange, DatesKeepTheirTimeOfDay)
{
    record_dialog d;
    // The picker shows only the date; reading back combines the picked day with the member's time
    // of day, 14:30:15.
    d.update_data(false);
    auto* picker = ui::find_control<QDateEdit>(&d, 1030);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->date(), QDate(2024, 3, 5));
    picker->setDate(QDate(2024, 4, 1));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.when, ado::ole_date(2024, 4, 1, 14, 30, 15));

    // A null date leaves the picker and its hidden time as they were.
    d.when = ado::ole_date::null_date();
    d.update_data(false);
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.when, ado::ole_date(2024, 4, 1, 14, 30, 15));
}

TEST(DataExchange, AnUntouchedDateComesBackAsItWasStored)
{
    // Before Qt's first picker day (1752-09-14), and a moment between two whole seconds.
    const double between_seconds = ado::ole_date(2024, 3, 5, 14, 30, 15).day_number() + 0.3 / 86400;
    // 1700 and year 100 lie before the picker's first day, so they can only come back from the
    // stored value, not from the picker.
    const ado::ole_date stored[] = {ado::ole_date(1700, 6, 15), ado::ole_date(100, 1, 2, 8, 0, 0),
                                    ado::ole_date(between_seconds)};
    for (const ado::ole_date& when : stored) {
        record_dialog d;
        d.when = when;
        d.update_data(false);
        ASSERT_TRUE(d.update_data(true));
        EXPECT_EQ(d.when.day_number(), when.day_number()) << when.iso_text().toStdString();
    }
    record_dialog d;
    d.when = ado::ole_date(1700, 6, 15, 9, 0, 0);
    d.update_data(false);
    ui::find_control<QDateEdit>(&d, 1030)->setDate(QDate(1700, 6, 16));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.when, ado::ole_date(1700, 6, 16, 9, 0, 0)) << "a changed day keeps the time of day";
}

TEST(DataExchange, ATypedDateThatIsNoDateStopsTheReading)
{
    recording_sink sink;
    record_dialog d;
    d.update_data(false);
    d.show();
    auto* picker = ui::find_control<QDateEdit>(&d, 1030);
    picker->setFocus();
    // Ctrl+A selects the picker's whole text, so the typed keys replace it; 30 February does not
    // exist.
    QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(picker, QStringLiteral("2024-02-30"));
    EXPECT_FALSE(d.update_data(true));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("请输入一个有效的日期。"));
    EXPECT_EQ(d.when, ado::ole_date(2024, 3, 5, 14, 30, 15));
    EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), QStringLiteral("2024-02-30")) << "left for mending";
    EXPECT_EQ(picker->findChild<QLineEdit*>()->selectedText(), QStringLiteral("2024-02-30")) << "to be typed anew";

    // A part still being typed is taken as leaving the field takes it.
    QTest::keyClicks(picker, QStringLiteral("2024-2-2"));
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.when, ado::ole_date(2024, 2, 2, 14, 30, 15));
}

TEST(DataExchange, CheckBoxesExchangeTheirState)
{
    record_dialog d;
    d.enabled = 0;
    d.update_data(false);
    ui::find_control<QAbstractButton>(&d, 1040)->click();
    ASSERT_TRUE(d.update_data(true));
    EXPECT_EQ(d.enabled, 1);
}

TEST(ModalRunner, ScriptedDialogStaysOpenUntilTheFieldHoldsANumber)
{
    recording_sink sink;
    record_dialog d;
    int runs = 0;
    // The runner takes the place of the dialog's own loop and is called once. The first click is
    // refused with a message and the dialog stays open; the second accepts 45, and the returned
    // result becomes do_modal's.
    ui::scoped_modal_runner runner([&](QDialog& dialog) {
        ++runs;
        edit(dialog, 1012)->setText(QStringLiteral("x"));
        ui::find_control<QPushButton>(&dialog, 1005)->click();
        EXPECT_EQ(dialog.result(), 0) << "refused: still open";
        edit(dialog, 1012)->setText(QStringLiteral("45"));
        ui::find_control<QPushButton>(&dialog, 1005)->click();
        return dialog.result();
    });
    EXPECT_EQ(d.do_modal(), ui::id_ok);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(d.days, 45);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("请输入一个整数。"));
}

TEST(ModalRunner, EscapeEndsWithCancelAndTheRunnerIsRestored)
{
    record_dialog d;
    {
        // reject() makes the result cancel. Leaving the block removes this runner, so the next
        // do_modal must reach the runner installed after it.
        ui::scoped_modal_runner runner([](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
        EXPECT_EQ(d.do_modal(), ui::id_cancel);
    }
    // The inner runner is gone: a runner installed now sees the next dialog.
    bool seen = false;
    ui::scoped_modal_runner runner([&](QDialog&) {
        seen = true;
        return ui::id_cancel;
    });
    d.do_modal();
    EXPECT_TRUE(seen);
}

} // namespace

namespace {

TEST(ComboSelect, SearchStartsAfterTheGivenEntryAndWraps)
{
    ui::sorted_combo_box box;
    for (const char* s : {"公斤", "斤", "公升", "箱"})
        box.add_string(QString::fromUtf8(s));
    // Start -1 searches from the first entry. Any other start searches after that entry and wraps
    // past the end, so 2 finds 0 again; no match gives -1.
    EXPECT_EQ(ui::find_string_prefix(box, -1, QStringLiteral("公")), 0);
    EXPECT_EQ(ui::find_string_prefix(box, 0, QStringLiteral("公")), 2) << "from the second entry";
    EXPECT_EQ(ui::find_string_prefix(box, 2, QStringLiteral("公")), 0) << "wraps to the first";
    EXPECT_EQ(ui::find_string_prefix(box, 0, QStringLiteral("桶")), -1);
    box.setCurrentIndex(3);
    // select_string follows the same search and leaves the current selection alone when nothing
    // matches.
    EXPECT_EQ(ui::select_string(box, -1, QStringLiteral("桶")), -1);
    EXPECT_EQ(box.currentIndex(), 3) << "no match keeps the selection";
}

} // namespace
