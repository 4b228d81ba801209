/*
 * Runs one set of tests over three name tables (categories, units, specifications) by holding each
 * table's load, add and delete as member-function pointers in `name_families`. Each test either
 * loops over all three or picks one by its index. The fixture signs in a user whose name every log
 * row must carry. Its helpers list names (all rows, or filtered on the name column), delete the
 * first loaded row with a given name, and add a row with an optional remark.
 */
#include "data/records/jgshipin_type.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "support/doc_fixture.h"

#include <algorithm>

// Categories, units and specifications behave alike; every test runs over the three.
struct name_family {
    // Table name, used in the raw INSERTs of the delete test and in trace labels.
    const char16_t* table;
    // Text each log entry starts with; the row's name follows it.
    const char16_t* log_prefix;
    QString (ClarquentDoc::*load)(const jgname_query&, std::vector<jgshipin_type>&);
    QString (ClarquentDoc::*add)(jgshipin_type*);
    QString (ClarquentDoc::*remove)(const jgshipin_type&);
};

// Order matters: TheTablesAreIndependent and LikeFindsTheTextAnywhere pick families by index 0, 1
// and 2.
const name_family name_families[] = {
    {u"shipin_type", u"物资类别:", &ClarquentDoc::load_shipin_type, &ClarquentDoc::add_shipin_type,
     &ClarquentDoc::delete_shipin_type},
    {u"jiliangdanwei", u"计量单位:", &ClarquentDoc::load_jiliangdanwei,
     &ClarquentDoc::add_jiliangdanwei, &ClarquentDoc::delete_jiliangdanwei},
    {u"guige_info", u"规格:", &ClarquentDoc::load_guige_info, &ClarquentDoc::add_guige_info,
     &ClarquentDoc::delete_guige_info},
};

class NameTables : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // When the base SetUp skipped the test, nothing more is set up.
        if (IsSkipped()) return;
        // Every log row written by these tests must carry this name.
        current_user.name = QStringLiteral("保管员");
    }

    // With op 0, item1 is left empty and load returns every row; otherwise item1 filters the name
    // column with op and value.
    std::vector<QString> names(const name_family& f, int op = 0, const QString& value = {})
    {
        jgname_query q;
        if (op)
            q.item1 = {QStringLiteral("name"), value, op, 1};
        std::vector<jgshipin_type> rows;
        // EXPECT rather than ASSERT because the helper returns a value; a failed load yields an
        // empty list.
        EXPECT_EQ((doc.*f.load)(q, rows), result_ok);
        std::vector<QString> out;
        for (const jgshipin_type& r : rows)
            out.push_back(r.name);
        return out;
    }

    // Deletes the first row listed under the name, as its screen does; a name no row is
    // listed under names a row with no key.
    QString remove(const name_family& f, const QString& name)
    {
        std::vector<jgshipin_type> rows;
        EXPECT_EQ((doc.*f.load)({}, rows), result_ok);
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const jgshipin_type& r) { return r.name == name; });
        return (doc.*f.remove)(it != rows.end() ? *it : jgshipin_type{name, {}});
    }

    QString add(const name_family& f, const QString& name, const QString& beizhu = {})
    {
        jgshipin_type r{name, beizhu};
        return (doc.*f.add)(&r);
    }
};
STOREROOM_BOTH_DIALECTS(NameTables);

using names_t = std::vector<QString>;

TEST_P(NameTables, AddRefusesADuplicateAndLogsOnlyWhatItDid)
{
    for (const name_family& f : name_families) {
        SCOPED_TRACE(QString::fromUtf16(f.table).toStdString());
        const QString prefix = QString::fromUtf16(f.log_prefix);
        // Counts the log first, so only this family's new entries are checked.
        const std::size_t logged = log_rows(conn).size();
        ASSERT_EQ(add(f, QStringLiteral("公斤"), QStringLiteral("备注")), result_ok);
        EXPECT_EQ(add(f, QStringLiteral("公斤")),
                  QStringLiteral("增加失败:要添加的类别名称已经存在!."));
        EXPECT_EQ(add(f, QString()), result_ok); // the layer lets an empty name through

        std::vector<jgshipin_type> rows;
        ASSERT_EQ((doc.*f.load)({}, rows), result_ok);
        // Two rows: the first add and the empty name; the refused duplicate stored nothing.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, QStringLiteral("公斤"));
        EXPECT_EQ(rows[0].beizhu, QStringLiteral("备注"));

        const std::vector<log_row> log = log_rows(conn);
        // Two entries, from the two successful adds; the refused duplicate logged nothing.
        ASSERT_EQ(log.size(), logged + 2);
        EXPECT_EQ(log[logged], (log_row{prefix + QStringLiteral("公斤"), QStringLiteral("增加"),
                                        QStringLiteral("保管员")}));
        // The empty name's entry is the prefix alone.
        EXPECT_EQ(log[logged + 1].neirong, prefix);
    }
}

TEST_P(NameTables, TheTablesAreIndependent)
{
    // The same name in units and specifications; deleting it from units must leave specifications
    // holding it and categories still empty.
    ASSERT_EQ(add(name_families[1], QStringLiteral("箱")), result_ok);
    ASSERT_EQ(add(name_families[2], QStringLiteral("箱")), result_ok);
    ASSERT_EQ(remove(name_families[1], QStringLiteral("箱")), result_ok);
    EXPECT_EQ(names(name_families[1]), names_t{});
    EXPECT_EQ(names(name_families[2]), names_t{QStringLiteral("箱")});
    EXPECT_EQ(names(name_families[0]), names_t{});
}

TEST_P(NameTables, DeleteRemovesThePickedRowAndLogsOnce)
{
    for (const name_family& f : name_families) {
        SCOPED_TRACE(QString::fromUtf16(f.table).toStdString());
        // Rows from before the add's check: the name twice, stored alike. Only their keys tell
        // them apart.
        const QString insert = QStringLiteral("INSERT INTO %1 (name, beizhu) VALUES (?, '')")
                                   .arg(QString::fromUtf16(f.table));
        // Raw INSERTs bypass add's duplicate check, so two identical rows can exist.
        conn.execute(insert, {QStringLiteral("盒")});
        conn.execute(insert, {QStringLiteral("盒")});
        conn.execute(insert, {QStringLiteral("盒子")});
        const std::size_t logged = log_rows(conn).size();
        // remove picks the first loaded match, so exactly one of the two rows goes.
        ASSERT_EQ(remove(f, QStringLiteral("盒")), result_ok);
        EXPECT_EQ(names(f), (names_t{QStringLiteral("盒"), QStringLiteral("盒子")}));
        // A delete that reaches no row says so and logs nothing.
        ASSERT_EQ(remove(f, QStringLiteral("不存在")), text_delete_gone);
        const std::vector<log_row> log = log_rows(conn);
        // Only the successful delete logged; the failed one added nothing.
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_EQ(log[logged], (log_row{QString::fromUtf16(f.log_prefix) + QStringLiteral("盒"),
                                        QStringLiteral("删除"), QStringLiteral("保管员")}));
    }
}

TEST_P(NameTables, LikeFindsTheTextAnywhere)
{
    const name_family& f = name_families[0];
    for (const char16_t* n : {u"新鲜蔬菜", u"蔬菜", u"肉类", u"蔬果"})
        ASSERT_EQ(add(f, QString::fromUtf16(n)), result_ok);
    // The test expects op 7 to match '蔬菜' inside '新鲜蔬菜' as well, but not '蔬果'.
    EXPECT_EQ(names(f, 7, QStringLiteral("蔬菜")),
              (names_t{QStringLiteral("新鲜蔬菜"), QStringLiteral("蔬菜")}));
    // An empty value with op 7 matches all four rows.
    EXPECT_EQ(names(f, 7, QString()).size(), 4u);
    // The test expects op 1 to match only the whole name.
    EXPECT_EQ(names(f, 1, QStringLiteral("蔬菜")), names_t{QStringLiteral("蔬菜")});
}

TEST_P(NameTables, TrickyNamesAreStoredFoundAndDeletedExactly)
{
    for (const name_family& f : name_families) {
        for (const tricky_name& t : tricky_names()) {
            SCOPED_TRACE(QString::fromUtf16(f.table).toStdString() + " " + t.name.toStdString());
            // The decoy is stored first, so each exact lookup and delete must tell it apart from
            // the name.
            ASSERT_EQ(add(f, t.decoy), result_ok);
            ASSERT_EQ(add(f, t.name), result_ok);
            EXPECT_EQ(add(f, t.name), QStringLiteral("增加失败:要添加的类别名称已经存在!."));
            EXPECT_EQ(names(f, 1, t.name), names_t{t.name});
            // Only names whose op 7 search cannot also match the decoy are checked this way.
            if (t.like_distinct) {
                EXPECT_EQ(names(f, 7, t.name), names_t{t.name});
            }
            ASSERT_EQ(remove(f, t.name), result_ok);
            EXPECT_EQ(names(f), names_t{t.decoy});
            ASSERT_EQ(remove(f, t.decoy), result_ok);
            // The table ends empty, so the next tricky name starts clean.
            EXPECT_EQ(names(f), names_t{});
        }
    }
}

TEST_P(NameTables, LoadsOnAClosedConnectionRefuse)
{
    conn.close();
    for (const name_family& f : name_families) {
        // Preloaded with one element to show that a refused load leaves the output vector
        // untouched.
        std::vector<jgshipin_type> rows(1);
        EXPECT_EQ((doc.*f.load)({}, rows), text_connection_closed);
        EXPECT_EQ(rows.size(), 1u);
    }
}
