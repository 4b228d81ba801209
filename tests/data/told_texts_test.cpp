#include "data/doc/field_names.h"
#include "data/doc/result_text.h"
#include "data/query/filters.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"
#include "data/records/record_tables.h"
#include "data/settings/app_globals.h"
#include "platform/ado/recordset.h"

#include "family_support.h"
#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <QRegularExpression>

#include <functional>
#include <limits>

// What the program tells the user speaks his language and names what he sees: the system's part
// of a database error, the refusals of texts, the add into a table without keys left. And a
// search finds the same rows on the file as on the server.
namespace {

using namespace samples;

class ToldTexts : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    // A table's key counter at the end of the range, as a book that gave its last key has it: a
    // row with the last key, which the program then deletes (the counter stays).
    void last_key_taken(const QString& table, const QString& key)
    {
        const std::int64_t last = std::numeric_limits<std::int64_t>::max();
        conn.execute(QStringLiteral("INSERT INTO %1(%2,name) VALUES(?,'末')").arg(table, key),
                     {ado::variant(last)});
        if (on_server())
            conn.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1','%2'), ?)").arg(table, key),
                         {ado::variant(last)});
    }

    std::vector<jgshipin_info> materials(jgshipin_info_query q)
    {
        std::vector<jgshipin_info> rows;
        EXPECT_EQ(doc.load_shipin_info(q, rows), result_ok);
        return rows;
    }
};
STOREROOM_BOTH_DIALECTS(ToldTexts);

bool names_no_table_or_column(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_]"));
    return !identifier.match(text).hasMatch();
}

} // namespace

// The system message between the description and the help file, in the frame's order and
// separators, on either book: a failed command's code is an OLE DB one, which the system has no
// text for.
TEST_P(ToldTexts, ADatabaseErrorGivesTheSystemsMessageForItsCode)
{
    conn.execute(QStringLiteral("DROP TABLE xiangmu_info"));
    std::vector<jgxiangmu_info> rows;
    const QString result = doc.load_xiangmu_info({}, rows);
    EXPECT_TRUE(result.startsWith(QStringLiteral("ADO访问出错:") + QString::fromUtf16(on_server() ? u"ODBC " : u"SQLite ")))
        << result.toStdString();
    EXPECT_TRUE(result.endsWith(QStringLiteral("\nIDispatch error #3092\r\n"))) << result.toStdString();
}

// A text no save writes is refused naming the screen and its field, never a table or column.
TEST_P(ToldTexts, ARefusedTextNamesTheScreenAndItsField)
{
    const QString nul = QStringLiteral("甲") + QChar(0) + QStringLiteral("乙");
    const QString half = QStringLiteral("甲") + QString::fromUtf16(u"\U0001F34E").left(1);
    const QString too_long(51, QChar(u'长'));
    const struct {
        const char* why;
        std::function<QString()> write;
        const char16_t* told;
    } cases[] = {
        {"a category's name", [&] { jgshipin_type t{nul, {}}; return doc.add_shipin_type(&t); },
         u"保存失败:物资类别的名称含有空字符."},
        {"a project's name", [&] { jgxiangmu_info p{too_long, 1, 1.0}; return doc.add_xiangmu_info(&p); },
         u"保存失败:项目信息的名称超过了50个字符."},
        {"a supplier's contact", [&] {
             jggonghuoshang_info s{-1, QStringLiteral("丰收"), half, {}, {}, {}};
             return doc.add_gonghuoshang_info(&s);
         }, u"保存失败:供货商基本信息的供货商联系方式含有不完整的字符."},
        {"a stock-out project's name", [&] {
             jgchuku_xiangmu c;
             c.name = nul;
             return doc.add_chuku_xiangmu(&c);
         }, u"保存失败:出库项目信息的名称含有空字符."},
        {"a material's producer", [&] {
             jgshipin_info m;
             m.name = QStringLiteral("大米");
             m.qiye_name = too_long;
             return doc.add_shipin_info(&m);
         }, u"保存失败:物资基本信息的生产企业超过了50个字符."},
        {"a purchase's batch", [&] {
             jgshipin_caigou p = purchase(QStringLiteral("大米"), 2);
             p.shengchan_pihao = nul;
             return doc.add_shipin_caigou(&p, 0);
         }, u"保存失败:物资采购的生产批号含有空字符."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString told = c.write();
        EXPECT_EQ(told, QString::fromUtf16(c.told));
        EXPECT_TRUE(names_no_table_or_column(told)) << told.toStdString();
        EXPECT_FALSE(conn.in_transaction());
    }
    EXPECT_EQ(log_rows(conn).size(), 0u);
}

// A table whose key counter is at the end of the range takes no add, also once the row with the
// last key is deleted: the add says so naming its screen, and nothing is stored or logged.
TEST_P(ToldTexts, AnAddIntoATableWithoutKeysLeftNamesItsScreen)
{
    const struct {
        const char* why;
        QString table, key;
        std::function<QString()> remove_last; // the program's delete of the row with the last key
        std::function<QString()> add;
        const char16_t* told;
    } cases[] = {
        {"a project", QStringLiteral("xiangmu_info"), QStringLiteral("id"),
         [&] { return doc.delete_xiangmu_info(stored_row(doc, jgxiangmu_info{QStringLiteral("末"), 0, 0})); },
         [&] { jgxiangmu_info p{QStringLiteral("新"), 1, 1.0}; return doc.add_xiangmu_info(&p); },
         u"增加失败:项目信息的编号已经用到最大值,不能再增加新的记录。"},
        {"a category", QStringLiteral("shipin_type"), QStringLiteral("id"),
         [&] {
             std::vector<jgshipin_type> rows;
             EXPECT_EQ(doc.load_shipin_type({}, rows), result_ok);
             return rows.size() == 1 ? doc.delete_shipin_type(rows[0]) : QStringLiteral("not listed");
         },
         [&] { jgshipin_type t{QStringLiteral("新"), {}}; return doc.add_shipin_type(&t); },
         u"增加失败:物资类别的编号已经用到最大值,不能再增加新的记录。"},
        {"a material", QStringLiteral("shipin_info"), QStringLiteral("shipin_id"),
         [&] {
             jgshipin_info_query q;
             q.name = conditions::contains(QStringLiteral("name"), QStringLiteral("末"));
             std::vector<jgshipin_info> rows = materials(q);
             return rows.size() == 1 ? doc.delete_shipin_info(&rows[0]) : QStringLiteral("not listed");
         },
         [&] {
             jgshipin_info m;
             m.name = QStringLiteral("新");
             return doc.add_shipin_info(&m);
         },
         u"增加失败:物资基本信息的编号已经用到最大值,不能再增加新的记录。"},
        {"a purchase taken into stock at once", QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"),
         [&] {
             conn.execute(QStringLiteral("DELETE FROM shipin_ruku"));
             return result_ok;
         },
         [&] {
             jgshipin_caigou p = purchase(QStringLiteral("新"), 2);
             return doc.add_shipin_caigou(&p, 1);
         },
         u"增加失败:物资入库的编号已经用到最大值,不能再增加新的记录。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        last_key_taken(c.table, c.key);
        ASSERT_EQ(c.remove_last(), result_ok);
        const std::size_t logged = log_rows(conn).size();
        const QString rows = QStringLiteral("SELECT * FROM ") + c.table;
        const std::size_t stored = count(rows);
        const std::size_t purchases = count(QStringLiteral("SELECT * FROM shipin_caigou"));

        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(c.add(), QString::fromUtf16(c.told));
            EXPECT_FALSE(conn.in_transaction());
        }
        EXPECT_EQ(count(rows), stored);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), purchases);
        EXPECT_EQ(log_rows(conn).size(), logged);
    }
}

// 包含 folds every letter the same way on both books and in every text column, names or not:
// small letters typed find capitals, full-width and accented ones too; a letter of another width
// or without its accent is another letter.
TEST_P(ToldTexts, ContainsFindsCapitalsOfEveryLetterOnBothBooks)
{
    // Each made by a producer of its name.
    for (const char16_t* name : {u"ＡＤ食品", u"Éclair食品", u"Ωmega饮料", u"ad钙奶"}) {
        jgshipin_info m;
        m.name = QString::fromUtf16(name);
        m.qiye_name = m.name + QStringLiteral("厂");
        ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
    }
    const struct {
        const char16_t* typed;
        std::vector<const char16_t*> found; // names
    } cases[] = {
        {u"ａｄ", {u"ＡＤ食品"}},
        {u"Ａｄ食", {u"ＡＤ食品"}},
        {u"éclair", {u"Éclair食品"}},
        {u"ÉCLAIR", {u"Éclair食品"}},
        {u"eclair", {}},
        {u"ωmega", {u"Ωmega饮料"}},
        {u"AD", {u"ad钙奶"}},
    };
    const auto names_of = [](const std::vector<jgshipin_info>& rows) {
        std::vector<QString> out;
        for (const jgshipin_info& r : rows)
            out.push_back(r.name);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        std::vector<QString> expected;
        for (const char16_t* n : c.found)
            expected.push_back(QString::fromUtf16(n));
        std::sort(expected.begin(), expected.end());

        jgshipin_info_query by_name;
        by_name.name = conditions::contains(QStringLiteral("name"), typed);
        EXPECT_EQ(names_of(materials(by_name)), expected) << "name";
        jgshipin_info_query by_maker;
        by_maker.qiye_name = conditions::contains(QStringLiteral("qiye_name"), typed);
        EXPECT_EQ(names_of(materials(by_maker)), expected) << "producer";
    }
    // Capitals typed find small letters too.
    jgshipin_info_query capitals;
    capitals.qiye_name = conditions::contains(QStringLiteral("qiye_name"), QStringLiteral("ΩMEGA饮料厂"));
    EXPECT_EQ(names_of(materials(capitals)), std::vector<QString>{QStringLiteral("Ωmega饮料")});
}

// Every text column a save checks is named by its screen and a caption of its own.
TEST(FieldNames, EveryCheckedTextColumnHasACaption)
{
    const auto all_captioned = [](auto record) {
        using R = decltype(record);
        const QStringView table = record_table<R>::table;
        for (const record_column<R>& c : record_table<R>::columns)
            if (c.is_text()) {
                const QString named = field_name(table, QStringView(c.name));
                EXPECT_TRUE(names_no_table_or_column(named)) << named.toStdString();
                EXPECT_TRUE(named.startsWith(screen_name(table) + u'的')) << named.toStdString();
            }
    };
    all_captioned(jgshipin_info{});
    all_captioned(jgshipin_caigou{});
    all_captioned(jgshipin_ruku{});
    all_captioned(jgshipin_chuku{});
    all_captioned(jggonghuoshang_info{});
    all_captioned(jgxiangmu_info{});
    all_captioned(jgchuku_xiangmu{});
    all_captioned(jgmeiri_taizhang{});
    all_captioned(jguser_type{});
    all_captioned(jgUserInfo{});
    for (const char16_t* table : {u"shipin_type", u"jiliangdanwei", u"guige_info"})
        for (const char16_t* column : {u"name", u"beizhu"})
            EXPECT_TRUE(names_no_table_or_column(field_name(table, column)));
    EXPECT_EQ(field_name(u"user_info", u"mima"), QStringLiteral("用户管理的密码"));
    EXPECT_EQ(field_name(u"shipin_type", u"name"), QStringLiteral("物资类别的名称"));
    EXPECT_EQ(field_name(u"shipin_chuku", u"ck_danhao"), QStringLiteral("物资出库的出库单据号"));
}
