/*
 * Runs on both dialects and checks supplier adds, loads, duplicate refusals, deletes and changes
 * through doc. add_copy and copies reach the four copying tables with plain SQL, so a change made
 * through doc can be checked against every row that carries the supplier's texts. Each copy is
 * read back as a jggonghuoshang_info with ghs_id as its id, so a whole table's copies compare
 * against one expected record.
 */
#include "data/records/jggonghuoshang_info.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

namespace {

// Id -1 marks a record not yet added. Each text is tag plus a field word, so tag "旧" gives lianxi
// "旧联系"; a second tag makes every text differ from the first.
jggonghuoshang_info supplier(const QString& name, const QString& tag = QStringLiteral("旧"))
{
    return {-1,
            name,
            tag + QStringLiteral("联系"),
            tag + QStringLiteral("执照"),
            tag + QStringLiteral("许可"),
            tag + QStringLiteral("其他")};
}

// Tables that copy a supplier, and the copy columns in the supplier's field order.
const char16_t* const copying_tables[] = {u"shipin_info", u"shipin_caigou", u"shipin_ruku",
                                          u"shipin_chuku"};

} // namespace

class Suppliers : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        // Log rows record this name as the user, as the log_rows checks below expect.
        current_user.name = QStringLiteral("采购员");
    }

    // The row goes in directly, not through doc. It carries g's id and its five texts in the ghs_
    // columns, and name marks whose copy it is so copies() can pick it out later.
    void add_copy(const char16_t* table, const jggonghuoshang_info& g, const QString& name)
    {
        conn.execute(
            QStringLiteral("INSERT INTO %1 (name, cunfangdi, ghs_id, gonghuoshang, ghs_lianxi, "
                           "ghs_zhizhao, ghs_xukezheng, ghs_other_zheng) "
                           "VALUES (?, '库', ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromUtf16(table)),
            {ado::variant(name), ado::variant(std::int32_t(g.id)), g.name, g.lianxi, g.zhizhao,
             g.xukezheng, g.other_zheng});
    }

    // (gonghuoshang, lianxi, zhizhao, xukezheng, other_zheng, ghs_id) of the rows of one table
    // that carry name.
    std::vector<jggonghuoshang_info> copies(const char16_t* table, const QString& name)
    {
        std::vector<jggonghuoshang_info> out;
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT * FROM %1 WHERE name=?").arg(QString::fromUtf16(table)), {name});
        // Fields are filled in record order, ghs_id first as the id, so a copy equals the supplier
        // record only if the id and all five texts match.
        for (; !rs.eof(); rs.move_next())
            out.push_back({int(rs.collect(u"ghs_id").int_payload()),
                           rs.collect(u"gonghuoshang").text_payload(),
                           rs.collect(u"ghs_lianxi").text_payload(),
                           rs.collect(u"ghs_zhizhao").text_payload(),
                           rs.collect(u"ghs_xukezheng").text_payload(),
                           rs.collect(u"ghs_other_zheng").text_payload()});
        return out;
    }

    std::vector<jggonghuoshang_info> load(const QString& name_like = {})
    {
        jggonghuoshang_info_query q;
        // An empty name_like leaves the query without a name condition, so every supplier is
        // loaded.
        if (!name_like.isEmpty())
            q.name = {QStringLiteral("name"), name_like, 7, 1};
        std::vector<jggonghuoshang_info> rows;
        // A failed load is reported here, but the rows read so far are still returned to the
        // caller.
        EXPECT_EQ(doc.load_gonghuoshang_info(q, rows), result_ok);
        return rows;
    }
};
STOREROOM_BOTH_DIALECTS(Suppliers);

TEST_P(Suppliers, AddLoadAndDuplicate)
{
    jggonghuoshang_info g = supplier(QStringLiteral("粮油公司"));
    ASSERT_EQ(doc.add_gonghuoshang_info(&g), result_ok);
    EXPECT_GT(g.id, 0);
    // After a successful add, g carries the id it was given, so it must equal the one stored row.
    EXPECT_EQ(load(), std::vector<jggonghuoshang_info>{g});

    jggonghuoshang_info twin = supplier(QStringLiteral("粮油公司"));
    EXPECT_EQ(doc.add_gonghuoshang_info(&twin), QStringLiteral("增加失败:要添加的名称已经存在!."));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 1u);

    jggonghuoshang_info_query by_id;
    by_id.id = {QStringLiteral("id"), int(g.id), 1, 1};
    // The vector starts with one element. The load adds its row after it instead of clearing, so
    // the size is 2.
    std::vector<jggonghuoshang_info> rows(1);
    ASSERT_EQ(doc.load_gonghuoshang_info(by_id, rows), result_ok);
    EXPECT_EQ(rows.size(), 2u); // appended

    EXPECT_EQ(log_rows(conn),
              (std::vector<log_row>{{QStringLiteral("供货商基本信息:粮油公司"),
                                     QStringLiteral("增加"), QStringLiteral("采购员")}}));

    // Deleting the first supplier frees its name, so the same twin that was refused is now
    // accepted.
    ASSERT_EQ(doc.delete_gonghuoshang_info(&g), result_ok);
    EXPECT_EQ(doc.add_gonghuoshang_info(&twin), result_ok);
}

TEST_P(Suppliers, ChangeRewritesEveryCopyOfItsIdAndNoOther)
{
    jggonghuoshang_info g = supplier(QStringLiteral("粮油公司"));
    jggonghuoshang_info other = supplier(QStringLiteral("肉联厂"));
    ASSERT_EQ(doc.add_gonghuoshang_info(&g), result_ok);
    ASSERT_EQ(doc.add_gonghuoshang_info(&other), result_ok);
    // Five materials, three purchases, no stock-in, two stock-outs of g; one of each of other.
    const int rows_of_g[] = {5, 3, 0, 2};
    // Table t gets rows_of_g[t] copies named "g" and one named "other". For example, shipin_ruku
    // gets no "g" copy and one "other" copy.
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < rows_of_g[t]; ++i)
            add_copy(copying_tables[t], g, QStringLiteral("g"));
        add_copy(copying_tables[t], other, QStringLiteral("other"));
    }

    jggonghuoshang_info changed = supplier(QStringLiteral("粮油新公司"), QStringLiteral("新"));
    changed.id = g.id;
    // The row as stored under g's id is passed as the version the change starts from.
    ASSERT_EQ(doc.modify_gonghuoshang_info(&changed, stored_row(doc, changed)), result_ok);

    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(QString::fromUtf16(copying_tables[t]).toStdString());
        // Every "g" copy must now carry changed's id and texts, and the count must stay the same.
        // For shipin_ruku that is an empty vector.
        EXPECT_EQ(copies(copying_tables[t], QStringLiteral("g")),
                  std::vector<jggonghuoshang_info>(std::size_t(rows_of_g[t]), changed));
        // Copies of the other supplier keep its old texts, so the rewrite reaches only rows with
        // g's id.
        EXPECT_EQ(copies(copying_tables[t], QStringLiteral("other")),
                  std::vector<jggonghuoshang_info>{other});
    }
    EXPECT_EQ(load(QStringLiteral("粮油新公司")), (std::vector<jggonghuoshang_info>{changed}));
    EXPECT_EQ(log_rows(conn).back(), (log_row{QStringLiteral("供货商基本信息:粮油新公司"),
                                              QStringLiteral("修改"), QStringLiteral("采购员")}));

    // Renaming onto another supplier's name is refused and changes nothing, copies included.
    const std::size_t logged = log_rows(conn).size();
    // This keeps g's id but takes other's name "肉联厂", which must be refused.
    jggonghuoshang_info onto = supplier(QStringLiteral("肉联厂"), QStringLiteral("另"));
    onto.id = g.id;
    EXPECT_EQ(doc.modify_gonghuoshang_info(&onto, stored_row(doc, onto)), text_supplier_name_taken);
    EXPECT_EQ(load(QStringLiteral("粮油新公司")), (std::vector<jggonghuoshang_info>{changed}));
    EXPECT_EQ(load(QStringLiteral("肉联厂")), (std::vector<jggonghuoshang_info>{other}));
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(copies(copying_tables[t], QStringLiteral("g")),
                  std::vector<jggonghuoshang_info>(std::size_t(rows_of_g[t]), changed));
    // A refused rename adds no log row.
    EXPECT_EQ(log_rows(conn).size(), logged);
    // Its own name again is no rename at all.
    EXPECT_EQ(doc.modify_gonghuoshang_info(&changed, stored_row(doc, changed)), result_ok);
}

TEST_P(Suppliers, ChangeOfADeletedSupplierLeavesTheCopiesAlone)
{
    jggonghuoshang_info g = supplier(QStringLiteral("粮油公司"));
    ASSERT_EQ(doc.add_gonghuoshang_info(&g), result_ok);
    for (const char16_t* table : copying_tables)
        add_copy(table, g, QStringLiteral("g"));
    // The copies stay in place after the delete; the change below must not touch them.
    ASSERT_EQ(doc.delete_gonghuoshang_info(&g), result_ok);
    const std::size_t logged = log_rows(conn).size();

    jggonghuoshang_info changed = supplier(QStringLiteral("新名"), QStringLiteral("新"));
    changed.id = g.id;
    EXPECT_EQ(doc.modify_gonghuoshang_info(&changed, stored_row(doc, changed)),
              QStringLiteral("要修改的记录不存在,可能已经被删除了"));
    // The failed change must leave no transaction open behind it.
    EXPECT_FALSE(conn.in_transaction());
    // After the delete the copies keep the last texts.
    for (const char16_t* table : copying_tables)
        EXPECT_EQ(copies(table, QStringLiteral("g")), std::vector<jggonghuoshang_info>{g});
    EXPECT_EQ(log_rows(conn).size(), logged);
}

TEST_P(Suppliers, DeleteOfAMissingIdIsToldAndNotLogged)
{
    jggonghuoshang_info ghost = supplier(QStringLiteral("无此供货商"));
    // No supplier was ever added under id 77.
    ghost.id = 77;
    EXPECT_EQ(doc.delete_gonghuoshang_info(&ghost), text_delete_gone);
    EXPECT_TRUE(log_rows(conn).empty());
}

TEST_P(Suppliers, TrickyNamesAreStoredAndFoundExactly)
{
    // Each tricky name is added beside a decoy, and a second add of the same name must be refused.
    for (const tricky_name& t : tricky_names()) {
        SCOPED_TRACE(t.name.toStdString());
        jggonghuoshang_info decoy = supplier(t.decoy);
        jggonghuoshang_info g = supplier(t.name, t.name);
        ASSERT_EQ(doc.add_gonghuoshang_info(&decoy), result_ok);
        ASSERT_EQ(doc.add_gonghuoshang_info(&g), result_ok);
        jggonghuoshang_info twin = supplier(t.name);
        EXPECT_EQ(doc.add_gonghuoshang_info(&twin),
                  QStringLiteral("增加失败:要添加的名称已经存在!."));
        // The load by name is checked only where like_distinct holds, so that a name match cannot
        // also pick up the decoy.
        if (t.like_distinct) {
            EXPECT_EQ(load(t.name), std::vector<jggonghuoshang_info>{g});
        }
        ASSERT_EQ(doc.delete_gonghuoshang_info(&g), result_ok);
        EXPECT_EQ(load(), std::vector<jggonghuoshang_info>{decoy});
        // Deleting the decoy leaves the table empty for the next tricky name.
        ASSERT_EQ(doc.delete_gonghuoshang_info(&decoy), result_ok);
    }
}

TEST_P(Suppliers, LoadNeedsAnOpenConnectionButNoTransactionOfItsOwn)
{
    jggonghuoshang_info g = supplier(QStringLiteral("粮油公司"));
    ASSERT_EQ(doc.add_gonghuoshang_info(&g), result_ok);
    // Inside a transaction that someone else holds, the load neither begins nor ends one.
    conn.begin_trans();
    EXPECT_EQ(load().size(), 1u);
    EXPECT_TRUE(conn.in_transaction());
    conn.rollback_trans();

    // With the connection closed, even a load with an empty query returns text_connection_closed.
    conn.close();
    std::vector<jggonghuoshang_info> rows;
    EXPECT_EQ(doc.load_gonghuoshang_info({}, rows), text_connection_closed);
}
