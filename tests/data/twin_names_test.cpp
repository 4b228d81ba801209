/*
 * Tests that rows whose names differ only by blanks at their ends are listed under one trimmed
 * name, while a change or delete lands on the exact row picked, and adding any blank-padded
 * spelling of a held name is refused. The fixture seeds twin rows with raw SQL and reads them back
 * through the document's load calls. It then uses picked to turn one stored spelling into the
 * listed record that carries that row's key, so each test can aim at a single twin. Exact-match
 * SQL queries through named, count and stored_leibie show which row a call reached. The three name
 * tables share one record type, so name_families lets one loop cover them through member pointers.
 */
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "support/doc_fixture.h"

#include <algorithm>

// Books written by earlier programs hold names as they were typed, and can hold one name twice
// but for blanks at its ends; every list shows both rows under the trimmed name. A change or a
// delete reaches the row picked from the list, and wherever a name is matched the two are one.
class TwinNames : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        // Each test acts as this user; the last test switches the user to check deleting oneself.
        current_user.name = QStringLiteral("保管员");
    }

    // Seeds rows by raw SQL, outside the document's checks, so twins that the add calls would
    // refuse can still be stored.
    void insert(const QString& sql, std::vector<ado::variant> values) { conn.execute(sql, values); }

    std::size_t named(const QString& table, const QString& name)
    {
        // The SQL compares names exactly, so "干果" and "干果 " are counted apart; this is how the
        // tests see which twin a call reached.
        return count(QStringLiteral("SELECT * FROM %1 WHERE name=?").arg(table), {ado::variant(name)});
    }

    QString stored_leibie(const QString& user)
    {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT leibie FROM user_info WHERE name=?"),
                                         {ado::variant(user)});
        return rs.eof() ? QStringLiteral("<none>") : rs.collect(u"leibie").text_payload();
    }

    // The listed row that is stored under `stored`: the one whose key is that row's (the rowid
    // on the file database, the id on the server).
    template <typename Record>
    Record picked(const std::vector<Record>& rows, const QString& table, const QString& stored)
    {
        // Listed rows carry trimmed names, so twins can't be told apart there; the stored spelling
        // is looked up in SQL instead, and its key is matched against each listed id.
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT %1 AS k FROM %2 WHERE name=?")
                .arg(on_server() ? QStringLiteral("id") : QStringLiteral("rowid"), table),
            {ado::variant(stored)});
        const int key = rs.eof() ? -2 : int(rs.collect(u"k").int_payload());
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const Record& r) { return r.id == key; });
        // A miss is recorded as a failure, but the test goes on with a default-built record.
        EXPECT_NE(it, rows.end()) << "no row stored as \"" << stored.toStdString() << '"';
        return it == rows.end() ? Record{} : *it;
    }

    std::vector<jguser_type> user_types()
    {
        std::vector<jguser_type> types;
        // A failed load is recorded, and the list is returned anyway, so picked then reports the
        // missing row.
        EXPECT_EQ(doc.load_user_type(types), result_ok);
        return types;
    }
};
STOREROOM_BOTH_DIALECTS(TwinNames);

namespace {

// One name table: its SQL name, the document's load, add and delete calls for it, and two
// spellings of one name.
struct name_family {
    const char16_t* table;
    // All three tables use the jgshipin_type record, which is why one set of member-pointer types
    // fits each of them.
    QString (ClarquentDoc::*load)(const jgname_query&, std::vector<jgshipin_type>&);
    QString (ClarquentDoc::*add)(jgshipin_type*);
    QString (ClarquentDoc::*remove)(const jgshipin_type&);
    const char16_t* plain;
    const char16_t* padded;
};

// Each padded spelling trims to the plain one; the guige_info pair has a leading space and a
// trailing U+3000, so trimming must reach past ASCII blanks.
const name_family name_families[] = {
    {u"shipin_type", &ClarquentDoc::load_shipin_type, &ClarquentDoc::add_shipin_type,
     &ClarquentDoc::delete_shipin_type, u"干果", u"干果 "},
    {u"jiliangdanwei", &ClarquentDoc::load_jiliangdanwei, &ClarquentDoc::add_jiliangdanwei,
     &ClarquentDoc::delete_jiliangdanwei, u"盒子", u"盒子 "},
    {u"guige_info", &ClarquentDoc::load_guige_info, &ClarquentDoc::add_guige_info,
     &ClarquentDoc::delete_guige_info, u"2kg", u" 2kg\u3000"},
};

// The refusal these tables' add calls return for a held name; xiangmu_info and user_type return it
// too.
const QString text_name_exists = QStringLiteral("增加失败:要添加的类别名称已经存在!.");

} // namespace

TEST_P(TwinNames, ADeleteOfANameTableTakesThePickedRowAndATwinIsNoNewName)
{
    for (const name_family& f : name_families) {
        const QString table = QString::fromUtf16(f.table);
        const QString plain = QString::fromUtf16(f.plain);
        const QString padded = QString::fromUtf16(f.padded);
        SCOPED_TRACE(table.toStdString());
        const QString sql = QStringLiteral("INSERT INTO %1 (name, beizhu) VALUES (?, '')").arg(table);
        insert(sql, {ado::variant(plain)});
        insert(sql, {ado::variant(padded)});
        std::vector<jgshipin_type> rows;
        ASSERT_EQ((doc.*f.load)({}, rows), result_ok);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, rows[1].name) << "both listed trimmed";

        // Deleting the record picked for the padded row removes only that row; the plain twin,
        // listed under the same name, survives.
        ASSERT_EQ((doc.*f.remove)(picked(rows, table, padded)), result_ok);
        EXPECT_EQ(named(table, plain), 1u);
        EXPECT_EQ(named(table, padded), 0u);

        // Once the plain row goes too, the padded spelling is put back, so the adds below meet a
        // held name only through trimming.
        ASSERT_EQ((doc.*f.remove)(picked(rows, table, plain)), result_ok);
        insert(sql, {ado::variant(padded)});
        jgshipin_type again{plain, {}};
        EXPECT_EQ((doc.*f.add)(&again), text_name_exists);
        // A leading U+3000 and a trailing newline are trimmed as well, so this typed name also
        // matches the stored padded one.
        jgshipin_type blank_typed{QStringLiteral("\u3000") + plain + u'\n', {}};
        EXPECT_EQ((doc.*f.add)(&blank_typed), text_name_exists);
        // Neither refused add wrote a row.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + table), 1u);
    }
}

TEST_P(TwinNames, AProjectAndAStockOutProjectChangeAndGoAsPicked)
{
    insert(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
           {ado::variant(QStringLiteral("教工餐厅")), ado::variant(std::int32_t(240)), ado::variant(8.0)});
    insert(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
           {ado::variant(QStringLiteral("教工餐厅 ")), ado::variant(std::int32_t(99)), ado::variant(1.5)});
    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(doc.load_xiangmu_info({}, projects), result_ok);
    const jgxiangmu_info opened = picked(projects, QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅 "));
    EXPECT_EQ(opened.name, QStringLiteral("教工餐厅"));
    jgxiangmu_info changed = opened;
    changed.xuesheng_num = 100;
    // The opened record is passed as the old state; the id stays the padded row's, so the change
    // does not reach the plain twin.
    ASSERT_EQ(doc.modify_xiangmu_info(&changed, opened), result_ok);
    EXPECT_EQ(changed.id, opened.id);
    jgxiangmu_info again = changed;
    again.price = 2.5;
    // A second change chained from the first must still reach the same row, as the reload below
    // shows.
    ASSERT_EQ(doc.modify_xiangmu_info(&again, changed), result_ok);
    projects.clear();
    ASSERT_EQ(doc.load_xiangmu_info({}, projects), result_ok);
    // The plain twin keeps 240 and 8.0, while the padded one now holds 100 and 2.5.
    EXPECT_EQ(picked(projects, QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅")).xuesheng_num, 240);
    EXPECT_EQ(picked(projects, QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅")).price, 8.0);
    EXPECT_EQ(picked(projects, QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅 ")).xuesheng_num, 100);
    EXPECT_EQ(picked(projects, QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅 ")).price, 2.5);
    // Deleting the changed record removes the padded row and leaves the plain one.
    ASSERT_EQ(doc.delete_xiangmu_info(again), result_ok);
    EXPECT_EQ(named(QStringLiteral("xiangmu_info"), QStringLiteral("教工餐厅")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info")), 1u);

    insert(QStringLiteral("INSERT INTO chuku_xiangmu(name,beizhu) VALUES(?,?)"),
           {ado::variant(QStringLiteral("午餐")), ado::variant(QStringLiteral("正"))});
    insert(QStringLiteral("INSERT INTO chuku_xiangmu(name,beizhu) VALUES(?,?)"),
           {ado::variant(QStringLiteral("\u3000午餐")), ado::variant(QStringLiteral("旧"))});
    std::vector<jgchuku_xiangmu> uses;
    ASSERT_EQ(doc.load_chuku_xiangmu({}, uses), result_ok);
    ASSERT_EQ(uses.size(), 2u);
    // Index 1 is taken to be the U+3000-led twin; the assert on its beizhu confirms this before
    // anything changes.
    const jgchuku_xiangmu use = uses[1];
    ASSERT_EQ(use.beizhu, QStringLiteral("旧"));
    jgchuku_xiangmu c = use;
    c.beizhu = QStringLiteral("新");
    ASSERT_EQ(doc.modify_chuku_xiangmu(&c, use), result_ok);
    // The 正 row still holding its beizhu shows the change reached only the picked twin.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM chuku_xiangmu WHERE beizhu=?"),
                    {ado::variant(QStringLiteral("正"))}),
              1u);
    ASSERT_EQ(doc.delete_chuku_xiangmu(&c), result_ok);
    EXPECT_EQ(named(QStringLiteral("chuku_xiangmu"), QStringLiteral("午餐")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM chuku_xiangmu")), 1u);

    // A trailing blank makes no new name; this table has its own refusal text.
    jgchuku_xiangmu twin{-1, QStringLiteral("午餐 "), {}};
    EXPECT_EQ(doc.add_chuku_xiangmu(&twin), QStringLiteral("增加失败:要添加的出库项目名称已经存在!."));
    // Only one project row is left, so this re-spells it with a leading U+3000; adding the plain
    // name must still find it.
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET name=?"), {ado::variant(QStringLiteral("\u3000教工餐厅"))});
    jgxiangmu_info project{QStringLiteral("教工餐厅"), 1, 1};
    EXPECT_EQ(doc.add_xiangmu_info(&project), text_name_exists);
}

// The book: the administrator's type and lisi stored with blanks, as typed years ago.
TEST_P(TwinNames, UserTypesAndUsersAreMatchedByTheirListedNames)
{
    const QString types = QStringLiteral("INSERT INTO user_type(name,quanxian) VALUES(?,?)");
    // Each user's leibie below repeats its type's stored spelling, blanks included.
    insert(types, {ado::variant(QStringLiteral("系统管理员 ")), ado::variant(std::int32_t(-1))});
    insert(types, {ado::variant(QStringLiteral("仓管 ")), ado::variant(std::int32_t(2))});
    insert(types, {ado::variant(QStringLiteral("库工")), ado::variant(std::int32_t(4))});
    const QString users = QStringLiteral("INSERT INTO user_info(name,leibie,mima) VALUES(?,?,'x')");
    insert(users, {ado::variant(QStringLiteral("admin")), ado::variant(QStringLiteral("系统管理员 "))});
    insert(users, {ado::variant(QStringLiteral("lisi ")), ado::variant(QStringLiteral("仓管 "))});
    insert(users, {ado::variant(QStringLiteral("zhang")), ado::variant(QStringLiteral("库工"))});

    // Each type is held by one user, so every delete is refused; the type list is reloaded for
    // each pick.
    for (const char16_t* held : {u"仓管 ", u"系统管理员 ", u"库工"})
        EXPECT_EQ(doc.delete_user_type(picked(user_types(), QStringLiteral("user_type"),
                                              QString::fromUtf16(held))),
                  text_user_type_in_use)
            << QString::fromUtf16(held).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 3u);

    std::vector<jgUserInfo> listed;
    ASSERT_EQ(doc.load_user_info(listed), result_ok);
    const jgUserInfo lisi = picked(listed, QStringLiteral("user_info"), QStringLiteral("lisi "));
    EXPECT_EQ(lisi.name, QStringLiteral("lisi"));
    EXPECT_EQ(lisi.leibie, QStringLiteral("仓管"));
    jgUserInfo moved = lisi;
    moved.leibie = QStringLiteral("仓管");
    // The user picks the trimmed type name; what gets stored is the type's own stored spelling,
    // "仓管 ".
    ASSERT_EQ(doc.modify_user_info(&moved, lisi, 0, 1), result_ok);
    EXPECT_EQ(stored_leibie(QStringLiteral("lisi ")), QStringLiteral("仓管 "))
        << "the chosen type's stored name";
    const jgUserInfo admin = picked(listed, QStringLiteral("user_info"), QStringLiteral("admin"));
    jgUserInfo own = admin;
    own.leibie = QStringLiteral("系统管理员");
    EXPECT_EQ(doc.modify_user_info(&own, admin, 0, 1), result_ok);
    EXPECT_EQ(stored_leibie(QStringLiteral("admin")), QStringLiteral("系统管理员 "));

    // Written by an earlier 修改类别: the type stored with a blank, the user's without.
    conn.execute(QStringLiteral("UPDATE user_info SET leibie=? WHERE name=?"),
                 {ado::variant(QStringLiteral("系统管理员")), ado::variant(QStringLiteral("admin"))});
    // admin's leibie now lacks the blank, yet the type still counts as held, so the names are
    // compared trimmed.
    EXPECT_EQ(doc.delete_user_type(picked(user_types(), QStringLiteral("user_type"),
                                          QStringLiteral("系统管理员 "))),
              text_user_type_in_use);
    std::vector<jguser_type> listed_types;
    ASSERT_EQ(doc.load_user_type(listed_types), result_ok);
    const jguser_type managers = picked(listed_types, QStringLiteral("user_type"), QStringLiteral("系统管理员 "));
    jguser_type without = managers;
    without.quanxian = 0x2;
    // Cutting quanxian from -1 to 0x2 is refused with text_last_user_admin, which needs admin's
    // blank-less leibie to match this blank-ended type.
    EXPECT_EQ(doc.modify_user_type(&without, managers), text_last_user_admin);

    jguser_type twin_type{QStringLiteral("\u3000仓管"), 1};
    // U+3000 before 仓管 trims to the held "仓管 ", so the add is refused.
    EXPECT_EQ(doc.add_user_type(&twin_type), text_name_exists);
    jgUserInfo twin_user{QStringLiteral("lisi"), QStringLiteral("x"), 0, QStringLiteral("库工")};
    // User names are matched trimmed too: "lisi" meets the stored "lisi ", and users have their
    // own refusal text.
    EXPECT_EQ(doc.add_user_info(&twin_user), QStringLiteral("增加失败:要添加的名称已经存在!."));

    current_user.name = QStringLiteral("lisi");
    // The current user "lisi" is matched to the stored "lisi ", so this counts as deleting
    // oneself.
    EXPECT_EQ(doc.delete_user_info(lisi), text_delete_self);
    current_user.name = QStringLiteral("admin");
    // As admin, the same delete goes through.
    ASSERT_EQ(doc.delete_user_info(lisi), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")), 2u);
    // Nobody holds 仓管 now; one type still manages users.
    ASSERT_EQ(doc.delete_user_type(picked(user_types(), QStringLiteral("user_type"), QStringLiteral("仓管 "))),
              result_ok);
    // With lisi gone, no user holds "仓管 ", so its delete succeeded and two types remain.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 2u);
}
