#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <sqlite3.h>

#include <memory>
#include <string>

using namespace samples;

// Books written by earlier programs and other tools hold texts as they were stored: blanks at
// their ends, and bytes that are not whole UTF-8 (a 4-byte character cut after its third byte,
// which reads as three replacement characters). A change writes only what it gives a new value
// and the copies those feed; every other stored text keeps its bytes, down the chain too. A new
// row's copies of the row it comes from are no input of the user's: they are not checked, and
// they are written as the row they come from stores them.
class UntouchedTexts : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    // The stored bytes of one text cell, read through SQLite itself.
    std::string bytes(const char* table, const char* column, const char* key, int id) const
    {
        const auto db = raw();
        const std::string sql =
            std::string("SELECT ") + column + " FROM " + table + " WHERE " + key + "=?";
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_int(st, 1, id);
        std::string out = "<no row>";
        if (sqlite3_step(st) == SQLITE_ROW) {
            out = sqlite3_column_type(st, 0) == SQLITE_TEXT ? std::string() : std::string("<not text>");
            const auto* b = static_cast<const char*>(sqlite3_column_blob(st, 0));
            out += std::string(b ? b : "", std::size_t(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }

    // Stores bytes as a text, as another tool writes them.
    void put(const char* table, const char* column, const char* key, int id,
             const std::string& text) const
    {
        const auto db = raw();
        const std::string sql =
            std::string("UPDATE ") + table + " SET " + column + "=? WHERE " + key + "=?";
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, id);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db.get()), 1) << sql;
        sqlite3_finalize(st);
    }

    // A purchase, its lot and a stock-out of it.
    void make_chain()
    {
        p = purchase(QStringLiteral("大米"), 10);
        ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        lot = lot_of(p);
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        out = stock_out_of(stored_row(doc, lot), 2);
        ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
    }

    struct chain_row {
        const char* table;
        const char* key;
        std::int64_t id;
    };
    std::vector<chain_row> chain() const
    {
        return {{"shipin_caigou", "caigou_id", p.caigou_id},
                {"shipin_ruku", "ruku_id", lot.ruku_id},
                {"shipin_chuku", "chuku_id", out.chuku_id}};
    }

    jgshipin_caigou p;
    jgshipin_ruku lot;
    jgshipin_chuku out;

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> raw() const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(db_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db, 2000);
        return {db, &sqlite3_close};
    }
};
STOREROOM_FILE_DIALECTS(UntouchedTexts);

namespace {

// "一食堂" and an emoji cut after its third byte.
const std::string cut_project = "\xE4\xB8\x80\xE9\xA3\x9F\xE5\xA0\x82\xF0\x9F\x98";
const std::string padded_number = "D-001 ";
// Half a character as an earlier program stored it: the high surrogate of an apple.
const QString half_apple = QStringLiteral("一食堂") + QString::fromUtf16(u"\U0001F34E").left(1);

} // namespace

TEST_P(UntouchedTexts, APurchaseChangeKeepsTheUntouchedTextsDownTheChain)
{
    make_chain();
    for (const chain_row& r : chain()) {
        put(r.table, "xiangmu", r.key, r.id, cut_project);
        put(r.table, "danjuhao", r.key, r.id, padded_number);
    }
    const jgshipin_caigou opened = stored_row(doc, p);
    EXPECT_EQ(opened.xiangmu, QStringLiteral("一食堂\uFFFD\uFFFD\uFFFD"));
    jgshipin_caigou changed = opened;
    changed.caigou_user = QStringLiteral("孙八");
    ASSERT_EQ(doc.modify_shipin_caigou(&changed, opened), result_ok);

    for (const chain_row& r : chain()) {
        SCOPED_TRACE(r.table);
        EXPECT_EQ(bytes(r.table, "xiangmu", r.key, r.id), cut_project);
        EXPECT_EQ(bytes(r.table, "danjuhao", r.key, r.id), padded_number);
        EXPECT_EQ(bytes(r.table, "caigou_user", r.key, r.id), "孙八") << "the copy it feeds";
    }

    // A change of the lot's own columns, of the stock-out's and of the material's leaves them
    // too.
    const jgshipin_ruku lot_opened = stored_row(doc, lot);
    jgshipin_ruku lot_changed = lot_opened;
    lot_changed.ruku_user = QStringLiteral("周九");
    ASSERT_EQ(doc.modify_shipin_ruku(&lot_changed, lot_opened), result_ok);
    const jgshipin_chuku out_opened = stored_row(doc, out);
    jgshipin_chuku out_changed = out_opened;
    out_changed.chuku_num = 3;
    out_changed.ck_danhao = QStringLiteral("C-10");
    ASSERT_EQ(doc.modify_shipin_chuku(&out_changed, out_opened), result_ok);
    for (const chain_row& r : chain()) {
        SCOPED_TRACE(r.table);
        EXPECT_EQ(bytes(r.table, "xiangmu", r.key, r.id), cut_project);
        EXPECT_EQ(bytes(r.table, "danjuhao", r.key, r.id), padded_number);
    }
    EXPECT_EQ(bytes("shipin_ruku", "ruku_user", "ruku_id", lot.ruku_id), "周九");
    EXPECT_EQ(bytes("shipin_chuku", "ck_danhao", "chuku_id", out.chuku_id), "C-10");
}

TEST_P(UntouchedTexts, EveryRecordKindsChangeKeepsTheTextsItLeaves)
{
    make_chain();
    const std::string padded_name = "大米 ";

    jgshipin_info m;
    m.name = QStringLiteral("大米");
    m.danwei = QStringLiteral("公斤");
    m.qiye_name = QStringLiteral("北方粮油");
    ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
    put("shipin_info", "name", "shipin_id", m.shipin_id, padded_name);
    put("shipin_info", "danwei", "shipin_id", m.shipin_id, cut_project);
    std::vector<jgshipin_info> materials;
    ASSERT_EQ(doc.load_shipin_info({}, materials), result_ok);
    ASSERT_EQ(materials.size(), 1u);
    jgshipin_info m_changed = materials[0];
    m_changed.qiye_name = QStringLiteral("南方粮油");
    ASSERT_EQ(doc.modify_shipin_info(&m_changed, materials[0]), result_ok);
    EXPECT_EQ(bytes("shipin_info", "name", "shipin_id", m.shipin_id), padded_name);
    EXPECT_EQ(bytes("shipin_info", "danwei", "shipin_id", m.shipin_id), cut_project);
    EXPECT_EQ(bytes("shipin_info", "qiye_name", "shipin_id", m.shipin_id), "南方粮油");

    jggonghuoshang_info s{-1, QStringLiteral("东城供货"), {}, {}, {}, {}};
    ASSERT_EQ(doc.add_gonghuoshang_info(&s), result_ok);
    put("gonghuoshang_info", "name", "id", s.id, "东城供货 ");
    put("gonghuoshang_info", "zhizhao", "id", s.id, cut_project);
    const jggonghuoshang_info s_opened = stored_row(doc, s);
    jggonghuoshang_info s_changed = s_opened;
    s_changed.lianxi = QStringLiteral("电话 456");
    ASSERT_EQ(doc.modify_gonghuoshang_info(&s_changed, s_opened), result_ok);
    EXPECT_EQ(bytes("gonghuoshang_info", "name", "id", s.id), "东城供货 ");
    EXPECT_EQ(bytes("gonghuoshang_info", "zhizhao", "id", s.id), cut_project);

    jgchuku_xiangmu use{-1, QStringLiteral("午餐"), QStringLiteral("工作日")};
    ASSERT_EQ(doc.add_chuku_xiangmu(&use), result_ok);
    put("chuku_xiangmu", "beizhu", "id", use.id, cut_project);
    const jgchuku_xiangmu use_opened = stored_row(doc, use);
    jgchuku_xiangmu use_changed = use_opened;
    use_changed.name = QStringLiteral("午饭");
    ASSERT_EQ(doc.modify_chuku_xiangmu(&use_changed, use_opened), result_ok);
    EXPECT_EQ(bytes("chuku_xiangmu", "beizhu", "id", use.id), cut_project);

    jgmeiri_taizhang d;
    d.riqi = ado::ole_date(2024, 3, 5, 11, 0, 0);
    d.xiangmu = QStringLiteral("一食堂");
    d.shipu = QStringLiteral("米饭");
    ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
    conn.execute(QStringLiteral("UPDATE meiri_taizhang SET shipu=CAST(X'E7B1B3E9A5AD20F09F98' AS TEXT)"));
    std::vector<jgmeiri_taizhang> days;
    ASSERT_EQ(doc.load_meiri_taizhang({}, days), result_ok);
    ASSERT_EQ(days.size(), 1u);
    jgmeiri_taizhang d_changed = days[0];
    d_changed.beizhu = QStringLiteral("雨天");
    ASSERT_EQ(doc.modify_meiri_taizhang(&d_changed, days[0]), result_ok);
    ado::recordset day = conn.execute(
        QStringLiteral("SELECT hex(shipu) AS h, beizhu FROM meiri_taizhang"));
    EXPECT_EQ(day.collect(u"h").text_payload(), QStringLiteral("E7B1B3E9A5AD20F09F98"));
    EXPECT_EQ(day.collect(u"beizhu").text_payload(), QStringLiteral("雨天"));
}

// A supplier change writes in the rows that copy it only the copies it gives a new value: a
// name another tool stored with a cut sequence, and a copy it left NULL, stay as stored in the
// material and every movement row.
TEST_P(UntouchedTexts, ASupplierChangeWritesOnlyTheCopiesItChanges)
{
    make_chain();
    jgshipin_info m;
    m.name = QStringLiteral("大米");
    ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
    jggonghuoshang_info s{-1, QStringLiteral("东城供货"), QStringLiteral("李四 123"), {}, {}, {}};
    ASSERT_EQ(doc.add_gonghuoshang_info(&s), result_ok);
    const std::string cut_name = "东城\xF0\x9F\x98";
    put("gonghuoshang_info", "name", "id", s.id, cut_name);
    std::vector<chain_row> rows = chain();
    rows.push_back({"shipin_info", "shipin_id", m.shipin_id});
    for (const chain_row& r : rows) {
        conn.execute(QStringLiteral("UPDATE %1 SET ghs_id=?, ghs_xukezheng=NULL WHERE %2=?")
                         .arg(QString::fromLatin1(r.table), QString::fromLatin1(r.key)),
                     {ado::variant(std::int32_t(s.id)), ado::variant(std::int32_t(r.id))});
        put(r.table, "gonghuoshang", r.key, r.id, cut_name);
    }

    const char* const untouched[] = {"gonghuoshang", "ghs_xukezheng", "ghs_lianxi", "ghs_zhizhao"};
    const auto copies = [&] {
        std::vector<std::string> out;
        for (const chain_row& r : rows)
            for (const char* column : untouched)
                out.push_back(r.table + std::string(".") + column + "=" +
                              bytes(r.table, column, r.key, r.id));
        return out;
    };
    const std::vector<std::string> before = copies();
    EXPECT_EQ(bytes("shipin_chuku", "ghs_xukezheng", "chuku_id", out.chuku_id), "<not text>");

    const jggonghuoshang_info opened = stored_row(doc, s);
    jggonghuoshang_info changed = opened;
    changed.other_zheng = QStringLiteral("卫生证 9");
    ASSERT_EQ(doc.modify_gonghuoshang_info(&changed, opened), result_ok);
    EXPECT_EQ(bytes("gonghuoshang_info", "name", "id", s.id), cut_name);
    EXPECT_EQ(copies(), before);
    for (const chain_row& r : rows)
        EXPECT_EQ(bytes(r.table, "ghs_other_zheng", r.key, r.id), "卫生证 9") << r.table;
}

TEST_P(UntouchedTexts, ANewRowCopiesTheRowItComesFromAsStored)
{
    p = purchase(QStringLiteral("大米"), 10);
    ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    put("shipin_caigou", "xiangmu", "caigou_id", p.caigou_id, cut_project);
    put("shipin_caigou", "name", "caigou_id", p.caigou_id, "大米 ");
    lot = lot_of(stored_row(doc, p));
    lot.ruku_user = QStringLiteral(" 赵六 ");
    ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
    EXPECT_EQ(bytes("shipin_ruku", "xiangmu", "ruku_id", lot.ruku_id), cut_project);
    EXPECT_EQ(bytes("shipin_ruku", "name", "ruku_id", lot.ruku_id), "大米 ");
    EXPECT_EQ(bytes("shipin_ruku", "ruku_user", "ruku_id", lot.ruku_id), "赵六")
        << "the user's own text, as the reader reads it";

    out = stock_out_of(stored_row(doc, lot), 4);
    ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
    EXPECT_EQ(bytes("shipin_chuku", "xiangmu", "chuku_id", out.chuku_id), cut_project);
    EXPECT_EQ(bytes("shipin_chuku", "name", "chuku_id", out.chuku_id), "大米 ");
    EXPECT_EQ(bytes("shipin_chuku", "ruku_user", "chuku_id", out.chuku_id), "赵六");
    EXPECT_EQ(stored_row(doc, out).chuku_user, QStringLiteral("钱七"));
}

// A lot whose project an earlier program stored with half a character is issued, and a day of
// such a project is kept: the copies are as stored. What the user types or picks is checked.
TEST_P(UntouchedTexts, CopiedHalfCharactersAreIssuedAndCounted)
{
    make_chain();
    for (const chain_row& r : {chain()[0], chain()[1]})
        conn.execute(QStringLiteral("UPDATE %1 SET xiangmu=? WHERE %2=?")
                         .arg(QString::fromLatin1(r.table), QString::fromLatin1(r.key)),
                     {ado::variant(half_apple), ado::variant(std::int32_t(r.id))});
    const std::string half_bytes = "一食堂\xED\xA0\xBC";
    EXPECT_EQ(bytes("shipin_ruku", "xiangmu", "ruku_id", lot.ruku_id), half_bytes);

    jgshipin_chuku issue = stock_out_of(stored_row(doc, lot), 1);
    ASSERT_EQ(issue.xiangmu, half_apple);
    ASSERT_EQ(doc.add_shipin_chuku(&issue).toStdString(), "OK");
    EXPECT_EQ(bytes("shipin_chuku", "xiangmu", "chuku_id", issue.chuku_id), half_bytes);

    // What the user typed or picked is still checked; a copy the dialog shows read-only is the
    // lot's, whatever the record held.
    jgshipin_chuku typed = stock_out_of(stored_row(doc, lot), 1);
    typed.ck_danhao = half_apple;
    EXPECT_EQ(doc.add_shipin_chuku(&typed),
              QStringLiteral("保存失败:物资出库的出库单据号含有不完整的字符."));
    jgshipin_chuku other = stock_out_of(stored_row(doc, lot), 1);
    other.qiye_name = half_apple;
    ASSERT_EQ(doc.add_shipin_chuku(&other).toStdString(), "OK");
    EXPECT_EQ(stored_row(doc, other).qiye_name, stored_row(doc, lot).qiye_name);

    // A stock-in of a purchase whose project holds half a character.
    jgshipin_caigou second = purchase(QStringLiteral("面粉"), 3);
    ASSERT_EQ(doc.add_shipin_caigou(&second, 0), result_ok);
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET xiangmu=? WHERE caigou_id=?"),
                 {ado::variant(half_apple), ado::variant(std::int32_t(second.caigou_id))});
    jgshipin_ruku second_lot = lot_of(stored_row(doc, second));
    ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &second_lot, 1).toStdString(), "OK");
    EXPECT_EQ(bytes("shipin_ruku", "xiangmu", "ruku_id", second_lot.ruku_id), half_bytes);

    // The day of a project stored so.
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
                 {ado::variant(half_apple), ado::variant(std::int32_t(300)), ado::variant(6.5)});
    jgmeiri_taizhang d;
    d.riqi = ado::ole_date(2024, 3, 5, 11, 0, 0);
    d.xiangmu = half_apple;
    ASSERT_EQ(doc.add_meiri_taizhang(&d).toStdString(), "OK");
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE xiangmu=?"),
                    {ado::variant(half_apple)}),
              1u);
    jgmeiri_taizhang typed_day = d;
    typed_day.riqi = ado::ole_date(2024, 3, 6, 11, 0, 0);
    typed_day.shipu = half_apple;
    EXPECT_EQ(doc.add_meiri_taizhang(&typed_day),
              QStringLiteral("保存失败:每日台账的当日食谱含有不完整的字符."));
}
