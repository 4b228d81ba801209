/*
 * Tests the material picker in two parts. One is the name filter, which matches typed pinyin
 * initials or a part of the name. The other is select_shipin_dlg, which lists materials, narrows
 * and sorts them, and returns the row picked. Both read a small hanzi table written to a temporary
 * file and loaded into the global hanzi_table, which each test clears at its end. The fixture adds
 * two suppliers and four materials in a fixed order, and that order is what the list shows before
 * any sort.
 */
#include "material_support.h"

#include "maintenance/picker_name_filter.h"
#include "maintenance/select_shipin_dlg.h"

#include "data/hanzi_table.h"

#include "support/date_keys.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QFile>

#include <string_view>

namespace {

// A small hanzi table file in the real format: header, count, then character, pinyin, ';'.
void load_small_hanzi_table(const QString& path)
{
    // Each entry is one character followed by its pinyin in lower case.
    const std::u16string_view entries[] = {u"卜bo", u"大da", u"白bai", u"米mi",
                                           u"菜cai", u"菠bo", u"萝luo"};
    QByteArray bytes("HanziKu v1\n");
    const quint32 n = std::size(entries);
    // The entry count is written as four bytes, low byte first.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((n >> shift) & 0xFF));
    for (const std::u16string_view e : entries) {
        // Each entry's UTF-16 code units, ended by ';', are written low byte first.
        for (const char16_t u : std::u16string(e) + u';') {
            bytes.append(char(u & 0xFF));
            bytes.append(char(u >> 8));
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The test needs load_hanzi_table to return 1 after reading the file just written.
    ASSERT_EQ(load_hanzi_table(path), 1);
}

TEST(PickerNameFilter, InitialsOrPartOfTheName)
{
    temp_dir dir;
    load_small_hanzi_table(dir.file(QStringLiteral("HanziKu.dat")));
    const struct {
        const char16_t* filter;
        bool shown;
        const char* why;
    } cases[] = {
        {u"", true, "no filter"},
        {u"b", true, "first initial"},
        {u"bc", true, "both initials"},
        {u"bcx", false, "longer than the initials"},
        {u"bx", false, "wrong second initial"},
        {u"白", true, "part of the name"},
        {u"菜", true, "part of the name, not at its start"},
        {u"B", false, "initials compare in lower case and the name holds no B"},
        {u"c", false, "initials compare from the start"},
    };
    // For 白菜 the initials are "bc". A filter matches as a prefix of them, as with b and bc, or as
    // a substring of the name, as with 白 and 菜. "bcx" is longer than the initials and "c" does not
    // start them.
    for (const auto& c : cases)
        EXPECT_EQ(picker_name_matches(QStringLiteral("白菜"), QString::fromUtf16(c.filter)), c.shown)
            << c.why;
    EXPECT_TRUE(picker_name_matches(QStringLiteral("A级白菜"), QStringLiteral("a")))
        << "a letter is its own initial, lowered";
    // The table is global, so it is cleared here, or later tests would see it.
    hanzi_table.clear();
}

class MaterialPicker : public screen_fixture {
protected:
    void SetUp() override
    {
        screen_fixture::SetUp();
        // If the base setup skipped the test, no table or rows are added.
        if (IsSkipped()) return;
        load_small_hanzi_table(dir.file(QStringLiteral("HanziKu.dat")));
        const jggonghuoshang_info farm = add_supplier(doc, QStringLiteral("农场"), QStringLiteral("1"));
        const jggonghuoshang_info mill = add_supplier(doc, QStringLiteral("米厂"), QStringLiteral("2"));
        // Insertion order is 萝卜, 白菜, 大米, 菠菜, which is the unsorted order the list tests expect.
        add_material(doc, QStringLiteral("萝卜"), QStringLiteral("城郊农业"), farm);
        add_material(doc, QStringLiteral("白菜"), QStringLiteral("城郊农业"), farm);
        add_material(doc, QStringLiteral("大米"), QStringLiteral("五常米业"), mill);
        add_material(doc, QStringLiteral("菠菜"), QStringLiteral("城郊农业"), farm);
    }
    void TearDown() override
    {
        hanzi_table.clear();
        screen_fixture::TearDown();
    }

    // Opens the picker and runs `act` while it is open.
    int pick(select_shipin_dlg& dlg, const std::function<int(select_shipin_dlg&)>& act)
    {
        // act is captured by reference, which is valid because do_modal finishes before pick
        // returns.
        turns.push_back([&](QDialog&) { return act(dlg); });
        return dlg.do_modal();
    }
};

TEST_F(MaterialPicker, TypingNarrowsTheLoadedListWithoutReloading)
{
    select_shipin_dlg dlg(doc);
    pick(dlg, [&](select_shipin_dlg& d) {
        EXPECT_EQ(column(d.list()), QStringList({"萝卜", "白菜", "大米", "菠菜"}));
        const struct {
            const char16_t* filter;
            QStringList rows;
        } cases[] = {
            {u"b", {"白菜", "菠菜"}},
            {u"bc", {"白菜", "菠菜"}},
            {u"bx", {}},
            {u"白", {"白菜"}},
            {u"B", {}},
            {u"菜", {"白菜", "菠菜"}},
            {u"lb", {"萝卜"}},
        };
        for (const auto& c : cases) {
            // Each filter narrows the rows already loaded. 'lb' matches the initials of 萝卜, and
            // 'B' matches nothing because initials compare in lower case.
            type(&d, 1000, QString::fromUtf16(c.filter));
            EXPECT_EQ(column(d.list()), c.rows) << QString::fromUtf16(c.filter).toStdString();
        }

        // Producer and supplier filters only act through a load, with the name filter empty.
        add_material(doc, QStringLiteral("白菜心"), QStringLiteral("五常米业"));
        type(&d, 1000, QStringLiteral("b"));
        type(&d, 1001, QStringLiteral("米业"));
        // With the name filter set, typing a producer does not reload, so the list still shows the
        // 'b' rows.
        EXPECT_EQ(column(d.list()), QStringList({"白菜", "菠菜"}));
        type(&d, 1000, QString());
        // Clearing the name filter loads again with the producer filter, which leaves the two
        // materials whose producer contains 米业.
        EXPECT_EQ(column(d.list()), QStringList({"大米", "白菜心"}));
        type(&d, 1007, QStringLiteral("米厂"));
        EXPECT_EQ(column(d.list()), QStringList({"大米"}));
        type(&d, 1001, QString());
        type(&d, 1007, QString());
        // With every filter cleared, the load shows all five materials, the new one last.
        EXPECT_EQ(column(d.list()), QStringList({"萝卜", "白菜", "大米", "菠菜", "白菜心"}));
        return ui::id_cancel;
    });
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(MaterialPicker, ConfirmPicksTheUpperSelectedRow)
{
    select_shipin_dlg dlg(doc);
    const int result = pick(dlg, [&](select_shipin_dlg& d) {
        // Confirming with no row selected is refused with a message, and the dialog stays open.
        click(&d, 1);
        EXPECT_EQ(take_messages(), QStringList({"请在列表中选中一条记录。"}));
        EXPECT_EQ(d.result(), 0) << "still open";
        type(&d, 1000, QStringLiteral("c"));
        type(&d, 1000, QStringLiteral("菜"));
        // After the filter leaves 白菜 and 菠菜, rows 1 and 0 are selected, and confirm takes the
        // upper one, 白菜.
        select_rows(d.list(), {1, 0});
        click(&d, 1);
        return result_of(d);
    });
    ASSERT_EQ(result, ui::id_ok);
    EXPECT_EQ(dlg.picked().name, QStringLiteral("白菜"));
    EXPECT_EQ(dlg.picked().gonghuoshang, QStringLiteral("农场"));

    select_shipin_dlg again(doc);
    const int by_double_click = pick(again, [&](select_shipin_dlg& d) {
        // A double click on index -1, outside any row, is ignored and the dialog stays open.
        emit d.list()->item_double_clicked(-1);
        EXPECT_EQ(d.result(), 0);
        select_rows(d.list(), {2});
        emit d.list()->item_double_clicked(2);
        return result_of(d);
    });
    ASSERT_EQ(by_double_click, ui::id_ok);
    EXPECT_EQ(again.picked().name, QStringLiteral("大米"));
}

// The list selects no row by itself, not even the one a name leaves: Enter then asks for one.
TEST_F(MaterialPicker, KeysAloneFindAndPickAMaterial)
{
    const struct {
        const char* how;
        const char* keys; // typed into the name field it opens on; \t Tab, ↓ Down, ⇥ End, \r Enter
        const char16_t* picked; // nullptr: still open, having asked for a row
    } cases[] = {
        {"a name that leaves one row, then Enter", "lb\r", nullptr},
        {"the same, then Tab to the list, Down and Enter", "lb\t\t\t\t↓\r", u"萝卜"},
        {"Tab to the whole list, Down twice and Enter", "\t\t\t\t↓↓\r", u"大米"},
        {"Tab to the list, End and Enter", "\t\t\t\t⇥\r", u"菠菜"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        select_shipin_dlg dlg(doc);
        const int result = pick(dlg, [&](select_shipin_dlg& d) {
            // show_active opens the dialog active, so focus starts in the name field.
            show_active(d);
            EXPECT_EQ(QApplication::focusWidget(), d.control<QLineEdit>(1000));
            for (const QChar k : QString::fromUtf8(c.keys)) {
                // Each key goes to whichever widget has focus at that moment, so the Tabs move the
                // later keys into the list.
                QWidget* to = QApplication::focusWidget();
                if (k == u'↓')
                    QTest::keyClick(to, Qt::Key_Down);
                else if (k == u'⇥')
                    QTest::keyClick(to, Qt::Key_End);
                else
                    QTest::keyClick(to, k.toLatin1());
            }
            // In a case expected to stay open, no row may have been selected by the keys.
            EXPECT_TRUE(c.picked || d.list()->selected_items().empty());
            return result_of(d);
        });
        if (!c.picked) {
            EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请在列表中选中一条记录。")});
            EXPECT_EQ(result, ui::id_cancel);
            continue;
        }
        EXPECT_EQ(take_messages(), QStringList());
        ASSERT_EQ(result, ui::id_ok);
        EXPECT_EQ(dlg.picked().name, QString::fromUtf16(c.picked));
    }
}

TEST_F(MaterialPicker, HeadingClicksSortByPinyinAscendingThenDescending)
{
    select_shipin_dlg dlg(doc);
    pick(dlg, [&](select_shipin_dlg& d) {
        // The first heading click sorts ascending by pinyin: bai cai, bo cai, da mi, luo bo.
        emit d.list()->column_clicked(0);
        EXPECT_EQ(column(d.list()), QStringList({"白菜", "菠菜", "大米", "萝卜"}));
        emit d.list()->column_clicked(3);
        // 城 sorts after 五 by code unit (neither is in the small table); equal keys keep
        // their order.
        EXPECT_EQ(column(d.list()), QStringList({"白菜", "菠菜", "萝卜", "大米"}))
            << "every later click reverses, whatever the column";
        type(&d, 1000, QString());
        type(&d, 1001, QString());
        // After the filters are cleared, clicking control 1004 rebuilds the list in load order,
        // dropping the sort.
        click(&d, 1004);
        EXPECT_EQ(column(d.list()), QStringList({"萝卜", "白菜", "大米", "菠菜"}))
            << "a rebuild shows the load's order again";
        return ui::id_cancel;
    });
}

TEST_F(MaterialPicker, TheListFollowsTheDialogsWidth)
{
    select_shipin_dlg dlg(doc);
    pick(dlg, [&](select_shipin_dlg& d) {
        const QRect before = d.list()->geometry();
        // Growing the dialog keeps the list's top-left corner and height. Only its right edge
        // follows, to 5 pixels short of the dialog's width.
        d.resize(d.width() + 200, d.height() + 50);
        d.show();
        QCoreApplication::processEvents();
        const QRect after = d.list()->geometry();
        EXPECT_EQ(after.topLeft(), before.topLeft());
        EXPECT_EQ(after.height(), before.height());
        EXPECT_EQ(after.right() + 1, d.width() - 5);
        return ui::id_cancel;
    });
}

} // namespace
