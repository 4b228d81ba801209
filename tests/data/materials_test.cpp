/*
 * Tests adding, loading, changing and deleting materials in the shipin_info table, and how a
 * change reaches the movement rows that copy a material's columns. The fixture names the current
 * user. add_movement plants movement rows that hold fixed values of their own, and load reads
 * materials back, optionally through a name filter. Each test checks the stored rows, the
 * operation log read by log_rows, and, after a refusal, that no transaction is left open and no
 * log entry is written.
 */
#include "data/convert.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "material_sample.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <functional>
#include <tuple>

namespace {

// The columns that a change of the material rewrites in its movement rows.
const char16_t* const copied_columns[] = {
    u"name",         u"danwei",     u"guige",       u"type",          u"qiye_name",      u"ghs_id",
    u"gonghuoshang", u"ghs_lianxi", u"ghs_zhizhao", u"ghs_xukezheng", u"ghs_other_zheng"};

} // namespace

// Fixture for every TEST_P below, so each test starts from the state doc_fixture::SetUp prepares
// with an open conn and doc.
class Materials : public doc_fixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first; when it marks the test skipped, the early return leaves
        // current_user untouched.
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        // Log entries record this name as their third column, which is why the tests expect 采购员
        // there.
        current_user.name = QStringLiteral("采购员");
    }

    // Every planted row holds unit 袋, storage place 旧库房, supplier id 9 named 旧供货商 and quantity
    // 7.5, so any rewrite of those values afterwards shows. The table name goes through arg
    // because a bound parameter cannot stand for a table.
    void add_movement(const char16_t* table, int shipin_id, const QString& name)
    {
        conn.execute(
            QStringLiteral("INSERT INTO %1 (shipin_id, name, danwei, cunfangdi, ghs_id, "
                           "gonghuoshang, num) VALUES (?, ?, '袋', '旧库房', 9, '旧供货商', 7.5)")
                .arg(QString::fromUtf16(table)),
            {ado::variant(std::int32_t(shipin_id)), ado::variant(name)});
    }

    // An empty name_like disables the name condition and loads every material; any other text
    // enables it. The EXPECT only records a failure, and whatever rows were read are still
    // returned.
    std::vector<jgshipin_info> load(const QString& name_like = {})
    {
        jgshipin_info_query q;
        q.name.value = name_like;
        q.name.enabled = name_like.isEmpty() ? 0 : 1;
        std::vector<jgshipin_info> rows;
        EXPECT_EQ(doc.load_shipin_info(q, rows), result_ok);
        return rows;
    }
};
// Every TEST_P below runs once for each dialect this macro instantiates, which is why the comments
// speak of the file and of a server.
STOREROOM_BOTH_DIALECTS(Materials);

// A successful add fills in a positive id, stores each field as given, and writes exactly one log
// entry: 增加物资: followed by the formatted id and the name, with kind 增加 and the current user.
TEST_P(Materials, AddStoresEveryColumnAndLogsTheNewId)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    EXPECT_GT(rice.shipin_id, 0);

    const std::vector<jgshipin_info> rows = load();
    ASSERT_EQ(rows.size(), 1u);
    const jgshipin_info& r = rows[0];
    EXPECT_EQ(r.shipin_id, rice.shipin_id);
    EXPECT_EQ(std::tie(r.name, r.danwei, r.guige, r.type, r.qiye_name, r.cunfangdi, r.gonghuoshang,
                       r.ghs_lianxi, r.ghs_zhizhao, r.ghs_xukezheng, r.ghs_other_zheng),
              std::tie(rice.name, rice.danwei, rice.guige, rice.type, rice.qiye_name,
                       rice.cunfangdi, rice.gonghuoshang, rice.ghs_lianxi, rice.ghs_zhizhao,
                       rice.ghs_xukezheng, rice.ghs_other_zheng));
    // These two are checked against fixed values rather than against rice: a one-argument
    // sample_material is expected to store 180 days and supplier id 3.
    EXPECT_EQ(r.baozhi_days, 180);
    EXPECT_EQ(r.ghs_id, 3);

    EXPECT_EQ(log_rows(conn),
              (std::vector<log_row>{
                  {QStringLiteral("增加物资:") + format_id(rice.shipin_id) + QStringLiteral("大米"),
                   QStringLiteral("增加"), QStringLiteral("采购员")}}));

    // A duplicate leaves no row and no entry; once the first is gone the name is free again.
    jgshipin_info twin = sample_material(QStringLiteral("大米"));
    // The second add of the same name must return the exact refusal text and write neither a
    // material row nor a log entry.
    EXPECT_EQ(doc.add_shipin_info(&twin), QStringLiteral("增加失败:要添加的物资名称已经存在!."));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 1u);
    EXPECT_EQ(log_rows(conn).size(), 1u);
    // Once rice is deleted its name is free, so the same twin is accepted. Its new id differs from
    // the deleted one.
    ASSERT_EQ(doc.delete_shipin_info(&rice), result_ok);
    EXPECT_EQ(doc.add_shipin_info(&twin), result_ok);
    EXPECT_NE(twin.shipin_id, rice.shipin_id);
}

TEST_P(Materials, LoadReadsNullsAsZeroAndFiltersLiterally)
{
    // This row bypasses add_shipin_info with NULLs, so load must read a NULL number as 0 and a
    // missing text as an empty QString.
    conn.execute(QStringLiteral(
        "INSERT INTO shipin_info (name, baozhi_days, ghs_id) VALUES ('旧物资', NULL, NULL)"));
    // Both names begin with 面粉50, so the search for 50% below finds only a if % in the typed text
    // is matched literally rather than as a wildcard.
    jgshipin_info a = sample_material(QStringLiteral("面粉50%"));
    jgshipin_info b = sample_material(QStringLiteral("面粉500"));
    b.qiye_name = QStringLiteral("另一厂");
    ASSERT_EQ(doc.add_shipin_info(&a), result_ok);
    ASSERT_EQ(doc.add_shipin_info(&b), result_ok);

    // Only the raw row's name holds 旧, so exactly one row comes back.
    std::vector<jgshipin_info> rows = load(QStringLiteral("旧"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].baozhi_days, 0);
    EXPECT_EQ(rows[0].ghs_id, 0);
    EXPECT_EQ(rows[0].shengchan_pihao, QString());

    rows = load(QStringLiteral("50%"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("面粉50%"));

    // Letters match in either case, on the file as on a server.
    jgshipin_info mixed = sample_material(QStringLiteral("AD钙奶"));
    mixed.qiye_name = QStringLiteral("Wahaha");
    ASSERT_EQ(doc.add_shipin_info(&mixed), result_ok);
    // Each casing of the typed text must find the one row stored as AD钙奶.
    for (const QString& typed : {QStringLiteral("ad钙奶"), QStringLiteral("Ad钙"), QStringLiteral("AD钙奶")}) {
        rows = load(typed);
        ASSERT_EQ(rows.size(), 1u) << typed.toStdString();
        EXPECT_EQ(rows[0].shipin_id, mixed.shipin_id);
    }
    jgshipin_info_query by_maker;
    // A contains condition on the producer matches WAHA against Wahaha regardless of case.
    by_maker.qiye_name = conditions::contains(QStringLiteral("qiye_name"), QStringLiteral("WAHA"));
    rows.clear();
    ASSERT_EQ(doc.load_shipin_info(by_maker, rows), result_ok);
    EXPECT_EQ(rows.size(), 1u);
    // One differing character, 乳 in place of 奶, must find nothing.
    EXPECT_TRUE(load(QStringLiteral("ad钙乳")).empty());

    jgshipin_info_query q;
    // Two enabled conditions must both hold. Only b has a producer starting 另一, and the raw row,
    // which has no supplier id, is excluded by the ghs_id condition.
    q.qiye_name = {QStringLiteral("qiye_name"), QStringLiteral("另一"), 7, 1};
    q.ghs_id = {QStringLiteral("ghs_id"), 3, 1, 1};
    rows.clear();
    ASSERT_EQ(doc.load_shipin_info(q, rows), result_ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shipin_id, b.shipin_id);
    // With no filter, all four rows come back: the raw row, a, b and mixed.
    EXPECT_EQ(load().size(), 4u);

    // With the connection closed, load reports text_connection_closed instead of failing silently.
    conn.close();
    rows.clear();
    EXPECT_EQ(doc.load_shipin_info({}, rows), text_connection_closed);
}

TEST_P(Materials, ChangeRewritesTheCopiesOfExactlyItsMovements)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    jgshipin_info flour = sample_material(QStringLiteral("面粉"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    ASSERT_EQ(doc.add_shipin_info(&flour), result_ok);
    // Three purchases, two stock-ins and four stock-outs of rice; one of each of flour.
    const int rows_of_rice[] = {3, 2, 4};
    for (int t = 0; t < 3; ++t) {
        for (int i = 0; i < rows_of_rice[t]; ++i)
            add_movement(material_copy_tables[t], rice.shipin_id, QStringLiteral("大米"));
        add_movement(material_copy_tables[t], flour.shipin_id, QStringLiteral("面粉"));
    }

    // The second argument 42 reappears below as the supplier id expected in both the movements and
    // the material.
    jgshipin_info changed = sample_material(QStringLiteral("东北大米"), 42);
    changed.shipin_id = rice.shipin_id;
    changed.danwei = QStringLiteral("袋");
    changed.guige = QStringLiteral("25kg");
    changed.type = QStringLiteral("主食");
    changed.qiye_name = QStringLiteral("新厂");
    changed.cunfangdi = QStringLiteral("二号库");
    changed.gonghuoshang = QStringLiteral("新供货商");
    changed.ghs_lianxi = QStringLiteral("新电话");
    changed.ghs_zhizhao = QStringLiteral("新执照");
    changed.ghs_xukezheng = QStringLiteral("新许可");
    changed.ghs_other_zheng = QStringLiteral("新其他");
    changed.baozhi_days = 30;
    // The second argument is the row as it is stored under the same id before the change.
    ASSERT_EQ(doc.modify_shipin_info(&changed, stored_row(doc, changed)), result_ok);

    // Listed in copied_columns order so that expected[c] is the new value of column c. Position 5
    // is ghs_id, hence the plain 42.
    const std::vector<ado::variant> expected = {
        changed.name,        changed.danwei,        changed.guige,          changed.type,
        changed.qiye_name,   std::int32_t(42),      changed.gonghuoshang,   changed.ghs_lianxi,
        changed.ghs_zhizhao, changed.ghs_xukezheng, changed.ghs_other_zheng};
    // For each table, rows of other materials must keep their own values. Each rice row must carry
    // every copied column, and the number of rice rows found must equal that table's planted
    // count, for example 4 in the stock-out table.
    for (int t = 0; t < 3; ++t) {
        const QString table = QString::fromUtf16(material_copy_tables[t]);
        SCOPED_TRACE(table.toStdString());
        ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM %1").arg(table));
        std::size_t rewritten = 0;
        for (; !rs.eof(); rs.move_next()) {
            // Storage place and quantity are the movement's own.
            EXPECT_EQ(rs.collect(u"cunfangdi").text_payload(), QStringLiteral("旧库房"));
            EXPECT_EQ(rs.collect(u"num").real_payload(), 7.5);
            if (rs.collect(u"shipin_id").int_payload() != rice.shipin_id) {
                EXPECT_EQ(rs.collect(u"name").text_payload(), QStringLiteral("面粉"));
                EXPECT_EQ(rs.collect(u"ghs_id").int_payload(), 9);
                continue;
            }
            ++rewritten;
            for (std::size_t c = 0; c < std::size(copied_columns); ++c)
                EXPECT_EQ(rs.collect(copied_columns[c]), expected[c])
                    << QString::fromUtf16(copied_columns[c]).toStdString();
        }
        EXPECT_EQ(rewritten, std::size_t(rows_of_rice[t]));
    }

    // The material row itself takes the new storage place 二号库, which is not among copied_columns,
    // and the new shelf days and supplier id.
    const std::vector<jgshipin_info> rows = load(QStringLiteral("东北"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cunfangdi, QStringLiteral("二号库"));
    EXPECT_EQ(rows[0].baozhi_days, 30);
    EXPECT_EQ(rows[0].ghs_id, 42);
    // The change is logged under the new name with kind 修改 and the current user.
    EXPECT_EQ(log_rows(conn).back(),
              (log_row{QStringLiteral("修改物资:") + format_id(rice.shipin_id) +
                           QStringLiteral("东北大米"),
                       QStringLiteral("修改"), QStringLiteral("采购员")}));
}

// Each case edits one field. The columns listed give what every movement row must then hold for
// unit, supplier id and supplier name.
TEST_P(Materials, ChangeRewritesOnlyTheCopiesWhoseValueItChanges)
{
    // The movements hold unit 袋 and supplier 旧供货商 (id 9) of their own.
    const struct {
        const char* why;
        void (*edit)(jgshipin_info&);
        const char16_t* danwei;
        int ghs_id;
        const char16_t* gonghuoshang;
    } cases[] = {
        {"only the storage place: nothing is rewritten",
         [](jgshipin_info& m) { m.cunfangdi = QStringLiteral("二号库"); }, u"袋", 9, u"旧供货商"},
        {"the unit: only the unit",
         [](jgshipin_info& m) { m.danwei = QStringLiteral("箱"); }, u"箱", 9, u"旧供货商"},
        {"one supplier text: that copy alone",
         [](jgshipin_info& m) { m.ghs_lianxi = QStringLiteral("新电话"); }, u"袋", 9, u"旧供货商"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptying the material table and the movement tables makes each case start from exactly
        // one material with one movement per table.
        conn.execute(QStringLiteral("DELETE FROM shipin_info"));
        for (const char16_t* table : material_copy_tables)
            conn.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf16(table)));
        jgshipin_info rice = sample_material(QStringLiteral("大米"));
        ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
        for (const char16_t* table : material_copy_tables)
            add_movement(table, rice.shipin_id, QStringLiteral("大米"));
        // The edit is applied to rice in place, so rice is the new value, while stored_row still
        // reads the unedited stored row.
        c.edit(rice);
        ASSERT_EQ(doc.modify_shipin_info(&rice, stored_row(doc, rice)), result_ok);
        // Exactly one row per table must match the expected unit and supplier and still hold
        // storage place 旧库房.
        for (const char16_t* table : material_copy_tables)
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1 WHERE danwei=? AND ghs_id=? AND "
                                           "gonghuoshang=? AND cunfangdi='旧库房'")
                                .arg(QString::fromUtf16(table)),
                            {ado::variant(QString::fromUtf16(c.danwei)),
                             ado::variant(std::int32_t(c.ghs_id)),
                             ado::variant(QString::fromUtf16(c.gonghuoshang))}),
                      1u)
                << QString::fromUtf16(table).toStdString();
        // The material row itself must carry the edited unit, contact and storage place.
        ASSERT_EQ(load().size(), 1u);
        EXPECT_EQ(load()[0].danwei, rice.danwei);
        EXPECT_EQ(load()[0].ghs_lianxi, rice.ghs_lianxi);
        EXPECT_EQ(load()[0].cunfangdi, rice.cunfangdi);
    }
}

TEST_P(Materials, TextsLongerThanTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    // Two strings of 50 and 51 characters, one at each side of the 50-character limit most cases
    // test.
    const QString fifty(50, QChar(u'长')), fifty_one(51, QChar(u'长'));
    const struct {
        const char* why;
        std::function<QString()> write;
        const char16_t* refusal; // empty: written
    } cases[] = {
        {"a category name at its length", [&] { jgshipin_type t{fifty, {}}; return doc.add_shipin_type(&t); }, u""},
        {"a category name past it", [&] { jgshipin_type t{fifty_one, {}}; return doc.add_shipin_type(&t); },
         u"保存失败:物资类别的名称超过了50个字符."},
        {"a unit's remark names its own screen", [&] { jgjiliangdanwei u{QStringLiteral("箱"), fifty_one}; return doc.add_jiliangdanwei(&u); },
         u"保存失败:计量单位的备注超过了50个字符."},
        {"a specification's name", [&] { jgjiliangdanwei g{fifty_one, {}}; return doc.add_guige_info(&g); },
         u"保存失败:规格信息的名称超过了50个字符."},
        {"a user type's name", [&] { jguser_type t{fifty_one, 1}; return doc.add_user_type(&t); },
         u"保存失败:用户类别管理的类别名称超过了50个字符."},
        {"a user's type", [&] { jgUserInfo u{QStringLiteral("甲"), {}, 0, fifty_one}; return doc.add_user_info(&u); },
         u"保存失败:用户管理的用户类别超过了50个字符."},
        {"a user's digest", [&] { jgUserInfo u{QStringLiteral("甲"), QString(256, u'x'), 0, QStringLiteral("库管")}; return doc.add_user_info(&u); },
         u"保存失败:用户管理的密码超过了255个字符."},
        {"a material's producer on change", [&] { jgshipin_info m = rice; m.qiye_name = fifty_one; return doc.modify_shipin_info(&m, stored_row(doc, m)); },
         u"保存失败:物资基本信息的生产企业超过了50个字符."},
        {"a purchase's document number", [&] {
             jgshipin_caigou p;
             // Assigning through the base reference copies only rice's material fields into the
             // purchase.
             static_cast<jgshipin_info&>(p) = rice;
             p.danjuhao = fifty_one;
             return doc.add_shipin_caigou(&p, 1);
         }, u"保存失败:物资采购的单据号超过了50个字符."},
        {"a day's menu takes a thousand", [&] {
             jgmeiri_taizhang d;
             d.xiangmu = QStringLiteral("一食堂");
             d.riqi = ado::ole_date(2024, 3, 1);
             // 1001 characters, one past the 1000 this field allows.
             d.shipu = QString(1001, QChar(u'菜'));
             return doc.add_meiri_taizhang(&d);
         }, u"保存失败:每日台账的当日食谱超过了1000个字符."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The log size is taken before each write, so a refused write must leave it unchanged, and
        // no write may leave a transaction open.
        const std::size_t logged = log_rows(conn).size();
        const QString refusal = QString::fromUtf16(c.refusal);
        EXPECT_EQ(c.write(), refusal.isEmpty() ? result_ok : refusal);
        EXPECT_FALSE(conn.in_transaction());
        if (!refusal.isEmpty()) {
            EXPECT_EQ(log_rows(conn).size(), logged);
        }
    }
    // Only the 50-character category name was accepted, so the category table holds exactly one
    // row and the other tables hold none.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_type")), 1u);
    for (const char* table : {"jiliangdanwei", "guige_info", "user_type", "user_info"})
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table)), 0u) << table;
    // The rice row still holds its producer from sample_material, so the refused change wrote
    // nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name='五常米业'")), 1u);
    // The refused purchase left no row in the purchase, stock-in or daily-ledger tables.
    for (const char* table : {"shipin_caigou", "shipin_ruku", "meiri_taizhang"})
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table)), 0u) << table;
}

TEST_P(Materials, ChangeOfADeletedMaterialLeavesItsMovementsAlone)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    for (const char16_t* table : material_copy_tables)
        add_movement(table, rice.shipin_id, QStringLiteral("大米"));
    // The log size is taken after the delete, so the failing change below must add no entry.
    ASSERT_EQ(doc.delete_shipin_info(&rice), result_ok);
    const std::size_t logged = log_rows(conn).size();

    jgshipin_info changed = sample_material(QStringLiteral("新名"));
    changed.shipin_id = rice.shipin_id;
    // Changing an id whose row is gone returns this text instead of result_ok.
    EXPECT_EQ(doc.modify_shipin_info(&changed, stored_row(doc, changed)),
              QStringLiteral("要修改的记录不存在,可能已经被删除了"));
    EXPECT_FALSE(conn.in_transaction());
    // The movements still hold their old name and supplier, so nothing was rewritten for the
    // deleted material.
    for (const char16_t* table : material_copy_tables)
        EXPECT_EQ(
            count(QStringLiteral("SELECT * FROM %1 WHERE name='大米' AND gonghuoshang='旧供货商'")
                      .arg(QString::fromUtf16(table))),
            1u);
    EXPECT_EQ(log_rows(conn).size(), logged);
}

TEST_P(Materials, DeleteKeepsMovementsAndAMissingIdIsToldAndNotLogged)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    add_movement(u"shipin_caigou", rice.shipin_id, QStringLiteral("大米"));
    ASSERT_EQ(doc.delete_shipin_info(&rice), result_ok);
    // Deleting the material leaves its purchase row, with its id and name, in place.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE shipin_id=? AND name='大米'"),
                    {ado::variant(std::int32_t(rice.shipin_id))}),
              1u);
    jgshipin_info ghost = sample_material(QStringLiteral("无"));
    ghost.shipin_id = 999;
    // Id 999 was never added, so the delete returns text_delete_gone. The log holds only the add
    // and the delete of rice, two entries.
    EXPECT_EQ(doc.delete_shipin_info(&ghost), text_delete_gone);
    const std::vector<log_row> log = log_rows(conn);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].neirong,
              QStringLiteral("删除物资:") + format_id(rice.shipin_id) + QStringLiteral("大米"));
    EXPECT_EQ(log[1].fangshi, QStringLiteral("删除"));
}

// A server's texts cannot hold U+0000: a name holding it is refused on every book in the
// program's words, and a search for it answers as on the file, with no row.
TEST_P(Materials, NulIsRefusedAndFindsNothingOnEveryBook)
{
    jgshipin_info plain = sample_material(QStringLiteral("甲乙"));
    ASSERT_EQ(doc.add_shipin_info(&plain), result_ok);
    // 甲, U+0000 and 乙 in one name, beside a stored 甲乙 that it must not be taken for.
    const QString nul_name = QStringLiteral("甲") + QChar(0) + QStringLiteral("乙");
    jgshipin_info m = sample_material(nul_name);
    // The refusal names the field and the NUL. The material table then holds only 甲乙, and the log
    // holds only its add.
    EXPECT_EQ(doc.add_shipin_info(&m), QStringLiteral("保存失败:物资基本信息的名称含有空字符."));
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 1u);

    // Each of the three texts contains U+0000. Both a contains condition and a text condition must
    // succeed with no rows, even where 甲乙 would otherwise match.
    for (const QString& typed : {nul_name, QString(QChar(0)), QStringLiteral("甲") + QChar(0)}) {
        std::vector<jgshipin_info> rows;
        jgshipin_info_query q;
        q.name = conditions::contains(QStringLiteral("name"), typed);
        EXPECT_EQ(doc.load_shipin_info(q, rows), result_ok);
        EXPECT_TRUE(rows.empty());
        q.name = conditions::text(QStringLiteral("name"), typed, 1);
        EXPECT_EQ(doc.load_shipin_info(q, rows), result_ok);
        EXPECT_TRUE(rows.empty());
    }
}

TEST_P(Materials, TrickyNamesAreStoredAndFoundExactly)
{
    // Each name is added beside its decoy and must refuse a duplicate. Where like_distinct holds,
    // a search by the name must return that row alone.
    for (const tricky_name& t : tricky_names()) {
        SCOPED_TRACE(t.name.toStdString());
        jgshipin_info decoy = sample_material(t.decoy);
        jgshipin_info m = sample_material(t.name);
        ASSERT_EQ(doc.add_shipin_info(&decoy), result_ok);
        ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
        jgshipin_info twin = sample_material(t.name);
        EXPECT_EQ(doc.add_shipin_info(&twin),
                  QStringLiteral("增加失败:要添加的物资名称已经存在!."));
        if (t.like_distinct) {
            const std::vector<jgshipin_info> rows = load(t.name);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].name, t.name);
        }
        // Both rows are deleted at the end of each iteration, so every name starts from an empty
        // table, and none is left at the end.
        ASSERT_EQ(doc.delete_shipin_info(&m), result_ok);
        ASSERT_EQ(doc.delete_shipin_info(&decoy), result_ok);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 0u);
}
