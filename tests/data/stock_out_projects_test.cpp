/*
 * Tests adding, changing, deleting and listing stock-out projects through the document object
 * against a test connection. The fixture sets the current user before each test because the logged
 * operations record that name as operator, and its load helper lists rows with an optional name
 * filter. Tests check the returned message texts, the ids and records handed back, the rows that
 * remain and the log rows written, including that refused operations write no log row.
 */
#include "data/records/jgchuku_xiangmu.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

class StockOutProjects : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // The log rows checked at the end of the first test expect this name as operator.
        current_user.name = QStringLiteral("保管员");
    }

    // Lists every row, or with a non-empty name_like only those the name filter matches; a failed
    // load counts as a test failure and still returns whatever rows holds.
    std::vector<jgchuku_xiangmu> load(const QString& name_like = {})
    {
        jgchuku_xiangmu_query q;
        if (!name_like.isEmpty())
            q.name = {QStringLiteral("name"), name_like, 7, 1};
        std::vector<jgchuku_xiangmu> rows;
        EXPECT_EQ(doc.load_chuku_xiangmu(q, rows), result_ok);
        return rows;
    }
};
STOREROOM_BOTH_DIALECTS(StockOutProjects);

TEST_P(StockOutProjects, AddChangeDeleteWithTheirRefusalsAndLogTexts)
{
    jgchuku_xiangmu p{-1, QStringLiteral("早餐"), QStringLiteral("每天")};
    ASSERT_EQ(doc.add_chuku_xiangmu(&p), result_ok);
    EXPECT_GT(p.id, 0); // handed back as the list reads it, with the id the insert gave
    // The same name with a different note is still refused as a duplicate.
    jgchuku_xiangmu twin{-1, QStringLiteral("早餐"), QString()};
    EXPECT_EQ(doc.add_chuku_xiangmu(&twin),
              QStringLiteral("增加失败:要添加的出库项目名称已经存在!."));

    std::vector<jgchuku_xiangmu> rows = load();
    ASSERT_EQ(rows.size(), 1u);
    const int id = rows[0].id;
    EXPECT_GT(id, 0);

    // The id of -5 does not stop the change: it reaches the row with this name, and the listed row
    // keeps the id the insert gave.
    jgchuku_xiangmu changed{-5, QStringLiteral("早餐"), QStringLiteral("工作日")};
    ASSERT_EQ(doc.modify_chuku_xiangmu(&changed, stored_row(doc, changed)), result_ok);
    rows = load(QStringLiteral("早"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].name, QStringLiteral("早餐"));
    EXPECT_EQ(rows[0].beizhu, QStringLiteral("工作日"));

    jgchuku_xiangmu gone{-1, QStringLiteral("午餐"), QString()};
    EXPECT_EQ(doc.modify_chuku_xiangmu(&gone, stored_row(doc, gone)),
              QStringLiteral("要修改的出库项目不存在,可能已经被删除了"));
    // The row as listed now: the add's copy no longer is.
    EXPECT_EQ(doc.delete_chuku_xiangmu(&p), text_delete_changed);
    EXPECT_EQ(p.beizhu, QStringLiteral("工作日")); // handed back as stored
    // The second try passes because the refusal rewrote p with the stored row.
    ASSERT_EQ(doc.delete_chuku_xiangmu(&p), result_ok);
    // A delete that reaches no row says so and logs nothing.
    ASSERT_EQ(doc.delete_chuku_xiangmu(&gone), text_delete_gone);
    EXPECT_TRUE(load().empty());

    const QString op = QStringLiteral("保管员");
    // Only the three successful operations appear: the duplicate add, the change of a missing name
    // and both refused deletes wrote no log row.
    EXPECT_EQ(log_rows(conn), (std::vector<log_row>{
                                  {QStringLiteral("增加出库项目:早餐"), QStringLiteral("增加"), op},
                                  {QStringLiteral("出库项目:早餐"), QStringLiteral("修改"), op},
                                  {QStringLiteral("出库项目:早餐"), QStringLiteral("删除"), op}}));
}

TEST_P(StockOutProjects, TrickyNamesAreStoredFoundChangedAndDeletedExactly)
{
    // Each name is added next to a decoy; after the change and the delete only the decoy may
    // remain, with its own note, so any operation that also matched the decoy shows up here.
    for (const tricky_name& t : tricky_names(!on_server())) {
        SCOPED_TRACE(t.name.toStdString());
        jgchuku_xiangmu decoy{-1, t.decoy, QStringLiteral("d")};
        jgchuku_xiangmu p{-1, t.name, QStringLiteral("p")};
        ASSERT_EQ(doc.add_chuku_xiangmu(&decoy), result_ok);
        ASSERT_EQ(doc.add_chuku_xiangmu(&p), result_ok);
        EXPECT_EQ(doc.add_chuku_xiangmu(&p),
                  QStringLiteral("增加失败:要添加的出库项目名称已经存在!."));
        p.beizhu = QStringLiteral("p2");
        ASSERT_EQ(doc.modify_chuku_xiangmu(&p, stored_row(doc, p)), result_ok);
        // The filtered load is only checked for names where like_distinct says the name filter can
        // single out the row.
        if (t.like_distinct) {
            const std::vector<jgchuku_xiangmu> rows = load(t.name);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].beizhu, QStringLiteral("p2"));
        }
        ASSERT_EQ(doc.delete_chuku_xiangmu(&p), result_ok);
        const std::vector<jgchuku_xiangmu> rows = load();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, t.decoy);
        EXPECT_EQ(rows[0].beizhu, QStringLiteral("d"));
        // Removing the decoy leaves the table empty for the next name.
        ASSERT_EQ(doc.delete_chuku_xiangmu(&decoy), result_ok);
    }
}

TEST_P(StockOutProjects, LoadNeedsAnOpenConnectionButNoTransactionOfItsOwn)
{
    // Loading inside an open transaction must leave that transaction open.
    conn.begin_trans();
    EXPECT_TRUE(load().empty());
    EXPECT_TRUE(conn.in_transaction());
    conn.rollback_trans();
    conn.close();
    // rows starts with one element so the test can see that a refused load leaves the output
    // untouched.
    std::vector<jgchuku_xiangmu> rows(1);
    EXPECT_EQ(doc.load_chuku_xiangmu({}, rows), text_connection_closed);
    EXPECT_EQ(rows.size(), 1u);
}
