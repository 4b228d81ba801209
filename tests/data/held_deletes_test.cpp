/*
 * Checks that deletes through ClarquentDoc remove a row only as it was listed, and that keys stay
 * fixed. Each table_case holds another program's raw SQL for one table, plus a listed function
 * that loads the table through doc and returns a deleter bound to a copy of one row. The fixture's
 * second connection, other, plays that program: rows are added through it, listed through doc,
 * then changed or deleted through other before the deleter runs. Further tests cover 64-bit keys,
 * VACUUM, an older schema's upgrade, and a table whose largest key is taken.
 */
#include "data/doc/result_text.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/query/query_items.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include "family_support.h"
#include "support/doc_fixture.h"

#include <QFile>

#include <functional>
#include <limits>
#include <optional>

// A book other programs write too: a row's key is its own for life, and a delete, like a change,
// takes the row only as it was listed. Another program's writes come through a second
// connection to the same file, as raw SQL.
namespace {

using deleter = std::function<QString()>;

// One table with a delete: how another program adds a row (its key column, and the columns it
// writes with their values), how it changes one, and the delete of the row a list shows.
struct table_case {
    // Passed to SCOPED_TRACE, so a failure names its table.
    const char* name;
    QString table;
    // The key column: id for most tables, a table-specific name for materials and the movement
    // tables.
    QString key;
    // name must come first, because add binds the name as the first value after the key and
    // splices others after it.
    QString columns; // after the key: name first
    QString others;  // the values after the name, as SQL literals
    QString change;  // a SET clause another program runs
    // Given doc and a key, loads the table through doc and returns a deleter for the listed row
    // with that key. The row is copied at listing time, so later writes by other are invisible to
    // it.
    std::function<deleter(ClarquentDoc&, std::int64_t)> listed;
};

// rows is taken by value and the matching row is copied into the closure, so the deleter keeps the
// row as listed. It is mutable because remove takes the row by non-const reference.
template <class R>
deleter pick(std::vector<R> rows, std::int64_t key, std::function<QString(R&)> remove)
{
    for (R& r : rows)
        if (r.id == key)
            return [r, remove]() mutable { return remove(r); };
    // A missing key records a failure but still returns a deleter, so the test carries on and its
    // later checks report the rest.
    ADD_FAILURE() << "no listed row has the key " << key;
    return [] { return QStringLiteral("not listed"); };
}

template <class R, class List>
deleter pick_movement(const List& list, std::int64_t key, std::function<QString(R&)> remove)
{
    // find_by_id gives the row's index in the list, or a negative value when no row has that key.
    const int at = list.find_by_id(key);
    if (at < 0) {
        ADD_FAILURE() << "no listed row has the key " << key;
        return [] { return QStringLiteral("not listed"); };
    }
    // Copied out of the list, because the list is destroyed when the listed lambda returns.
    R r = list.get_at(at);
    return [r, remove]() mutable { return remove(r); };
}

const std::vector<table_case>& cases()
{
    // Built once and shared by every test; each lambda captures doc by reference, so a deleter
    // must be called while that doc lives.
    static const std::vector<table_case> all = {
        {"projects", QStringLiteral("xiangmu_info"), QStringLiteral("id"), QStringLiteral("name,xuesheng_num,price"), QStringLiteral("10,5"),
         QStringLiteral("price=6"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgxiangmu_info> rows;
             EXPECT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
             return pick<jgxiangmu_info>(rows, key, [&doc](jgxiangmu_info& r) {
                 return doc.delete_xiangmu_info(r);
             });
         }},
        {"categories", QStringLiteral("shipin_type"), QStringLiteral("id"), QStringLiteral("name,beizhu"), QStringLiteral("'甲'"), QStringLiteral("beizhu='乙'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgshipin_type> rows;
             EXPECT_EQ(doc.load_shipin_type({}, rows), result_ok);
             return pick<jgshipin_type>(rows, key, [&doc](jgshipin_type& r) {
                 return doc.delete_shipin_type(r);
             });
         }},
        {"units", QStringLiteral("jiliangdanwei"), QStringLiteral("id"), QStringLiteral("name,beizhu"), QStringLiteral("'甲'"), QStringLiteral("beizhu='乙'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgjiliangdanwei> rows;
             EXPECT_EQ(doc.load_jiliangdanwei({}, rows), result_ok);
             return pick<jgjiliangdanwei>(rows, key, [&doc](jgjiliangdanwei& r) {
                 return doc.delete_jiliangdanwei(r);
             });
         }},
        {"specifications", QStringLiteral("guige_info"), QStringLiteral("id"), QStringLiteral("name,beizhu"), QStringLiteral("'甲'"),
         QStringLiteral("beizhu='乙'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgjiliangdanwei> rows;
             EXPECT_EQ(doc.load_guige_info({}, rows), result_ok);
             return pick<jgjiliangdanwei>(rows, key, [&doc](jgjiliangdanwei& r) {
                 return doc.delete_guige_info(r);
             });
         }},
        {"user types", QStringLiteral("user_type"), QStringLiteral("id"), QStringLiteral("name,quanxian"), QStringLiteral("0"), QStringLiteral("quanxian=3"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jguser_type> rows;
             EXPECT_EQ(doc.load_user_type(rows), result_ok);
             return pick<jguser_type>(rows, key, [&doc](jguser_type& r) {
                 return doc.delete_user_type(r);
             });
         }},
        {"users", QStringLiteral("user_info"), QStringLiteral("id"), QStringLiteral("name,leibie"), QStringLiteral("'管理员'"),
         QStringLiteral("leibie='临时'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgUserInfo> rows;
             EXPECT_EQ(doc.load_user_info(rows), result_ok);
             return pick<jgUserInfo>(rows, key, [&doc](jgUserInfo& r) {
                 return doc.delete_user_info(r);
             });
         }},
        {"suppliers", QStringLiteral("gonghuoshang_info"), QStringLiteral("id"), QStringLiteral("name,lianxi"), QStringLiteral("'电话'"),
         QStringLiteral("lianxi='手机'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jggonghuoshang_info> rows;
             EXPECT_EQ(doc.load_gonghuoshang_info({}, rows), result_ok);
             return pick<jggonghuoshang_info>(rows, key, [&doc](jggonghuoshang_info& r) {
                 return doc.delete_gonghuoshang_info(&r);
             });
         }},
        {"stock-out projects", QStringLiteral("chuku_xiangmu"), QStringLiteral("id"), QStringLiteral("name,beizhu"), QStringLiteral("'甲'"),
         QStringLiteral("beizhu='乙'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgchuku_xiangmu> rows;
             EXPECT_EQ(doc.load_chuku_xiangmu({}, rows), result_ok);
             return pick<jgchuku_xiangmu>(rows, key, [&doc](jgchuku_xiangmu& r) {
                 return doc.delete_chuku_xiangmu(&r);
             });
         }},
        {"materials", QStringLiteral("shipin_info"), QStringLiteral("shipin_id"), QStringLiteral("name,danwei"), QStringLiteral("'斤'"),
         QStringLiteral("danwei='箱'"),
         [](ClarquentDoc& doc, std::int64_t key) {
             std::vector<jgshipin_info> rows;
             EXPECT_EQ(doc.load_shipin_info({}, rows), result_ok);
             // Rows are matched on shipin_id rather than id, so pick, which compares id, is not
             // used; the lambda is written out the same way.
             for (jgshipin_info& r : rows)
                 if (r.shipin_id == key)
                     return deleter([&doc, r]() mutable { return doc.delete_shipin_info(&r); });
             ADD_FAILURE() << "no listed row has the key " << key;
             return deleter([] { return QStringLiteral("not listed"); });
         }},
        {"purchases", QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), QStringLiteral("name,num,price,xiangmu"),
         QStringLiteral("2,3,'一食堂'"), QStringLiteral("num=4"),
         [](ClarquentDoc& doc, std::int64_t key) {
             // Movement tables load into list types searched with find_by_id, not into a vector.
             shipin_caigou_list list;
             EXPECT_EQ(doc.load_shipin_caigou({}, list), result_ok);
             return pick_movement<jgshipin_caigou>(list, key, [&doc](jgshipin_caigou& r) {
                 return doc.delete_shipin_caigou(&r);
             });
         }},
        // A lot's purchase (caigou_id 7) is stored by the fixture.
        {"lots", QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), QStringLiteral("name,caigou_id,num,kucun_num"), QStringLiteral("7,2,2"),
         QStringLiteral("kucun_num=1"),
         [](ClarquentDoc& doc, std::int64_t key) {
             // The caigou_id 7 in others refers to the purchase that SetUp inserts.
             shipin_ruku_list list;
             EXPECT_EQ(doc.load_shipin_ruku({}, list), result_ok);
             return pick_movement<jgshipin_ruku>(list, key, [&doc](jgshipin_ruku& r) {
                 return doc.delete_shipin_ruku(&r);
             });
         }},
        {"stock-outs", QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), QStringLiteral("name,ruku_id,chuku_num"), QStringLiteral("0,1"),
         QStringLiteral("chuku_num=2"),
         [](ClarquentDoc& doc, std::int64_t key) {
             // others gives ruku_id 0 and chuku_num 1.
             shipin_chuku_list list;
             EXPECT_EQ(doc.load_shipin_chuku({}, list), result_ok);
             return pick_movement<jgshipin_chuku>(list, key, [&doc](jgshipin_chuku& r) {
                 return doc.delete_shipin_chuku(&r);
             });
         }},
    };
    return all;
}

} // namespace

class HeldDeletes : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
        // A second connection to the fixture's database file; its writes stand for another
        // program's and reach doc only through the file.
        other.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
        // An administrator stays whatever a case deletes, and a lot's purchase is there.
        other.execute(QStringLiteral("INSERT INTO user_type(name,quanxian) VALUES('管理员',-1)"));
        // A user of type 管理员 who remains whatever the user-types case deletes.
        other.execute(QStringLiteral("INSERT INTO user_info(name,leibie) VALUES('老王','管理员')"));
        // Purchase 7, which the rows of the lots case refer to through caigou_id.
        other.execute(QStringLiteral("INSERT INTO shipin_caigou(caigou_id,name,num) VALUES(7,'大米',2)"));
    }

    // Another program's row: with the key given, or the one the database gives.
    std::int64_t add(const table_case& c, const QString& name, std::optional<std::int64_t> key = {})
    {
        // With a key, the statement names the key column and binds the key first. The name is
        // always bound, while others is spliced in as literal SQL.
        if (key)
            other.execute(QStringLiteral("INSERT INTO %1(%2,%3) VALUES(?,?,%4)")
                              .arg(c.table, c.key, c.columns, c.others),
                          {ado::variant(*key), ado::variant(name)});
        else
            other.execute(QStringLiteral("INSERT INTO %1(%2) VALUES(?,%3)")
                              .arg(c.table, c.columns, c.others),
                          {ado::variant(name)});
        // last_insert_rowid() is per connection, so it must be read on other, the connection that
        // did the insert.
        return key ? *key
                   : other.execute(QStringLiteral("SELECT last_insert_rowid() AS k")).collect(u"k").int_payload();
    }

    // The stored rows' keys and names, in key order.
    std::vector<std::pair<std::int64_t, QString>> stored(const table_case& c)
    {
        std::vector<std::pair<std::int64_t, QString>> out;
        // Ordered by key, so the result can be compared with a list built in key order.
        for (ado::recordset rs = other.execute(
                 QStringLiteral("SELECT %1 AS k, name FROM %2 ORDER BY %1").arg(c.key, c.table));
             !rs.eof(); rs.move_next())
            out.emplace_back(rs.collect(u"k").int_payload(), rs.collect(u"name").text_payload());
        // The administrator, and the lots' purchase.
        std::erase_if(out, [](const auto& row) {
            // The names of the rows SetUp inserted; every table is filtered on these names, so
            // case rows must never use them.
            return row.second == QStringLiteral("管理员") || row.second == QStringLiteral("老王") ||
                   row.second == QStringLiteral("大米");
        });
        return out;
    }

    // Counted through conn, the doc's own connection, so it sees the entries doc wrote.
    std::size_t logged() { return log_rows(conn).size(); }

    ado::connection other;
};
// The other program writes the file itself (rowids, VACUUM, the older file's schema).
STOREROOM_FILE_DIALECTS(HeldDeletes);

TEST_P(HeldDeletes, ARowChangedOrDeletedSinceItWasListedIsNotDeletedNorLogged)
{
    for (const table_case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Three rows per table: one changed after listing, one deleted after listing, and one left
        // alone as a control.
        const std::int64_t changed = add(c, QStringLiteral("改过"));
        const std::int64_t gone = add(c, QStringLiteral("删过"));
        const std::int64_t kept = add(c, QStringLiteral("留下"));
        // Both deleters are made before other touches the rows, so each holds its row as it was
        // before.
        const deleter delete_changed = c.listed(doc, changed);
        const deleter delete_gone = c.listed(doc, gone);
        other.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(c.table, c.change, c.key),
                      {ado::variant(changed)});
        other.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(c.table, c.key),
                      {ado::variant(gone)});
        // The log size before the deletes; neither delete may add an entry.
        const std::size_t log = logged();

        // A row changed since it was listed is refused with text_delete_changed; a row already
        // gone gets text_delete_gone.
        EXPECT_EQ(delete_changed(), text_delete_changed);
        EXPECT_EQ(delete_gone(), text_delete_gone);
        EXPECT_EQ(logged(), log);
        const std::vector<std::pair<std::int64_t, QString>> left{{changed, QStringLiteral("改过")},
                                                                  {kept, QStringLiteral("留下")}};
        // The changed row survives, with its name and key, beside the untouched one.
        EXPECT_EQ(stored(c), left);
        // Clears this case's rows but keeps SetUp's, which the users and lots cases rely on.
        other.execute(QStringLiteral("DELETE FROM %1 WHERE name<>'老王' AND name<>'管理员' AND "
                                     "name<>'大米'")
                          .arg(c.table));
    }
}

TEST_P(HeldDeletes, AKeyIsNeverGivenAgainNorRenumbered)
{
    for (const table_case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::int64_t first = add(c, QStringLiteral("甲"));
        const std::int64_t last = add(c, QStringLiteral("乙"));
        // Listed while last is still the table's largest key.
        const deleter delete_last = c.listed(doc, last);
        // Another program deletes the last row listed and adds one.
        other.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(c.table, c.key),
                      {ado::variant(last)});
        // If the database reused the largest key after the delete, newcomer would equal last and
        // the held delete would remove it.
        const std::int64_t newcomer = add(c, QStringLiteral("丙"));
        EXPECT_NE(newcomer, last);
        const std::size_t log = logged();
        // The held delete reports the row gone and leaves newcomer alone.
        EXPECT_EQ(delete_last(), text_delete_gone);
        EXPECT_EQ(logged(), log);
        std::vector<std::pair<std::int64_t, QString>> left{{first, QStringLiteral("甲")}, {newcomer, QStringLiteral("丙")}};
        EXPECT_EQ(stored(c), left);

        // A tool's VACUUM after the first row went keeps every other key.
        other.execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(c.table, c.key),
                      {ado::variant(first)});
        // newcomer is listed after first is deleted, so a gap sits below it when the VACUUM runs.
        const deleter delete_newcomer = c.listed(doc, newcomer);
        const std::int64_t after = add(c, QStringLiteral("丁"));
        // In SQLite, VACUUM may renumber rowids that are not declared as an INTEGER PRIMARY KEY.
        // The held delete below checks that its key still reaches the same row.
        other.execute(QStringLiteral("VACUUM"));
        // After the VACUUM the delete still finds newcomer by its key and removes it, leaving only
        // the row added after.
        EXPECT_EQ(delete_newcomer(), result_ok);
        left = {{after, QStringLiteral("丁")}};
        EXPECT_EQ(stored(c), left);
        other.execute(QStringLiteral("DELETE FROM %1 WHERE name<>'老王' AND name<>'管理员' AND "
                                     "name<>'大米'")
                          .arg(c.table));
    }
}

// Every 64-bit key is a row's, the ends of the range too: none stands for "no row".
TEST_P(HeldDeletes, KeysBeyond32BitsAndBelowOneReachTheirOwnRow)
{
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    for (const table_case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each of these keys is deleted in turn from a table that holds all six keys below.
        for (const std::int64_t key : {std::int64_t(3000000000), std::int64_t(-1), std::int64_t(0), smallest, largest}) {
            SCOPED_TRACE(key);
            std::vector<std::pair<std::int64_t, QString>> left;
            // Key 2 is added as an ordinary key but is never the one deleted.
            for (const std::int64_t k : {smallest, std::int64_t(-1), std::int64_t(0), std::int64_t(2),
                                         std::int64_t(3000000000), largest})
                left.emplace_back(k, QString::number(k));
            for (const auto& [k, name] : left)
                add(c, name, k);
            const deleter remove = c.listed(doc, key);
            // Only the row with this key may go, so the stored rows must equal the six minus that
            // one.
            EXPECT_EQ(remove(), result_ok);
            std::erase_if(left, [&](const auto& row) { return row.first == key; });
            EXPECT_EQ(stored(c), left);
            // Needed here, because the next key inserts the same six keys into the same table
            // again.
            other.execute(QStringLiteral("DELETE FROM %1 WHERE name<>'老王' AND name<>'管理员' AND "
                                         "name<>'大米'")
                              .arg(c.table));
        }
    }
}

// A book made by the schema before every table had its id, with rows as other tools leave them
// (bytes cut inside a character, blanks, twins, NULLs, numbers in text columns, a gap where the
// last row was deleted): the start-up upgrade gives each row its rowid as its id and keeps every
// byte; a second start changes nothing.
TEST_P(HeldDeletes, AnOlderBookGetsItsIdsKeepingEveryByte)
{
    // The older book is a separate file in the fixture's directory, built from a SQL script in the
    // source tree.
    const QString path = dir.file(QStringLiteral("older_book.sqlite"));
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/tests/data/books/sqlite_before_row_ids.sql"));
    ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
    ado::sqlite::create_database(path, QString::fromUtf8(ddl.readAll()));
    ado::connection book;
    book.open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {{"xiangmu_info", "name,xuesheng_num,price"}, {"shipin_type", "name,beizhu"},
                  {"jiliangdanwei", "name,beizhu"},           {"user_type", "name,quanxian"},
                  {"user_info", "name,mima,leibie"}};
    // Six names as raw bytes: the first ends inside an incomplete UTF-8 sequence, then come twins,
    // a padded twin and a number, and the last row is deleted below.
    const QByteArray names[] = {QByteArray("教工餐厅") + QByteArray("\xF0\x9F\x98"),
                                QByteArray("干果"), QByteArray("干果"), QByteArray(" 干果 "),
                                QByteArray("12"), QByteArray("末行")};
    for (const auto& t : tables) {
        const QString table = QString::fromLatin1(t.table);
        for (const QByteArray& name : names)
            book.execute(QStringLiteral("INSERT INTO %1(name) VALUES(CAST(? AS TEXT))").arg(table),
                         {ado::variant::of_blob(name)});
        // Sets the second column to NULL on rowid 2; in SQLite, OR IGNORE leaves the row unchanged
        // where the column refuses NULL.
        book.execute(QStringLiteral("UPDATE OR IGNORE %1 SET %2=NULL WHERE rowid=2")
                         .arg(table, QString::fromLatin1(t.columns).section(u',', 1, 1)));
        // Sets the last column to 'x ', trailing blank included, on rowid 3.
        book.execute(QStringLiteral("UPDATE %1 SET %2='x ' WHERE rowid=3")
                         .arg(table, QString::fromLatin1(t.columns).section(u',', -1)));
        // Deleting rowid 6 leaves the gap that the upgrade must not close.
        book.execute(QStringLiteral("DELETE FROM %1 WHERE rowid=6").arg(table));
    }
    // Every column of every row as stored, with its key: the rowid before, the id after.
    const auto dump = [&](const char* key) {
        QStringList out;
        for (const auto& t : tables) {
            QString hex;
            for (const QString& c : QString::fromLatin1(t.columns).split(u','))
                hex += QStringLiteral("||'|'||typeof(%1)||hex(%1)").arg(c);
            for (ado::recordset rs = book.execute(
                     QStringLiteral("SELECT '%1'||%2%3 AS r FROM %1 ORDER BY %2")
                         .arg(QString::fromLatin1(t.table), QString::fromLatin1(key), hex));
                 !rs.eof(); rs.move_next())
                out << rs.collect(u"r").text_payload();
        }
        return out;
    };
    const QStringList before = dump("rowid");
    // Five tables of five rows each, since row 6 was deleted.
    ASSERT_EQ(before.size(), 25);

    // A fresh doc on book runs the start-up upgrade in the given dialect, as a program start
    // would.
    const auto start = [&] {
        ClarquentDoc started;
        started.set_connection(&book);
        started.sql_server_dialect = dialect();
        started.upgrade_schema();
    };
    start();
    // Dumping by id gives the same strings as dumping by rowid did before, so each row's id is its
    // old rowid and every byte is kept.
    EXPECT_EQ(dump("id"), before);
    const auto schema = [&] {
        QStringList out;
        for (ado::recordset rs =
                 book.execute(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
             !rs.eof(); rs.move_next())
            out << rs.collect(u"sql").text_payload();
        return out;
    };
    const QStringList upgraded = schema();
    // user_info gains an AUTOINCREMENT id and an index on name.
    EXPECT_TRUE(upgraded.join(u'\n').contains(
        QStringLiteral("CREATE TABLE \"user_info\" (id INTEGER PRIMARY KEY AUTOINCREMENT,")));
    EXPECT_TRUE(upgraded.contains(QStringLiteral("CREATE INDEX ix_user_info_name ON user_info (name)")));

    start();
    EXPECT_EQ(schema(), upgraded);
    EXPECT_EQ(dump("id"), before);

    // From now on a deleted last row's key is not given again.
    const auto add_one = [&] {
        book.execute(QStringLiteral("INSERT INTO xiangmu_info(name) VALUES('新')"));
        // max(id) is the row just added.
        return book.execute(QStringLiteral("SELECT max(id) AS k FROM xiangmu_info"))
            .collect(u"k")
            .int_payload();
    };
    const std::int64_t added = add_one();
    book.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE id=?"), {ado::variant(added)});
    // Say added is 7: deleting id 7 and inserting again gives 8, not 7.
    EXPECT_EQ(add_one(), added + 1);
}

// A table whose largest key is taken gives no new one (AUTOINCREMENT never goes back below it):
// an add says so rather than that the disk is full, and stores nothing.
TEST_P(HeldDeletes, ATableWhoseLargestKeyIsTakenSaysNoNewKeyCanBeGiven)
{
    for (const table_case& c : cases()) {
        // Only these two tables' adds are tried here.
        if (c.table != u"xiangmu_info" && c.table != u"shipin_info")
            continue;
        SCOPED_TRACE(c.name);
        // A row holding the largest int64 key.
        add(c, QStringLiteral("末"), std::numeric_limits<std::int64_t>::max());
        // The row count before the add, to show that the failed add stores nothing.
        const std::size_t stored = count(QStringLiteral("SELECT * FROM ") + c.table);
        QString result;
        if (c.table == u"xiangmu_info") {
            jgxiangmu_info project{QStringLiteral("新"), 1, 1.0};
            result = doc.add_xiangmu_info(&project);
        } else {
            jgshipin_info material;
            material.name = QStringLiteral("新");
            result = doc.add_shipin_info(&material);
        }
        // The add returns a message naming the table's label instead of result_ok.
        EXPECT_EQ(result, QStringLiteral("增加失败:%1的编号已经用到最大值,不能再增加新的记录。")
                              .arg(c.table == u"xiangmu_info" ? QStringLiteral("项目信息")
                                                              : QStringLiteral("物资基本信息")));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM ") + c.table), stored);
    }
}
