/*
 * Exercises the document's project calls (add, change, delete, load) through a fixture that the
 * STOREROOM_BOTH_DIALECTS macro instantiates as parameterized tests. SetUp names the current user,
 * so each log row written by a change carries that operator. The load helper builds a name query
 * and checks the call's result itself, which lets tests compare its rows directly. Between them,
 * the tests cover duplicate refusal, how exactly prices come back, log texts, other tables that
 * name a project, awkward names, a closed connection and the load check.
 */
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

class Projects : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // If the base fixture skipped the test, return before setting globals that nothing would
        // use.
        if (IsSkipped()) return;
        // Every log row compared below expects this name as its operator.
        current_user.name = QStringLiteral("会计");
    }

    // With op 0 the query's item1 is left unset, so every project is loaded; any other op filters
    // the name column by value with that op.
    std::vector<jgxiangmu_info> load(int op = 0, const QString& value = {})
    {
        jgname_query q;
        if (op)
            q.item1 = {QStringLiteral("name"), value, op, 1};
        std::vector<jgxiangmu_info> rows;
        // EXPECT rather than ASSERT, since the helper returns a value; on failure the rows read so
        // far are still returned.
        EXPECT_EQ(doc.load_xiangmu_info(q, rows), result_ok);
        return rows;
    }
};
STOREROOM_BOTH_DIALECTS(Projects);

TEST_P(Projects, AddChangeDeleteWithTheirLogTexts)
{
    jgxiangmu_info p{QStringLiteral("高一年级"), 320, 12.5};
    ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
    jgxiangmu_info twin{QStringLiteral("高一年级"), 1, 1.0};
    // The whole refusal text is compared, and the failed add leaves a single stored row.
    EXPECT_EQ(doc.add_xiangmu_info(&twin), QStringLiteral("增加失败:要添加的类别名称已经存在!."));

    std::vector<jgxiangmu_info> rows = load();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].xuesheng_num, 320);
    EXPECT_EQ(rows[0].price, 12.5);

    // Values travel as bound doubles, so the add keeps the subsidy as exactly as the change.
    jgxiangmu_info changed{QStringLiteral("高一年级"), 318, 12.3456789};
    // The second argument is the row as it is stored now, which the change is checked against.
    ASSERT_EQ(doc.modify_xiangmu_info(&changed, stored_row(doc, changed)), result_ok);
    rows = load(1, QStringLiteral("高一年级"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].xuesheng_num, 318);
    EXPECT_EQ(rows[0].price, 12.3456789);
    jgxiangmu_info fine{QStringLiteral("高二"), 1, 0.1234567891};
    ASSERT_EQ(doc.add_xiangmu_info(&fine), result_ok);
    // Exact equality: ten significant digits must survive the add just as they survive the change.
    EXPECT_EQ(load(1, QStringLiteral("高二"))[0].price, 0.1234567891);

    jgxiangmu_info gone{QStringLiteral("不存在"), 1, 1.0};
    EXPECT_EQ(doc.modify_xiangmu_info(&gone, stored_row(doc, gone)),
              QStringLiteral("要修改的记录不存在,可能已经被删除了"));

    // A second delete of the row reaches none: it says so and is not logged.
    const jgxiangmu_info listed = stored_row(doc, changed);
    ASSERT_EQ(doc.delete_xiangmu_info(listed), result_ok);
    // Deleting an already removed row returns text_delete_gone rather than success, so a caller
    // can tell that nothing happened.
    ASSERT_EQ(doc.delete_xiangmu_info(listed), text_delete_gone);
    // Only 高二 is left.
    EXPECT_EQ(load().size(), 1u);

    const QString op = QStringLiteral("会计");
    // Four entries only: the refused twin, the change of a missing row and the second delete write
    // none.
    EXPECT_EQ(log_rows(conn), (std::vector<log_row>{
                                  {QStringLiteral("增加项目:高一年级"), QStringLiteral("增加"), op},
                                  {QStringLiteral("项目:高一年级"), QStringLiteral("修改"), op},
                                  {QStringLiteral("增加项目:高二"), QStringLiteral("增加"), op},
                                  {QStringLiteral("项目:高一年级"), QStringLiteral("删除"), op}}));
}

TEST_P(Projects, RowsThatNameAProjectAreNeverTouched)
{
    jgxiangmu_info p{QStringLiteral("教职工"), 40, 8.0};
    ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
    // Rows are written directly, so the project calls below are the only ones that could alter
    // them.
    conn.execute(
        QStringLiteral("INSERT INTO shipin_caigou (name, xiangmu) VALUES ('米', '教职工')"));
    conn.execute(
        QStringLiteral("INSERT INTO meiri_taizhang (xiangmu, price) VALUES ('教职工', 8.0)"));
    p.price = 9.0;
    ASSERT_EQ(doc.modify_xiangmu_info(&p, stored_row(doc, p)), result_ok);
    ASSERT_EQ(doc.delete_xiangmu_info(p), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE xiangmu='教职工'")), 1u);
    EXPECT_EQ(
        count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE xiangmu='教职工' AND price=8.0")),
        1u);
}

TEST_P(Projects, TrickyNamesAreStoredFoundChangedAndDeletedExactly)
{
    // Each awkward name is stored next to a decoy that a loose match would also hit; the decoy
    // must come through every step untouched.
    for (const tricky_name& t : tricky_names()) {
        SCOPED_TRACE(t.name.toStdString());
        jgxiangmu_info decoy{t.decoy, 1, 1.0};
        jgxiangmu_info p{t.name, 2, 2.0};
        ASSERT_EQ(doc.add_xiangmu_info(&decoy), result_ok);
        ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        EXPECT_EQ(doc.add_xiangmu_info(&p), QStringLiteral("增加失败:要添加的类别名称已经存在!."));
        p.xuesheng_num = 3;
        ASSERT_EQ(doc.modify_xiangmu_info(&p, stored_row(doc, p)), result_ok);
        std::vector<jgxiangmu_info> rows = load(1, t.name);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, t.name);
        EXPECT_EQ(rows[0].xuesheng_num, 3);
        // Op 7 is checked only for names flagged like_distinct, where it must match the name
        // alone.
        if (t.like_distinct) {
            EXPECT_EQ(load(7, t.name).size(), 1u);
        }
        ASSERT_EQ(doc.delete_xiangmu_info(p), result_ok);
        rows = load();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, t.decoy);
        EXPECT_EQ(rows[0].xuesheng_num, 1);
        ASSERT_EQ(doc.delete_xiangmu_info(decoy), result_ok);
    }
}

TEST_P(Projects, LoadOnAClosedConnectionRefuses)
{
    std::vector<jgxiangmu_info> rows(1);
    conn.close();
    EXPECT_EQ(doc.load_xiangmu_info({}, rows), text_connection_closed);
    // The refused load leaves the vector as it was, neither cleared nor appended to.
    EXPECT_EQ(rows.size(), 1u);
}

// A long load asks the load check between the batches it reads and stops when told, with a
// failure and nothing thrown; a change runs whole whatever the check says.
TEST_P(Projects, TheLoadCheckStopsLoadsButNeverAChange)
{
    // INSERT first: psqlODBC reads a statement that begins with WITH through a cursor.
    conn.execute(QStringLiteral(
        "INSERT INTO xiangmu_info (name, xuesheng_num, price) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "SELECT 'p' || i, 1, 1.0 FROM n"));
    int asked = 0;
    bool go_on = true;
    doc.set_load_check([&] {
        ++asked;
        return go_on;
    });
    EXPECT_EQ(load().size(), 1000u);
    // Integer division gives 3, so three asks prove the check is called within a single
    // statement's rows.
    EXPECT_GE(asked, 1000 / 256) << "asked between batches, not only per statement";

    go_on = false;
    std::vector<jgxiangmu_info> rows;
    EXPECT_NE(doc.load_xiangmu_info({}, rows), result_ok);
    jgxiangmu_info p{QStringLiteral("高一年级"), 320, 12.5};
    EXPECT_EQ(doc.add_xiangmu_info(&p), result_ok);
    // Setting the check to false did not stop the add, and the check stays in force after it.
    EXPECT_NE(doc.load_xiangmu_info({}, rows), result_ok) << "the check outlives the change";

    doc.set_load_check({});
    // 1000 generated rows plus the project added while loads were refused.
    EXPECT_EQ(load().size(), 1001u);
}
