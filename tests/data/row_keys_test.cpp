/*
 * Checks that records listed from the name tables (shipin_type, jiliangdanwei, guige_info),
 * projects, user types and users carry their row's key, so deletes and changes reach only that
 * row. store_book uses insert to write four rows byte for byte: a name cut mid-character, two
 * byte-identical names and one that differs by a trailing blank. stored and hex(name) then show
 * the table as raw bytes, unaffected by how names decode. check_deletes and the change tests work
 * from one list read, act on one row at a time and compare every stored row and the log count
 * after each step, including on rows changed or removed behind the doc's back.
 */
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"

#include "family_support.h"
#include "support/doc_fixture.h"

#include <QByteArray>

#include <algorithm>
#include <functional>

// Books that other tools wrote hold names whose bytes are not whole UTF-8 (they read back with
// U+FFFD, so no name matches them), names stored twice exactly, and names that differ only in
// blanks. Every listed row carries its key, and a change or a delete reaches that row alone, or
// says that it reached none.
class RowKeys : public doc_fixture {
protected:
    void SetUp() override
    {
        // The base setup runs first; when it marks the test skipped, nothing else is prepared and
        // the test body returns early.
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    // Inserts a row whose name is `bytes` as stored, the way a tool that writes bytes does;
    // returns its key (these tests run on the file database: the rowid).
    int insert(const QString& table, const QString& other_columns, const QByteArray& bytes,
               std::vector<ado::variant> others = {})
    {
        // Adds one extra placeholder per extra value. For example, other_columns ",leibie,mima"
        // with two values gives "INSERT INTO user_info(name,leibie,mima) VALUES(CAST(? AS
        // TEXT),?,?)", so other_columns and others must stay in step.
        QString marks;
        for (std::size_t i = 0; i < others.size(); ++i)
            marks += QStringLiteral(",?");
        // The name goes first and is bound as a blob so its bytes reach the database unchanged
        // even when they are not whole UTF-8; the CAST then stores those same bytes as text.
        std::vector<ado::variant> values{ado::variant::of_blob(bytes)};
        values.insert(values.end(), others.begin(), others.end());
        conn.execute(QStringLiteral("INSERT INTO %1(name%2) VALUES(CAST(? AS TEXT)%3)")
                         .arg(table, other_columns, marks),
                     values);
        // last_insert_rowid on the same connection gives the key of the row just inserted; it is
        // narrowed to int to match the records' id fields.
        return int(conn.execute(QStringLiteral("SELECT last_insert_rowid() AS k")).collect(u"k").int_payload());
    }

    // The keys of the stored rows with their names' bytes (as hex).
    std::vector<std::pair<int, QString>> stored(const QString& table)
    {
        // hex(name) returns the stored bytes, so comparisons are byte-exact rather than through a
        // decoded name that may hold U+FFFD. Ordering by rowid lets whole vectors be compared with
        // an expected list.
        std::vector<std::pair<int, QString>> out;
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT rowid AS k, hex(name) AS h FROM %1 ORDER BY rowid").arg(table));
             !rs.eof(); rs.move_next())
            out.emplace_back(int(rs.collect(u"k").int_payload()), rs.collect(u"h").text_payload());
        return out;
    }

    template <typename R>
    static R with_key(const std::vector<R>& rows, int key)
    {
        // Does a linear search on id. A missing key records a non-fatal failure and yields a
        // default R, so the test goes on and reports later checks too.
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const R& r) { return r.id == key; });
        EXPECT_NE(it, rows.end()) << "no listed row has the key " << key;
        return it == rows.end() ? R{} : *it;
    }

    // The stored rows: a name cut inside a 4-byte character, exact twins, twins but for blanks.
    struct book_rows {
        // Keys in insertion order. ChangesReachThePickedRowAlone treats key - cut as the row's
        // position, which holds when the table is empty before store_book runs.
        int cut, twin_a, twin_b, padded;
    };
    book_rows store_book(const QString& table, const QString& other_columns,
                         const std::function<std::vector<ado::variant>(int)>& others)
    {
        // others is called with 1 to 4, one per row, so each row can get its own extra values; for
        // example, remark gives beizhu "1" to "4".
        book_rows r;
        r.cut = insert(table, other_columns, cut_name, others(1));
        r.twin_a = insert(table, other_columns, QByteArray("干果"), others(2));
        r.twin_b = insert(table, other_columns, QByteArray("干果"), others(3));
        r.padded = insert(table, other_columns, QByteArray("干果 "), others(4));
        return r;
    }

    // Deletes each of the book's rows through the list's records, in an order that leaves a
    // twin of each deleted row stored: each delete takes its row alone and is logged once; a
    // second delete of it says the row is gone and logs nothing.
    template <typename R>
    void check_deletes(const QString& table, const book_rows& book,
                       const std::function<std::vector<R>()>& load,
                       const std::function<QString(const R&)>& remove, const QString& log_text)
    {
        // The list is read once, and every delete and second delete works from these records, so
        // each remove acts on a list read before any row was deleted.
        const std::vector<R> rows = load();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_TRUE(with_key(rows, book.cut).name.startsWith(QStringLiteral("教工餐厅\uFFFD")))
            << "read with U+FFFD: no name matches it";
        // left is the expected table: each deleted key is taken out of it in turn and compared
        // against the full stored table.
        std::vector<std::pair<int, QString>> left = stored(table);
        // twin_b goes while twin_a is still stored, and padded goes while twin_a is still stored,
        // so a delete that matched rows by name would remove an extra row and fail the comparison
        // against left.
        for (int key : {book.twin_b, book.cut, book.padded, book.twin_a}) {
            SCOPED_TRACE(key);
            const R picked = with_key(rows, key);
            // The log size before this delete, so exactly one new entry can be required.
            const std::size_t logged = log_rows(conn).size();
            ASSERT_EQ(remove(picked), result_ok);
            std::erase_if(left, [&](const auto& row) { return row.first == key; });
            EXPECT_EQ(stored(table), left);
            // An empty log_text means the table's deletes are checked without any log expectation;
            // the user-type test passes it.
            if (!log_text.isEmpty()) {
                ASSERT_EQ(log_rows(conn).size(), logged + 1);
                // The newest entry is the prefix followed by the name as listed, so for the cut
                // row it ends in U+FFFD rather than the stored bytes.
                EXPECT_EQ(log_rows(conn).back().neirong, log_text + picked.name);
                EXPECT_EQ(log_rows(conn).back().fangshi, QStringLiteral("删除"));
            }
            // Removing the same record again must report text_delete_gone, and the next check
            // requires that no second log entry was added.
            EXPECT_EQ(remove(picked), text_delete_gone);
            EXPECT_EQ(log_rows(conn).size(), logged + (log_text.isEmpty() ? 0 : 1));
        }
    }

    // static inline so store_book and the hex checks in the change tests use one byte sequence;
    // QByteArray concatenation keeps the partial sequence at the end.
    static inline const QByteArray cut_name = QByteArray("教工餐厅") + QByteArray("\xF0\x9F\x98");
};
STOREROOM_FILE_DIALECTS(RowKeys);

TEST_P(RowKeys, NameTablesAndProjectsDeleteThePickedRowAlone)
{
    // The project table gets no extra columns, while remark gives each name-table row beizhu equal
    // to its number.
    const auto no_others = [](int) { return std::vector<ado::variant>{}; };
    const auto remark = [](int n) { return std::vector<ado::variant>{ado::variant(QString::number(n))}; };
    // The three name tables share the jgshipin_type record and the same load and delete
    // signatures, so member-function pointers let one loop drive all three; log holds the prefix
    // expected before the name.
    struct name_family {
        const char* table;
        QString (ClarquentDoc::*load)(const jgname_query&, std::vector<jgshipin_type>&);
        QString (ClarquentDoc::*remove)(const jgshipin_type&);
        const char16_t* log;
    };
    for (const name_family& f :
         {name_family{"shipin_type", &ClarquentDoc::load_shipin_type, &ClarquentDoc::delete_shipin_type,
                      u"物资类别:"},
          name_family{"jiliangdanwei", &ClarquentDoc::load_jiliangdanwei,
                      &ClarquentDoc::delete_jiliangdanwei, u"计量单位:"},
          name_family{"guige_info", &ClarquentDoc::load_guige_info, &ClarquentDoc::delete_guige_info,
                      u"规格:"}}) {
        SCOPED_TRACE(f.table);
        const QString table = QString::fromLatin1(f.table);
        // Each table gets its own book, so its keys are independent of the other tables.
        const book_rows book = store_book(table, QStringLiteral(",beizhu"), remark);
        check_deletes<jgshipin_type>(
            table, book,
            [&] {
                std::vector<jgshipin_type> rows;
                // An empty jgname_query must list all four rows, which check_deletes asserts
                // before any delete.
                EXPECT_EQ((doc.*f.load)({}, rows), result_ok);
                return rows;
            },
            [&](const jgshipin_type& r) { return (doc.*f.remove)(r); }, QString::fromUtf16(f.log));
    }

    SCOPED_TRACE("xiangmu_info");
    const book_rows book = store_book(QStringLiteral("xiangmu_info"), {}, no_others);
    check_deletes<jgxiangmu_info>(
        QStringLiteral("xiangmu_info"), book,
        [&] {
            std::vector<jgxiangmu_info> rows;
            EXPECT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
            return rows;
        },
        [&](const jgxiangmu_info& r) { return doc.delete_xiangmu_info(r); }, QStringLiteral("项目:"));
}

TEST_P(RowKeys, UserTypesAndUsersDeleteThePickedRowAlone)
{
    // quanxian gets each row's number, 1 to 4.
    const book_rows types = store_book(QStringLiteral("user_type"), QStringLiteral(",quanxian"),
                                       [](int n) { return std::vector<ado::variant>{ado::variant(std::int32_t(n))}; });
    check_deletes<jguser_type>(
        QStringLiteral("user_type"), types,
        [&] {
            std::vector<jguser_type> rows;
            EXPECT_EQ(doc.load_user_type(rows), result_ok);
            return rows;
        },
        [&](const jguser_type& r) { return doc.delete_user_type(r); }, {});

    // Every user gets the same leibie and mima, so only the name and key tell the rows apart.
    const book_rows users = store_book(QStringLiteral("user_info"), QStringLiteral(",leibie,mima"),
                                       [](int) {
                                           return std::vector<ado::variant>{ado::variant(QStringLiteral("无")),
                                                                            ado::variant(QStringLiteral("x"))};
                                       });
    check_deletes<jgUserInfo>(
        QStringLiteral("user_info"), users,
        [&] {
            std::vector<jgUserInfo> rows;
            EXPECT_EQ(doc.load_user_info(rows), result_ok);
            return rows;
        },
        [&](const jgUserInfo& r) { return doc.delete_user_info(r); }, QStringLiteral("删除用户:"));
}

// A change writes the picked row alone, again from the record it handed back (a second 修改
// without a new pick), keeps a name it does not touch byte for byte, and says when the row is
// gone. Held to the row by its key, the stale check still refuses a row changed since.
TEST_P(RowKeys, ChangesReachThePickedRowAlone)
{
    const QString table = QStringLiteral("xiangmu_info");
    // Row n gets xuesheng_num n and price n, so each row's count shows which row a change reached.
    const book_rows book = store_book(table, QStringLiteral(",xuesheng_num,price"), [](int n) {
        return std::vector<ado::variant>{ado::variant(std::int32_t(n)), ado::variant(double(n))};
    });
    const auto heads = [&] {
        std::vector<std::pair<QString, int>> out;
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT hex(name) AS h, xuesheng_num AS n FROM xiangmu_info ORDER BY rowid"));
             !rs.eof(); rs.move_next())
            out.emplace_back(rs.collect(u"h").text_payload(), int(rs.collect(u"n").int_payload()));
        return out;
    };
    // The snapshot of hex name and count per row taken before any change, used for both the
    // expected rows and the untouched twin.
    const auto before = heads();
    std::vector<jgxiangmu_info> rows;
    ASSERT_EQ(doc.load_xiangmu_info({}, rows), result_ok);
    int at = 0;
    // twin_a is never changed, so a change matched by name instead of by key would alter it, which
    // the check after the loop catches.
    for (int key : {book.cut, book.twin_b, book.padded}) {
        SCOPED_TRACE(key);
        // Turns a key into a position in heads(). For example, if cut is rowid 1, then twin_b
        // (rowid 3) is position 2.
        const std::size_t row = std::size_t(key - book.cut);
        const jgxiangmu_info opened = with_key(rows, key);
        jgxiangmu_info changed = opened;
        // at runs 0, 1, 2: the first change writes 100 to 102 and the second writes 200 to 202, so
        // each row's final count is distinct.
        changed.xuesheng_num = 100 + at;
        // modify takes the new record by pointer and the listed record as the old one; the key
        // must come back unchanged.
        ASSERT_EQ(doc.modify_xiangmu_info(&changed, opened), result_ok);
        EXPECT_EQ(changed.id, key);
        // The second change passes the first change's result as the old record, so what the first
        // save handed back must match the stored row for this save to succeed.
        jgxiangmu_info again = changed;
        again.xuesheng_num = 200 + at;
        ASSERT_EQ(doc.modify_xiangmu_info(&again, changed), result_ok);
        auto expected = before;
        // Only the count differs from the snapshot, so the name's hex must be as stored; for the
        // cut row, this means its bytes were not rewritten from the decoded name.
        expected[row].second = 200 + at;
        EXPECT_EQ(heads()[row], expected[row]) << "the picked row, its name as stored";
        ++at;
    }
    const auto after = heads();
    EXPECT_EQ(after[std::size_t(book.twin_a - book.cut)], before[std::size_t(book.twin_a - book.cut)]);

    // Another program changed the row since the list read it: refused, the stored row shown.
    const jgxiangmu_info listed = with_key(rows, book.twin_a);
    // Changes price behind the doc, so the listed record no longer matches the stored row.
    conn.execute(QStringLiteral("UPDATE xiangmu_info SET price=9 WHERE rowid=?"), {ado::variant(std::int32_t(book.twin_a))});
    jgxiangmu_info stale = listed;
    stale.xuesheng_num = 7;
    // The change is refused with text_changed_meanwhile and stale is filled from the stored row:
    // price 9 and the same key.
    EXPECT_EQ(doc.modify_xiangmu_info(&stale, listed), text_changed_meanwhile);
    EXPECT_EQ(stale.price, 9.0);
    EXPECT_EQ(stale.id, book.twin_a);

    // Gone since: said, not logged.
    const std::size_t logged = log_rows(conn).size();
    // Removes the row after stale was refreshed, so only its absence can make the next modify
    // fail.
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE rowid=?"), {ado::variant(std::int32_t(book.twin_a))});
    jgxiangmu_info late = stale;
    late.xuesheng_num = 8;
    // Even from an up-to-date record, a missing row gives text_modify_gone, and the next check
    // requires that nothing was logged.
    EXPECT_EQ(doc.modify_xiangmu_info(&late, stale), text_modify_gone);
    EXPECT_EQ(log_rows(conn).size(), logged);
}

TEST_P(RowKeys, UserTypeAndUserChangesReachThePickedRowAlone)
{
    const book_rows types = store_book(QStringLiteral("user_type"), QStringLiteral(",quanxian"),
                                       [](int n) { return std::vector<ado::variant>{ado::variant(std::int32_t(n | 1))}; });
    std::vector<jguser_type> listed_types;
    ASSERT_EQ(doc.load_user_type(listed_types), result_ok);
    for (int key : {types.cut, types.twin_b, types.padded}) {
        SCOPED_TRACE(key);
        const jguser_type opened = with_key(listed_types, key);
        jguser_type changed = opened;
        // 0x101 on the first change and 0x201 on the second, so only rows changed twice from the
        // handed-back record end at 0x201.
        changed.quanxian = 0x101;
        ASSERT_EQ(doc.modify_user_type(&changed, opened), result_ok);
        jguser_type again = changed;
        again.quanxian = 0x201;
        ASSERT_EQ(doc.modify_user_type(&again, changed), result_ok);
    }
    std::vector<std::pair<int, int>> words;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT rowid AS k, quanxian AS q FROM user_type ORDER BY rowid"));
         !rs.eof(); rs.move_next())
        words.emplace_back(int(rs.collect(u"k").int_payload()), int(rs.collect(u"q").int_payload()));
    EXPECT_EQ(words, (std::vector<std::pair<int, int>>{
                         {types.cut, 0x201}, {types.twin_a, 3}, {types.twin_b, 0x201}, {types.padded, 0x201}}));
    // Row 0 is the cut row; its stored hex must still equal cut_name's bytes in upper case, the
    // form hex() returns, so changing quanxian left the name's bytes alone.
    EXPECT_EQ(stored(QStringLiteral("user_type"))[0].second, QString::fromLatin1(cut_name.toHex().toUpper()));

    // Every user starts with the unpadded leibie, so the padded value afterwards marks exactly the
    // rows that were changed.
    const book_rows users = store_book(QStringLiteral("user_info"), QStringLiteral(",leibie,mima"), [](int) {
        return std::vector<ado::variant>{ado::variant(QStringLiteral("干果")), ado::variant(QStringLiteral("x"))};
    });
    std::vector<jgUserInfo> listed_users;
    ASSERT_EQ(doc.load_user_info(listed_users), result_ok);
    for (int key : {users.cut, users.twin_b, users.padded}) {
        SCOPED_TRACE(key);
        const jgUserInfo opened = with_key(listed_users, key);
        jgUserInfo changed = opened;
        changed.leibie = QStringLiteral("干果 ");
        ASSERT_EQ(doc.modify_user_info(&changed, opened, 0, 1), result_ok);
    }
    std::vector<QString> held;
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT hex(leibie) AS h FROM user_info ORDER BY rowid"));
         !rs.eof(); rs.move_next())
        held.push_back(rs.collect(u"h").text_payload());
    const QString padded_hex = QString::fromLatin1(QByteArray("干果 ").toHex().toUpper());
    const QString plain_hex = QString::fromLatin1(QByteArray("干果").toHex().toUpper());
    // Positions follow rowid order: cut, twin_a, twin_b, padded; only twin_a, the one not changed,
    // keeps the unpadded bytes.
    EXPECT_EQ(held, (std::vector<QString>{padded_hex, plain_hex, padded_hex, padded_hex}));
    EXPECT_EQ(stored(QStringLiteral("user_info"))[0].second, QString::fromLatin1(cut_name.toHex().toUpper()));

    // A user gone since: said, not logged.
    const std::size_t logged = log_rows(conn).size();
    // The listed twin_a record is taken before its row is deleted directly, so the doc gets a
    // record whose key no longer exists.
    const jgUserInfo twin_a = with_key(listed_users, users.twin_a);
    conn.execute(QStringLiteral("DELETE FROM user_info WHERE rowid=?"), {ado::variant(std::int32_t(users.twin_a))});
    jgUserInfo late = twin_a;
    late.leibie = QStringLiteral("干果 ");
    // For a missing user, modify_user_info returns this exact message instead of text_modify_gone.
    EXPECT_EQ(doc.modify_user_info(&late, twin_a, 0, 1), QStringLiteral("要修改的用户不存在,可能已经被删除了"));
    EXPECT_EQ(log_rows(conn).size(), logged);
}

// An add hands back the key of the row it stored: a delete from the list it joined takes that
// row, not an earlier twin another tool stored under the listed name's bytes.
TEST_P(RowKeys, AnAddHandsBackItsRowsKey)
{
    // Stores bytes that begin like the added name but carry a stray trailing byte, as another tool
    // might write them.
    const int other = insert(QStringLiteral("shipin_type"), {}, QByteArray("豆类\xE8"));
    jgshipin_type added{QStringLiteral("豆类"), {}};
    ASSERT_EQ(doc.add_shipin_type(&added), result_ok);
    // The add must set the new record's key, and that key must differ from the row already stored.
    ASSERT_NE(added.id, other);
    ASSERT_EQ(doc.delete_shipin_type(added), result_ok);
    EXPECT_EQ(stored(QStringLiteral("shipin_type")).size(), 1u);
    // Only the earlier row is left, so the delete used the added record's key rather than its
    // name.
    EXPECT_EQ(stored(QStringLiteral("shipin_type"))[0].first, other);

    // Each add must hand back a key that the matching delete can use; the user is deleted before
    // its type, the reverse of the order they were added in.
    jgxiangmu_info project{QStringLiteral("夜宵"), 10, 2.0};
    ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
    jguser_type type{QStringLiteral("库工"), 2};
    ASSERT_EQ(doc.add_user_type(&type), result_ok);
    jgUserInfo user{QStringLiteral("小李"), QStringLiteral("x"), 0, QStringLiteral("库工")};
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    ASSERT_EQ(doc.delete_user_info(user), result_ok);
    ASSERT_EQ(doc.delete_user_type(type), result_ok);
    ASSERT_EQ(doc.delete_xiangmu_info(project), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")) + count(QStringLiteral("SELECT * FROM user_type")) +
                  count(QStringLiteral("SELECT * FROM xiangmu_info")),
              0u);
}
