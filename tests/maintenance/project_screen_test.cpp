/*
 * Drives the xiangmu_info_view screen as a user would: it types into its form's controls, clicks
 * its buttons and picks list rows, then checks the recorded messages, the list's columns and
 * selection, and the xiangmu_info rows read back through doc or straight through conn.
 * ProjectScreen builds one view per test after the fixture has made the database and signed in a
 * user holding every right, and releases it before the fixture tears that down. Several tests seed
 * rows with SQL so that the screen meets names its own add would never store.
 */
#include "screen_fixture.h"

#include "maintenance/xiangmu_info_view.h"

#include "data/doc/result_text.h"
#include "data/records/jgxiangmu_info.h"

namespace {

class ProjectScreen : public screen_fixture {
protected:
    // Returns before building a view when the base SetUp has marked the test skipped, so a skipped
    // test never builds one.
    void SetUp() override
    {
        screen_fixture::SetUp();
        if (IsSkipped()) return;
        view = std::make_unique<xiangmu_info_view>(doc);
        // Every view in these tests is given initial_update before its form or list is used,
        // including the second view built in the rights test.
        view->initial_update();
    }
    void TearDown() override
    {
        // The view goes first, before the fixture tears down the screens and connection it was
        // built on.
        view.reset();
        screen_fixture::TearDown();
    }

    // Empty strings are typed as well, so fill(QString(), QString(), QString()) clears all three
    // fields rather than leaving the old text in them.
    void fill(const QString& name, const QString& heads, const QString& subsidy)
    {
        type(view->form(), 1000, name);
        type(view->form(), 1001, heads);
        type(view->form(), 1002, subsidy);
    }

    // Reads through the document's loader, not the screen, matching the name column exactly. It
    // returns the first match, or a default-constructed record when nothing matches, so a missing
    // row shows up as default fields instead of failing the call.
    jgxiangmu_info stored(const QString& name)
    {
        jgname_query q;
        q.item1 = {QStringLiteral("name"), name, 1, 1};
        std::vector<jgxiangmu_info> rows;
        doc.load_xiangmu_info(q, rows);
        return rows.empty() ? jgxiangmu_info{} : rows.front();
    }

    std::unique_ptr<xiangmu_info_view> view;
};

TEST_F(ProjectScreen, AddShowsHeadCountAndSubsidyAsTheListFormatsThem)
{
    // The blanks around " 一年级 " are trimmed before the row is stored and listed, which is why
    // stored("一年级") finds it later.
    fill(QStringLiteral(" 一年级 "), QStringLiteral("0"), QStringLiteral("12.5"));
    click(view->form(), 1004);
    fill(QStringLiteral("教工"), QStringLiteral("35"), QStringLiteral("8"));
    click(view->form(), 1004);
    EXPECT_EQ(column(view->list(), 0), QStringList({"一年级", "教工"}));
    EXPECT_EQ(column(view->list(), 1), QStringList({"0", "35"}));
    // Subsidies are listed with two decimals, so 12.5 shows as 12.50 and 8 as 8.00, while the
    // stored price stays 12.5.
    EXPECT_EQ(column(view->list(), 2), QStringList({"12.50", "8.00"}));
    // After an add, the selection is just the row that was added last.
    EXPECT_EQ(selected_names(view->list()), QStringList({"教工"}));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("一年级")).price, 12.5);

    // The form still holds 教工, so a second add meets an existing name and is refused without
    // adding a row.
    click(view->form(), 1004);
    EXPECT_EQ(take_messages(), QStringList({"增加失败:要添加的类别名称已经存在!."}));
    EXPECT_EQ(view->list()->item_count(), 2);

    // With every field empty, the query is refused on the empty head count; once both numbers are
    // 0 it runs with the empty name and lists every project.
    fill(QString(), QString(), QString());
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList({"请输入一个整数。"}))
        << "an empty head count is not a number";
    type(view->form(), 1001, QStringLiteral("0"));
    type(view->form(), 1002, QStringLiteral("0"));
    click(view->form(), 1005);
    EXPECT_EQ(column(view->list(), 0), QStringList({"一年级", "教工"})) << "an empty name lists all";
}

TEST_F(ProjectScreen, ARefusedNumberStopsTheHandlerBeforeAnythingIsStored)
{
    // The cases fix the order of the checks: the head count must be an integer, then the subsidy a
    // number, and with both negative only the head-count message appears, so each click shows at
    // most one message. Note that 1e20 parses as a number and fails only the upper bound.
    const struct {
        const char16_t* heads;
        const char16_t* subsidy;
        const char16_t* message;
    } cases[] = {
        {u"三十", u"5", u"请输入一个整数。"},
        {u"30", u"五元", u"请输入一个数字。"},
        {u"30", u"1e20", u"每人每天补助金额必须小于等于100000000。"},
        {u"30", u"-100000000.01", u"每人每天补助金额必须大于等于0。"},
        {u"-1", u"5", u"人数必须大于等于0。"},
        {u"30", u"-0.01", u"每人每天补助金额必须大于等于0。"},
        {u"-30", u"-5", u"人数必须大于等于0。"},
    };
    // One stored row lets each case also be tried as a modify of 住校生 at row 0, next to the add of
    // 走读生.
    fill(QStringLiteral("住校生"), QStringLiteral("30"), QStringLiteral("5"));
    click(view->form(), 1004);
    select_rows(view->list(), {0});
    // Drops whatever the setup add recorded, so each case compares only its own message.
    take_messages();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        fill(QStringLiteral("走读生"), QString::fromUtf16(c.heads), QString::fromUtf16(c.subsidy));
        click(view->form(), 1004);
        EXPECT_EQ(take_messages(), QStringList({QString::fromUtf16(c.message)}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info")), 1u) << "nothing added";

        // Row 0 is picked again in every round, so the modify always has exactly one row to act on
        // and only the numbers can refuse it.
        select_rows(view->list(), {0});
        click(view->form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({QString::fromUtf16(c.message)}));
        // The head count stays at 30, so the refused modify wrote nothing.
        EXPECT_EQ(stored(QStringLiteral("住校生")).xuesheng_num, 30) << "nothing changed";
    }
}

TEST_F(ProjectScreen, ModifyChangesTheSelectedProjectUnderItsOldName)
{
    for (const char16_t* name : {u"甲班", u"乙班"}) {
        fill(QString::fromUtf16(name), QStringLiteral("10"), QStringLiteral("3"));
        click(view->form(), 1004);
    }
    take_messages();
    // With no row picked and then with two rows picked, each modify is refused with its own
    // message, in that order.
    select_rows(view->list(), {});
    click(view->form(), 1063);
    select_rows(view->list(), {0, 1});
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(),
              QStringList({"请在列表中选中一条记录",
                           "因为不能同时更改两条以上的记录,所以修改信息只能选中一条记录!"}));

    select_rows(view->list(), {0});
    // The typed name 丙班 is not applied. The picked row keeps 甲班 and only its head count and
    // subsidy change, as the list and the zero count of 丙班 rows show.
    fill(QStringLiteral("丙班"), QStringLiteral("42"), QStringLiteral("6.75"));
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(column(view->list(), 0), QStringList({"甲班", "乙班"}));
    EXPECT_EQ(column(view->list(), 1), QStringList({"42", "10"}));
    EXPECT_EQ(column(view->list(), 2), QStringList({"6.75", "3.00"}));
    // The changed row stays picked after the modify.
    EXPECT_EQ(selected_names(view->list()), QStringList({"甲班"}));
    EXPECT_EQ(stored(QStringLiteral("甲班")).xuesheng_num, 42);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name=?"),
                    {ado::variant(QStringLiteral("丙班"))}),
              0u);
}

TEST_F(ProjectScreen, DeleteRemovesTheSelectedProjects)
{
    for (const char16_t* name : {u"甲班", u"乙班", u"丙班"}) {
        fill(QString::fromUtf16(name), QStringLiteral("1"), QStringLiteral("1"));
        click(view->form(), 1004);
    }
    select_rows(view->list(), {0, 2});
    // The delete asks for confirmation, and the sink answers yes to it. Rows 0 and 2 go, leaving
    // 乙班 both on screen and in the table.
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    EXPECT_EQ(column(view->list()), QStringList({"乙班"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info")), 1u);
}

// A project an earlier program stored as "教工餐厅 " next to 教工餐厅: both are listed alike,
// and 修改 and 删除 take the picked one; after a 修改 the changed row stays picked, so the next
// 修改 takes it again, not its twin.
TEST_F(ProjectScreen, TwinsListedAlikeAreChangedAndDeletedAsPicked)
{
    // Inserting through conn stores the blank-ended name as it is, which the screen's own add
    // would have trimmed.
    const QString insert =
        QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)");
    conn.execute(insert, {ado::variant(QStringLiteral("教工餐厅 ")), ado::variant(std::int32_t(99)),
                          ado::variant(1.5)});
    conn.execute(insert, {ado::variant(QStringLiteral("教工餐厅")), ado::variant(std::int32_t(240)),
                          ado::variant(8.0)});
    // An empty name lists every row, here the blank-ended twin with 99 ahead of 教工餐厅 with 240.
    type(view->form(), 1000, QString());
    click(view->form(), 1005);
    ASSERT_EQ(column(view->list(), 1), QStringList({"99", "240"}));

    select_rows(view->list(), {0});
    for (const char16_t* heads : {u"100", u"101"}) {
        fill(QStringLiteral("教工餐厅"), QString::fromUtf16(heads), QStringLiteral("1.5"));
        click(view->form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
        EXPECT_EQ(column(view->list(), 1), QStringList({QString::fromUtf16(heads), "240"}));
        EXPECT_EQ(view->list()->selected_items(), std::vector<int>({0}));
    }
    // The twin without the blank keeps 240 and 8.0 after both modifies.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name=? AND xuesheng_num=240 "
                                   "AND price=8.0"),
                    {ado::variant(QStringLiteral("教工餐厅"))}),
              1u);
    // The blank-ended row keeps its name even though 教工餐厅 was typed, and holds the second change,
    // 101.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name=? AND xuesheng_num=101"),
                    {ado::variant(QStringLiteral("教工餐厅 "))}),
              1u);

    select_rows(view->list(), {0});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    EXPECT_EQ(column(view->list(), 1), QStringList({"240"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info WHERE name=?"),
                    {ado::variant(QStringLiteral("教工餐厅"))}),
              1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info")), 1u);
}

// Rows another tool stored: a name cut inside a character (it reads back with U+FFFD, so no
// name finds it) and one name stored twice exactly. 修改 and 删除 reach the picked row by its
// key; a row gone meanwhile is told, never reported deleted nor logged.
TEST_F(ProjectScreen, RowsNoNameFindsAreChangedAndDeletedByTheirKeys)
{
    // The CAST turns the bound bytes into a text value, so the name is stored with exactly those
    // bytes, including an unfinished last character.
    const QString insert =
        QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(CAST(? AS TEXT),?,?)");
    const QByteArray cut = QByteArray("教工餐厅") + QByteArray("\xF0\x9F\x98");
    for (const auto& [name, heads] : {std::pair{cut, 10}, std::pair{QByteArray("早餐"), 20},
                                      std::pair{QByteArray("早餐"), 30}})
        conn.execute(insert, {ado::variant::of_blob(name), ado::variant(std::int32_t(heads)),
                              ado::variant(1.0)});
    // Reads names as hex in rowid order, so the rows compare by their exact stored bytes, whatever
    // decoding would make of them.
    const auto stored_rows = [&] {
        QStringList out;
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT hex(name) AS h, xuesheng_num AS n FROM xiangmu_info ORDER BY rowid"));
             !rs.eof(); rs.move_next())
            out << rs.collect(u"h").text_payload() + u' ' + QString::number(rs.collect(u"n").int_payload());
        return out;
    };
    const QString cut_hex = QString::fromLatin1(cut.toHex().toUpper());
    const QString breakfast_hex = QString::fromLatin1(QByteArray("早餐").toHex().toUpper());
    type(view->form(), 1000, QString());
    click(view->form(), 1005);
    ASSERT_EQ(column(view->list(), 1), QStringList({"10", "20", "30"}));

    select_rows(view->list(), {0});
    // The name field is left empty. The modify still reaches the cut row, which keeps its bytes
    // and gets head count 11, while both 早餐 rows stay as they were.
    fill(QString(), QStringLiteral("11"), QStringLiteral("1"));
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(stored_rows(), QStringList({cut_hex + " 11", breakfast_hex + " 20", breakfast_hex + " 30"}));

    // Of the two identical 早餐 rows, only the picked one (30) is deleted, and its twin with 20
    // remains.
    select_rows(view->list(), {2});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    take_messages();
    EXPECT_EQ(stored_rows(), QStringList({cut_hex + " 11", breakfast_hex + " 20"}));
    select_rows(view->list(), {0});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    take_messages();
    EXPECT_EQ(stored_rows(), QStringList({breakfast_hex + " 20"}));
    EXPECT_EQ(column(view->list(), 1), QStringList({"20"}));

    // A row another program deleted meanwhile: the change or delete says so, logs nothing, and
    // the row leaves the list.
    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));
    // Emptying the table through conn leaves the listed row behind on screen, out of date.
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info"));
    select_rows(view->list(), {0});
    fill(QString(), QStringLiteral("12"), QStringLiteral("1"));
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"要修改的记录不存在,可能已经被删除了"}));
    EXPECT_EQ(view->list()->item_count(), 0);

    // A fresh cut row is stored and listed so that the same stale-row case can be tried on a
    // delete.
    conn.execute(insert, {ado::variant::of_blob(cut), ado::variant(std::int32_t(10)), ado::variant(1.0)});
    type(view->form(), 1000, QString());
    click(view->form(), 1005);
    ASSERT_EQ(column(view->list(), 1), QStringList({"10"}));
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info"));
    select_rows(view->list(), {0});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    const QStringList said = take_messages();
    // The delete shows two messages: the confirmation first, then the notice that the row is gone.
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1], QStringLiteral("要删除的记录不存在,可能已经被删除了"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);
    EXPECT_EQ(view->list()->item_count(), 0);
}

// Another program saves the project after it was listed: the 修改 is refused and says what is
// stored, the form keeps what was typed where it differs from the row listed and shows the
// stored value elsewhere, the list shows the stored row, and the next 修改 saves that over it;
// a save made between the two is refused again.
TEST_F(ProjectScreen, ARefusedChangeKeepsTheFormAndTheNextOneSavesItOverTheRowListed)
{
    fill(QStringLiteral("教工"), QStringLiteral("20"), QStringLiteral("6"));
    click(view->form(), 1004);
    select_rows(view->list(), {0});
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET price=7"));
    fill(QString(), QStringLiteral("25"), QStringLiteral("6"));
    click(view->form(), 1063);
    // Only the field that differs from the listed row, the subsidy, is reported, formatted as the
    // list shows it (7.00).
    EXPECT_EQ(take_messages(),
              QStringList({text_changed_meanwhile + QStringLiteral("\n现在保存的是:\n每人每天补助金额:7.00\n"
                                                                 "您输入的内容还在,再次修改就保存它们。")}));
    EXPECT_EQ(column(view->list(), 2), QStringList({"7.00"}));
    EXPECT_EQ(ui::find_control<QLineEdit>(view->form(), 1001)->text(), QStringLiteral("25"));
    // The typed 6 equalled the listed 6, so this field takes the stored 7. The typed 25 differed
    // from the listed 20, so it is kept.
    EXPECT_EQ(ui::find_control<QLineEdit>(view->form(), 1002)->text(), QStringLiteral("7"));
    EXPECT_EQ(stored(QStringLiteral("教工")).xuesheng_num, 20);

    // A second outside save lands between the refusal and the next modify, so that modify is
    // refused again; the one after it goes through.
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET xuesheng_num=21"));
    click(view->form(), 1063);
    EXPECT_TRUE(take_messages().value(0).startsWith(text_changed_meanwhile));
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(stored(QStringLiteral("教工")).xuesheng_num, 25);
    // The subsidy saved is the 7 now in the form, so the outside change to it is kept.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("教工")).price, 7) << "the other save's subsidy stays";
}

TEST_F(ProjectScreen, WithoutTheChangeRightThereIsNoModifyOrDelete)
{
    // Signing in again affects only views built afterwards. The limited view lacks 1063 and 1006,
    // while the view built in SetUp under the earlier sign-in keeps them.
    sign_in(0x20);
    xiangmu_info_view limited(doc);
    limited.initial_update();
    EXPECT_FALSE(has_button(limited.form(), 1063));
    EXPECT_FALSE(has_button(limited.form(), 1006));
    EXPECT_TRUE(has_button(limited.form(), 1004));
    EXPECT_TRUE(has_button(view->form(), 1063)) << "the screen opened with the right keeps them";
}

} // namespace
