/*
 * Runs one set of checks over the four name-list screens built on name_list_view: categories,
 * units, guige and stock-out projects. Each family_member supplies a factory, its table, its
 * duplicate text and whether it shows 1063, and tests loop over members under SCOPED_TRACE so a
 * failure names the screen. NameScreens opens a view, adds a name by typing into 1000 and clicking
 * 1004, and counts the stored rows with a name in the member's table. Several tests insert rows
 * straight through conn, then check that a delete goes by the picked row.
 */
#include "screen_fixture.h"

#include "maintenance/name_list_view.h"

#include "data/records/jgshipin_info.h"

#include <memory>

namespace {

using ids = std::initializer_list<int>;

// One member of the family: how to make it, its table, and the duplicate message of its table.
struct family_member {
    const char* title;
    std::function<name_list_view*(ClarquentDoc&)> make;
    // UTF-16 literals, read with QString::fromUtf16.
    const char16_t* table;
    const char16_t* duplicate;
    // True only for the stock-out project screen, which shows 1063.
    bool has_modify;
};

// Three members share one duplicate text; the stock-out project screen has its own.
const family_member members[] = {
    {"categories", [](ClarquentDoc& d) { return new wuzhi_leibie_view(d); }, u"shipin_type",
     u"增加失败:要添加的类别名称已经存在!.", false},
    {"units", [](ClarquentDoc& d) { return new jiliang_danwei_view(d); }, u"jiliangdanwei",
     u"增加失败:要添加的类别名称已经存在!.", false},
    {"guige", [](ClarquentDoc& d) { return new guige_info_view(d); }, u"guige_info",
     u"增加失败:要添加的类别名称已经存在!.", false},
    {"stock-out projects", [](ClarquentDoc& d) { return new chuku_xiangmu_view(d); }, u"chuku_xiangmu",
     u"增加失败:要添加的出库项目名称已经存在!.", true},
};

class NameScreens : public screen_fixture {
protected:
    std::unique_ptr<name_list_view> open(const family_member& m)
    {
        // The unique_ptr takes ownership of the raw pointer the factory returns.
        std::unique_ptr<name_list_view> view(m.make(doc));
        view->resize(1100, 600);
        view->initial_update();
        return view;
    }

    void add(name_list_view& view, const QString& name)
    {
        type(view.form(), 1000, name);
        click(view.form(), 1004);
    }

    std::size_t rows_named(const family_member& m, const QString& name)
    {
        // The table name is formatted into the SQL; the name is bound as a parameter.
        return count(QStringLiteral("SELECT * FROM %1 WHERE name=?").arg(QString::fromUtf16(m.table)),
                     {ado::variant(name)});
    }
};

TEST_F(NameScreens, QueryListsWhatContainsTheTextAndAnEmptyFieldListsAll)
{
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        auto view = open(m);
        for (const char16_t* name : {u"千克", u"克", u"箱", u"毫克"})
            add(*view, QString::fromUtf16(name));
        take_messages();

        // A second view of the same table: its list starts unloaded although the rows exist.
        auto fresh = open(m);
        EXPECT_EQ(fresh->list()->item_count(), 0) << "nothing is loaded before the first query";
        type(fresh->form(), 1000, QStringLiteral("克"));
        click(fresh->form(), 1005);
        // 克 matches by substring, giving three of the four names in the order they were added.
        EXPECT_EQ(column(fresh->list()), QStringList({"千克", "克", "毫克"}));
        EXPECT_TRUE(fresh->list()->selected_items().empty());

        type(fresh->form(), 1000, QString());
        click(fresh->form(), 1005);
        // Queried twice in a row with an empty field.
        click(fresh->form(), 1005);
        EXPECT_EQ(column(fresh->list()), QStringList({"千克", "克", "箱", "毫克"}))
            << "a second query replaces the rows, it does not add to them";
        EXPECT_TRUE(take_messages().isEmpty());
    }
}

TEST_F(NameScreens, AddTrimsTheNameAppendsTheRowAndSelectsIt)
{
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        auto view = open(m);
        add(*view, QStringLiteral("箱"));
        add(*view, QStringLiteral("箱子"));
        type(view->form(), 1000, QStringLiteral("箱"));
        click(view->form(), 1005); // a query that does not return the next name
        // Added after a filtered query: the new row is appended although the filter 箱 would not
        // list it.
        add(*view, QStringLiteral("  袋 "));
        EXPECT_EQ(column(view->list()), QStringList({"箱", "箱子", "袋"}));
        EXPECT_EQ(selected_names(view->list()), QStringList({"袋"}));
        EXPECT_EQ(view->list()->focused_item(), 2);
        EXPECT_EQ(rows_named(m, QStringLiteral("袋")), 1u) << "stored without the blanks";
        EXPECT_EQ(view->control<QLineEdit>(1000)->text(), QStringLiteral("  袋 "))
            << "the field keeps what was typed";

        // 袋 with a trailing blank trims to the stored 袋 and is refused.
        add(*view, QStringLiteral("袋 "));
        EXPECT_EQ(take_messages(), QStringList({QString::fromUtf16(m.duplicate)}))
            << "a name differing only in blanks is the same name";
        EXPECT_EQ(column(view->list()), QStringList({"箱", "箱子", "袋"}));
    }
}

TEST_F(NameScreens, ANameTakesAtMostItsColumnsLength)
{
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        auto view = open(m);
        take_messages();
        // 300 characters are typed; one row of 50 is stored.
        add(*view, QString(300, QChar(u'菜')));
        EXPECT_EQ(rows_named(m, QString(50, QChar(u'菜'))), 1u) << "typing stops at 50";
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1").arg(QString::fromUtf16(m.table))), 1u);
        take_messages();
    }
}

TEST_F(NameScreens, AStockOutProjectKeepsItsIdOnTheScreen)
{
    chuku_xiangmu_view view(doc);
    view.initial_update();
    type(view.form(), 1000, QStringLiteral("午餐"));
    click(view.form(), 1004);
    type(view.form(), 1000, QString());
    click(view.form(), 1005);
    ASSERT_EQ(view.screen_rows().size(), 1);
    // The listed record carries an id above zero, which the query then finds with the same name.
    const jgchuku_xiangmu added = view.screen_rows().get_at(0);
    EXPECT_GT(added.id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM chuku_xiangmu WHERE id=? AND name=?"),
                    {ado::variant(std::int32_t(added.id)), ado::variant(added.name)}),
              1u);
}

TEST_F(NameScreens, DeleteAsksOnceAndRemovesOnlyWhatTheDatabaseDeleted)
{
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        auto view = open(m);
        for (const char16_t* name : {u"甲", u"乙", u"丙", u"丁", u"戊"})
            add(*view, QString::fromUtf16(name));
        type(view->form(), 1000, QString());
        click(view->form(), 1005);
        take_messages();

        // With nothing selected there is a warning and no confirmation.
        click(view->form(), 1006);
        EXPECT_EQ(take_messages(), QStringList({"请在列表中至少选中一条记录!"}));

        select_rows(view->list(), {0, 2});
        sink->answers = {ui::answer_no};
        click(view->form(), 1006);
        ASSERT_EQ(sink->messages.size(), 1u);
        EXPECT_EQ(sink->messages[0].text, QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?"));
        EXPECT_EQ(sink->messages[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(sink->messages[0].icon, ui::icon_exclamation);
        EXPECT_EQ(sink->messages[0].buttons, ui::buttons_yes_no);
        take_messages();
        EXPECT_EQ(column(view->list()).size(), 5) << "No deletes nothing";

        // From here the test expects deleting 丙 to be refused.
        refuse_deletion(QString::fromUtf16(m.table), QStringLiteral("丙"));
        // Picks 甲, 丙 and 戊; one confirmation covers all three.
        select_rows(view->list(), {0, 2, 4});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        const QStringList shown = take_messages();
        ASSERT_EQ(shown.size(), 2) << "the confirmation, then the refusal";
        EXPECT_TRUE(shown[1].contains(QStringLiteral("row in use"))) << shown[1].toStdString();
        // Only the two deleted rows leave; the refused 丙 stays and the selection is cleared.
        EXPECT_EQ(column(view->list()), QStringList({"乙", "丙", "丁"}));
        EXPECT_TRUE(view->list()->selected_items().empty());
        EXPECT_EQ(rows_named(m, QStringLiteral("甲")) + rows_named(m, QStringLiteral("戊")), 0u);
        EXPECT_EQ(rows_named(m, QStringLiteral("丙")), 1u);
    }
}

// Earlier programs stored names as typed, so a name can stand twice but for blanks at its ends;
// the list shows both rows alike. 删除 takes the picked row, and the one left is the name an add
// finds.
TEST_F(NameScreens, DeleteTakesThePickedOneOfTwinsListedAlike)
{
    const QString plain = QStringLiteral("干果");
    // An ideographic space in front and an ASCII blank behind.
    const QString padded = QStringLiteral("\u3000干果 ");
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        const QString insert = QStringLiteral("INSERT INTO %1 (name, beizhu) VALUES (?, '')")
                                   .arg(QString::fromUtf16(m.table));
        conn.execute(insert, {ado::variant(plain)});
        conn.execute(insert, {ado::variant(padded)});
        auto view = open(m);
        click(view->form(), 1005);
        ASSERT_EQ(column(view->list()), QStringList({plain, plain}));

        // Row 1 is the padded row, inserted second.
        select_rows(view->list(), {1});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        take_messages();
        EXPECT_EQ(rows_named(m, plain), 1u);
        EXPECT_EQ(rows_named(m, padded), 0u);
        EXPECT_EQ(column(view->list()), QStringList({plain}));

        conn.execute(insert, {ado::variant(padded)});
        // The list still shows only the plain row at 0; the re-inserted padded row has not been
        // queried, so it is the plain row that goes.
        select_rows(view->list(), {0});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        take_messages();
        EXPECT_EQ(rows_named(m, plain), 0u);
        EXPECT_EQ(rows_named(m, padded), 1u);
        // Adding the plain name is refused as a duplicate of the padded row, whose trimmed name is
        // equal to it.
        add(*view, plain);
        EXPECT_EQ(take_messages(), QStringList({QString::fromUtf16(m.duplicate)}));
        EXPECT_EQ(rows_named(m, plain), 0u);

        // A row added here is deleted from the list it was added to, with no 查询 between.
        add(*view, QStringLiteral("坚果"));
        ASSERT_EQ(column(view->list()), QStringList({QStringLiteral("坚果")}));
        select_rows(view->list(), {0});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        take_messages();
        EXPECT_EQ(rows_named(m, QStringLiteral("坚果")), 0u);
    }
}

// Rows another tool stored: a name cut inside a character (read back with U+FFFD, found by no
// name) and one name stored twice exactly. 删除 takes the picked row by its key; a row gone
// meanwhile is told and stays listed.
TEST_F(NameScreens, DeleteReachesRowsNoNameFindsByTheirKeys)
{
    const QByteArray cut = QByteArray("干果") + QByteArray("\xF0\x9F\x98");
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        const QString table = QString::fromUtf16(m.table);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (name, beizhu) VALUES (CAST(? AS TEXT), ?)").arg(table);
        // Three rows: the cut name and two identical 豆 rows, told apart only by their remarks.
        for (const auto& [name, remark] : {std::pair{cut, "1"}, std::pair{QByteArray("豆"), "2"},
                                           std::pair{QByteArray("豆"), "3"}})
            conn.execute(insert, {ado::variant::of_blob(name), ado::variant(QString::fromLatin1(remark))});
        const auto remarks = [&] {
            QStringList out;
            for (ado::recordset rs =
                     conn.execute(QStringLiteral("SELECT beizhu FROM %1 ORDER BY rowid").arg(table));
                 !rs.eof(); rs.move_next())
                out << rs.collect(u"beizhu").text_payload();
            return out;
        };
        auto view = open(m);
        type(view->form(), 1000, QString());
        click(view->form(), 1005);
        ASSERT_EQ(view->list()->item_count(), 3);

        // Row 2 is the second 豆; the remarks show that it, not the first, was deleted.
        select_rows(view->list(), {2});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        EXPECT_EQ(take_messages().size(), 1) << "the confirmation alone";
        EXPECT_EQ(remarks(), QStringList({"1", "2"}));
        // Row 0 is the cut name, which no name query could find.
        select_rows(view->list(), {0});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        take_messages();
        EXPECT_EQ(remarks(), QStringList({"2"}));
        EXPECT_EQ(column(view->list()), QStringList({"豆"}));

        // Empties the table behind the list, so the next delete finds its row gone.
        conn.execute(QStringLiteral("DELETE FROM %1").arg(table));
        select_rows(view->list(), {0});
        sink->answers = {ui::answer_yes};
        click(view->form(), 1006);
        const QStringList said = take_messages();
        ASSERT_EQ(said.size(), 2);
        EXPECT_EQ(said[1], QStringLiteral("要删除的记录不存在,可能已经被删除了"));
        EXPECT_EQ(column(view->list()), QStringList()) << "a row found gone leaves the list";
    }
}

TEST_F(NameScreens, ButtonsFollowTheChangeRight)
{
    for (const family_member& m : members) {
        SCOPED_TRACE(m.title);
        // Under this mask 1006 shows, and 1063 only where has_modify is set.
        sign_in(0xFFFFFFFFu);
        auto full = open(m);
        EXPECT_TRUE(has_button(full->form(), 1006));
        EXPECT_EQ(has_button(full->form(), 1063), m.has_modify);
        if (m.has_modify) {
            EXPECT_FALSE(full->control<QPushButton>(1063)->isEnabled()) << "shown, never enabled";
        }

        // Under this mask both 1006 and 1063 are hidden, while 1004 and 1005 stay.
        sign_in(0x7FFFFFFFu);
        auto limited = open(m);
        EXPECT_FALSE(has_button(limited->form(), 1006));
        EXPECT_FALSE(has_button(limited->form(), 1063));
        EXPECT_TRUE(has_button(limited->form(), 1004));
        EXPECT_TRUE(has_button(limited->form(), 1005));
    }
}

TEST_F(NameScreens, DeletingANameLeavesTheMaterialsThatCarryIt)
{
    jgshipin_info rice;
    rice.name = QStringLiteral("大米");
    rice.type = QStringLiteral("粮油");
    ASSERT_EQ(doc.add_shipin_info(&rice), QStringLiteral("OK"));
    wuzhi_leibie_view view(doc);
    view.initial_update();
    type(view.form(), 1000, QStringLiteral("粮油"));
    click(view.form(), 1004);
    select_rows(view.list(), {0});
    sink->answers = {ui::answer_yes};
    click(view.form(), 1006);
    EXPECT_EQ(view.list()->item_count(), 0);
    // Deleting category 粮油 leaves the shipin_info row that carries it.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE type=?"),
                    {ado::variant(QStringLiteral("粮油"))}),
              1u);
}

} // namespace
