#include "data/doc/field_names.h"
#include "data/doc/record_rows.h"
#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_type.h"
#include "data/records/record_tables.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace samples;

// Half a character (an unpaired surrogate, what a field cut at its limit leaves of an emoji or a
// CJK Extension B character) is never written: a save refuses it, naming the column, and the
// operation log writes the replacement character in its place.
class WholeCharacters : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    // "table.column" of every stored text holding the UTF-8 form of a surrogate (ED A0..BF),
    // which no other tool reads; read through SQLite itself, byte for byte.
    std::set<std::string> cells_with_half_characters() const
    {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(db_path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        std::set<std::string> out;
        for (const std::string& table : names(db.get(), "SELECT name FROM sqlite_master WHERE type='table'")) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db.get(), ("SELECT * FROM \"" + table + "\"").c_str(), -1, &st,
                                   nullptr) != SQLITE_OK)
                continue;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    if (sqlite3_column_type(st, i) != SQLITE_TEXT)
                        continue;
                    const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
                    const int n = sqlite3_column_bytes(st, i);
                    for (int k = 0; k + 1 < n; ++k)
                        if (b[k] == 0xED && b[k + 1] >= 0xA0)
                            out.insert(table + '.' + sqlite3_column_name(st, i));
                }
            sqlite3_finalize(st);
        }
        return out;
    }

private:
    static std::vector<std::string> names(sqlite3* db, const char* sql)
    {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
};
STOREROOM_BOTH_DIALECTS(WholeCharacters);

// Rows another program stored with half a character: only the file's texts hold one (a
// server's UTF-8 texts refuse it).
class WholeCharactersAsStored : public WholeCharacters {};
STOREROOM_FILE_DIALECTS(WholeCharactersAsStored);

namespace {

const QString apple = QString::fromUtf16(u"\U0001F34E");
const QChar first_half_of_apple = apple[0];

// A text ending in half a character.
const QString cut_text = QStringLiteral("甲") + first_half_of_apple;

QString refusal(QStringView table, QStringView column)
{
    return QStringLiteral("保存失败:%1含有不完整的字符.").arg(field_name(table, column));
}

// The texts no save writes, each with its refusal: half a character, and U+0000, which a
// server cannot hold (refused on the file too, so a book can move to a server).
struct unsaved_text {
    const char* why;
    QString text;
    QString (*refused)(QStringView table, QStringView column);
};

QString nul_refusal(QStringView table, QStringView column)
{
    return QStringLiteral("保存失败:%1含有空字符.").arg(field_name(table, column));
}

const unsaved_text unsaved_texts[] = {
    {"half a character", cut_text, refusal},
    {"U+0000", QStringLiteral("甲") + QChar(0) + QStringLiteral("乙"), nul_refusal},
};

// Every text column of R's column table, holding each unsaved text, is refused by the add and by
// a change of the stored row, with the column named.
// An add takes the columns of `copied` from the row it copies, whatever the record holds: they
// are checked by the change alone.
template <class R>
void expect_every_text_column_refused(const R& good, const std::function<QString(R&)>& add,
                                      const std::function<QString(R&, const R&)>& modify,
                                      const R& stored, column_parts copied = 0,
                                      QStringView typed_copy = {})
{
    const QStringView table = record_table<R>::table;
    int texts = 0;
    for (const record_column<R>& c : record_table<R>::columns) {
        if (!c.is_text())
            continue;
        ++texts;
        const QString column = QString::fromUtf16(c.name);
        SCOPED_TRACE((table.toString() + u'.' + column).toStdString());
        for (const unsaved_text& u : unsaved_texts) {
            SCOPED_TRACE(u.why);
            if (!(c.part & copied) || QStringView(c.name) == typed_copy) {
                R added = good;
                added.*c.text = u.text;
                EXPECT_EQ(add(added).toStdString(), u.refused(table, column).toStdString()) << "add";
            }
            R changed = stored;
            changed.*c.text = u.text;
            EXPECT_EQ(modify(changed, stored).toStdString(), u.refused(table, column).toStdString())
                << "change";
        }
    }
    EXPECT_GT(texts, 0);
}

} // namespace

TEST_P(WholeCharacters, TextsCutAtTheirFieldsLimitAreRefusedNotStoredHalf)
{
    // What the fields made of "长" and 25 apples pasted into a material's name, and of 49 "Y"
    // and an apple typed into a supplier's: 50 units, the last one half an apple.
    jgshipin_info pasted;
    pasted.name = (QStringLiteral("长") + apple.repeated(25)).left(50);
    EXPECT_EQ(doc.add_shipin_info(&pasted), refusal(u"shipin_info", u"name"));
    jggonghuoshang_info typed{-1, (QString(49, u'Y') + apple).left(50), {}, {}, {}, {}};
    EXPECT_EQ(doc.add_gonghuoshang_info(&typed), refusal(u"gonghuoshang_info", u"name"));
    EXPECT_FALSE(conn.in_transaction());

    // The whole characters are stored as typed.
    jgshipin_info whole;
    whole.name = QStringLiteral("长") + apple.repeated(24);
    ASSERT_EQ(doc.add_shipin_info(&whole), result_ok);
    EXPECT_EQ(stored_row(doc, whole).name, whole.name);

    EXPECT_EQ(cells_with_half_characters(), std::set<std::string>{});
    EXPECT_EQ(log_rows(conn).size(), 1u);
}

TEST_P(WholeCharacters, EveryRecordKindRefusesHalfACharacterAndNulInEachTextColumn)
{
    {
        SCOPED_TRACE("material");
        jgshipin_info m;
        m.name = QStringLiteral("大米");
        ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
        expect_every_text_column_refused<jgshipin_info>(
            m, [this](auto& r) { return doc.add_shipin_info(&r); },
            [this](auto& r, const auto& o) { return doc.modify_shipin_info(&r, o); },
            stored_row(doc, m));
    }
    jgshipin_caigou p = purchase(QStringLiteral("大米"), 10);
    ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    {
        SCOPED_TRACE("purchase");
        expect_every_text_column_refused<jgshipin_caigou>(
            purchase(QStringLiteral("大米"), 10),
            [this](auto& r) { return doc.add_shipin_caigou(&r, 0); },
            [this](auto& r, const auto& o) { return doc.modify_shipin_caigou(&r, o); },
            stored_row(doc, p));
    }
    jgshipin_ruku lot = lot_of(p);
    ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
    {
        SCOPED_TRACE("lot");
        jgshipin_caigou other = purchase(QStringLiteral("面粉"), 4);
        ASSERT_EQ(doc.add_shipin_caigou(&other, 0), result_ok);
        expect_every_text_column_refused<jgshipin_ruku>(
            lot_of(other), [this](auto& r) { return ClarquentDoc::add_shipin_ruku(&doc, &r, 1); },
            [this](auto& r, const auto& o) { return doc.modify_shipin_ruku(&r, o); },
            stored_row(doc, lot), movement_part::purchase_in_lot);
    }
    {
        SCOPED_TRACE("stock-out");
        jgshipin_chuku out = stock_out_of(stored_row(doc, lot), 2);
        ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
        const jgshipin_chuku shown = stock_out_of(stored_row(doc, lot), 1);
        expect_every_text_column_refused<jgshipin_chuku>(
            shown, [this, shown](auto& r) { return doc.add_shipin_chuku(&r, shown); },
            [this](auto& r, const auto& o) { return doc.modify_shipin_chuku(&r, o); },
            stored_row(doc, out), movement_part::lot_in_stock_out, u"danwei");
    }
    {
        SCOPED_TRACE("supplier");
        jggonghuoshang_info s{-1, QStringLiteral("东城供货"), {}, {}, {}, {}};
        ASSERT_EQ(doc.add_gonghuoshang_info(&s), result_ok);
        expect_every_text_column_refused<jggonghuoshang_info>(
            {-1, QStringLiteral("西城供货"), {}, {}, {}, {}},
            [this](auto& r) { return doc.add_gonghuoshang_info(&r); },
            [this](auto& r, const auto& o) { return doc.modify_gonghuoshang_info(&r, o); },
            stored_row(doc, s));
    }
    {
        SCOPED_TRACE("project");
        jgxiangmu_info x{QStringLiteral("一食堂"), 100, 5};
        ASSERT_EQ(doc.add_xiangmu_info(&x), result_ok);
        expect_every_text_column_refused<jgxiangmu_info>(
            {QStringLiteral("二食堂"), 100, 5}, [this](auto& r) { return doc.add_xiangmu_info(&r); },
            [this](auto& r, const auto& o) { return doc.modify_xiangmu_info(&r, o); },
            stored_row(doc, x));
    }
    {
        SCOPED_TRACE("stock-out project");
        jgchuku_xiangmu use{-1, QStringLiteral("午餐"), {}};
        ASSERT_EQ(doc.add_chuku_xiangmu(&use), result_ok);
        expect_every_text_column_refused<jgchuku_xiangmu>(
            {-1, QStringLiteral("晚餐"), {}}, [this](auto& r) { return doc.add_chuku_xiangmu(&r); },
            [this](auto& r, const auto& o) { return doc.modify_chuku_xiangmu(&r, o); },
            stored_row(doc, use));
    }
    {
        SCOPED_TRACE("day");
        jgmeiri_taizhang d;
        d.riqi = ado::ole_date(2025, 6, 29, 11, 0, 0);
        d.xiangmu = QStringLiteral("一食堂");
        ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
        jgmeiri_taizhang next = d;
        next.riqi = ado::ole_date(2025, 6, 30, 11, 0, 0);
        std::vector<jgmeiri_taizhang> days;
        ASSERT_EQ(doc.load_meiri_taizhang({}, days), result_ok);
        ASSERT_EQ(days.size(), 1u);
        expect_every_text_column_refused<jgmeiri_taizhang>(
            next, [this](auto& r) { return doc.add_meiri_taizhang(&r); },
            [this](auto& r, const auto& o) { return doc.modify_meiri_taizhang(&r, o); }, days[0]);
    }
    EXPECT_EQ(cells_with_half_characters(), std::set<std::string>{});
}

TEST_P(WholeCharacters, UsersTypesAndNameTablesRefuseHalfACharacterAndNul)
{
    jguser_type admins{QStringLiteral("管理员"), 0xFFFFFFFFu};
    ASSERT_EQ(doc.add_user_type(&admins), result_ok);
    jgUserInfo admin{QStringLiteral("admin"), QStringLiteral("x"), 0, admins.name};
    ASSERT_EQ(doc.add_user_info(&admin), result_ok);
    const jgUserInfo stored_admin = stored_row(doc, admin);
    const struct {
        const char* why;
        std::function<QString(const QString&)> write;
        const char16_t* table;
        const char16_t* column;
    } cases[] = {
        {"a user type's name", [&](const QString& bad) { jguser_type t{bad, 2}; return doc.add_user_type(&t); },
         u"user_type", u"name"},
        {"a user's name", [&](const QString& bad) { jgUserInfo u{bad, QStringLiteral("x"), 0, admins.name}; return doc.add_user_info(&u); },
         u"user_info", u"name"},
        {"a user's type", [&](const QString& bad) { jgUserInfo u{QStringLiteral("lisi"), QStringLiteral("x"), 0, bad}; return doc.add_user_info(&u); },
         u"user_info", u"leibie"},
        {"a user's type on change", [&](const QString& bad) { jgUserInfo u = stored_admin; u.leibie = bad; return doc.modify_user_info(&u, stored_admin, 0, 1); },
         u"user_info", u"leibie"},
        {"a category", [&](const QString& bad) { jgshipin_type t{bad, {}}; return doc.add_shipin_type(&t); },
         u"shipin_type", u"name"},
        {"a category's note", [&](const QString& bad) { jgshipin_type t{QStringLiteral("蔬菜"), bad}; return doc.add_shipin_type(&t); },
         u"shipin_type", u"beizhu"},
        {"a unit", [&](const QString& bad) { jgjiliangdanwei t{bad, {}}; return doc.add_jiliangdanwei(&t); },
         u"jiliangdanwei", u"name"},
        {"a unit's note", [&](const QString& bad) { jgjiliangdanwei t{QStringLiteral("盒"), bad}; return doc.add_jiliangdanwei(&t); },
         u"jiliangdanwei", u"beizhu"},
        {"a 规格", [&](const QString& bad) { jgjiliangdanwei t{bad, {}}; return doc.add_guige_info(&t); },
         u"guige_info", u"name"},
        {"a 规格's note", [&](const QString& bad) { jgjiliangdanwei t{QStringLiteral("2kg"), bad}; return doc.add_guige_info(&t); },
         u"guige_info", u"beizhu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const unsaved_text& u : unsaved_texts) {
            SCOPED_TRACE(u.why);
            EXPECT_EQ(c.write(u.text), u.refused(c.table, c.column));
            EXPECT_FALSE(conn.in_transaction());
        }
    }
    EXPECT_EQ(cells_with_half_characters(), std::set<std::string>{});
}

// The log quotes names as stored, and a row an earlier program stored with half a character is
// still read, changed and deleted; the entry then holds the replacement character instead.
TEST_P(WholeCharactersAsStored, TheOperationLogWritesTheReplacementCharacterForHalfOfOne)
{
    conn.execute(QStringLiteral("INSERT INTO shipin_info(name,danwei) VALUES(?,?)"),
                 {ado::variant(cut_text), ado::variant(QStringLiteral("斤"))});
    std::vector<jgshipin_info> materials;
    ASSERT_EQ(doc.load_shipin_info({}, materials), result_ok);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0].name, cut_text) << "read as stored";
    ASSERT_EQ(doc.delete_shipin_info(&materials[0]), result_ok);

    current_user.name = cut_text;
    jgcaozuo_jilu entry;
    entry.neirong = QStringLiteral("增加物资:") + cut_text;
    entry.fangshi = cut_text;
    entry.caozuo_user = cut_text;
    entry.beizhu = QString(first_half_of_apple) + QStringLiteral("乙") + apple[1];
    ASSERT_EQ(ClarquentDoc::write_caozuo_jilu(&doc, &entry, 1), result_ok);

    const QString replaced = QStringLiteral("甲\uFFFD");
    const std::vector<log_row> log = log_rows(conn);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].neirong, QStringLiteral("删除物资:0000000001") + replaced);
    EXPECT_EQ(log[1], (log_row{QStringLiteral("增加物资:") + replaced, replaced, replaced}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE beizhu=?"),
                    {ado::variant(QStringLiteral("\uFFFD乙\uFFFD"))}),
              1u);
    EXPECT_EQ(cells_with_half_characters(), std::set<std::string>{});
}

// Books written before fields kept whole characters hold names cut in half at their limit. A
// change that leaves such a text as it is gives it no new value: the row takes changes of its
// other columns, where no screen can mend the text itself (a project's name, a purchase's
// project), and the text stays as stored, byte for byte, so the rows naming it still match.
TEST_P(WholeCharactersAsStored, RowsStoredWithHalfACharacterStillTakeChangesOfTheirOtherColumns)
{
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
                 {ado::variant(cut_text), ado::variant(std::int32_t(300)), ado::variant(6.5)});
    const jgxiangmu_info project = stored_row(doc, jgxiangmu_info{cut_text, 0, 0});
    ASSERT_EQ(project.name, cut_text);
    jgxiangmu_info more_diners = project;
    more_diners.xuesheng_num = 320;
    EXPECT_EQ(doc.modify_xiangmu_info(&more_diners, project).toStdString(), "OK")
        << "a project's head count";
    EXPECT_EQ(stored_row(doc, project).xuesheng_num, 320);

    jgshipin_caigou p = purchase(QStringLiteral("大米"), 10);
    ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET xiangmu=? WHERE caigou_id=?"),
                 {ado::variant(cut_text), ado::variant(std::int32_t(p.caigou_id))});
    const jgshipin_caigou opened = stored_row(doc, p);
    ASSERT_EQ(opened.xiangmu, cut_text);
    jgshipin_caigou dearer = opened;
    dearer.price = 5.25;
    EXPECT_EQ(doc.modify_shipin_caigou(&dearer, opened).toStdString(), "OK")
        << "a purchase's price";
    EXPECT_EQ(stored_row(doc, p).price, 5.25);

    conn.execute(QStringLiteral("INSERT INTO user_info(name,mima,leibie) VALUES(?,?,?)"),
                 {ado::variant(cut_text), ado::variant(QStringLiteral("x")),
                  ado::variant(QStringLiteral("库工"))});
    const jgUserInfo user = stored_row(doc, jgUserInfo{cut_text, {}, 0, {}});
    jgUserInfo new_password = user;
    new_password.mima = QStringLiteral("y");
    EXPECT_EQ(doc.modify_user_info(&new_password, user, 1, 0).toStdString(), "OK")
        << "a user's password";

    // A new row does give the text a value: still refused.
    jgshipin_caigou another = purchase(QStringLiteral("面粉"), 2);
    another.xiangmu = cut_text;
    EXPECT_EQ(doc.add_shipin_caigou(&another, 0), refusal(u"shipin_caigou", u"xiangmu"));

    EXPECT_EQ(cells_with_half_characters(),
              (std::set<std::string>{"shipin_caigou.xiangmu", "user_info.name",
                                     "xiangmu_info.name"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE xiangmu=?"),
                    {ado::variant(cut_text)}),
              1u);
}
