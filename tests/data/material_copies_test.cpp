#include "data/convert.h"
#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgshipin_info.h"
#include "data/settings/app_globals.h"

#include "platform/work_progress.h"

#include "material_sample.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <map>

// A material's change rewrites the copies its movement rows hold, each table's in one
// statement; a save the user stops while it runs leaves the book as it was.

namespace {

// Every cell of a table's rows, by the row's key, as a text that tells stored values apart
// (its type with its value: NULL, a number and a text of the same digits differ).
using table_cells = std::map<QString, std::map<QString, QString>>;

QString cell_text(const ado::variant& v)
{
    return QString::number(int(v.type())) + u':' + variant_to_string(v);
}

// A progress whose go_on says stop the first time it is asked, as a user's 取消 would.
class stopping_progress : public work_progress {
public:
    explicit stopping_progress(int& asked) : m_asked(asked) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override
    {
        ++m_asked;
        return false;
    }

private:
    int& m_asked;
};

} // namespace

class MaterialCopies : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("采购员");
    }

    QString key_column(const char16_t* table) const
    {
        const QStringView t(table);
        return t == u"shipin_caigou" ? QStringLiteral("caigou_id")
               : t == u"shipin_ruku" ? QStringLiteral("ruku_id")
                                     : QStringLiteral("chuku_id");
    }

    table_cells cells_of(const char16_t* table)
    {
        table_cells out;
        ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM %1").arg(QString::fromUtf16(table)));
        const QString key = key_column(table);
        for (; !rs.eof(); rs.move_next()) {
            std::map<QString, QString>& row = out[variant_to_string(rs.collect(key))];
            for (int c = 0; c < rs.field_count(); ++c)
                row[rs.field_name(c)] = cell_text(rs.collect_at(c));
        }
        return out;
    }

    // A movement row with copies of its own: `shipin_id` NULL when negative.
    void add_row(const char16_t* table, int shipin_id, const QString& name, const QString& qiye,
                 const QString& danwei)
    {
        conn.execute(QStringLiteral("INSERT INTO %1 (shipin_id, name, danwei, qiye_name, cunfangdi, "
                                    "ghs_id, gonghuoshang, num) VALUES (?, ?, ?, ?, '旧库房', 9, "
                                    "'旧供货商', 7.5)")
                         .arg(QString::fromUtf16(table)),
                     {shipin_id < 0 ? ado::variant() : ado::variant(std::int32_t(shipin_id)),
                      ado::variant(name), ado::variant(qiye), ado::variant(danwei)});
    }

    // A statement on `table` that the book takes long over, so a save that writes it runs
    // until it is stopped.
    void make_slow(const char16_t* table)
    {
        const QString t = QString::fromUtf16(table);
        if (on_server()) {
            // Straight through the driver: the provider would take the body for an alias.
            ado::connection raw;
            raw.open_odbc(server_book.driver_string());
            raw.execute(QStringLiteral(
                "CREATE FUNCTION storeroom_slow() RETURNS trigger AS 'BEGIN PERFORM pg_sleep(60); "
                "RETURN NULL; END' LANGUAGE plpgsql"));
            raw.execute(QStringLiteral("CREATE TRIGGER storeroom_slow BEFORE UPDATE ON %1 FOR "
                                        "EACH STATEMENT EXECUTE PROCEDURE storeroom_slow()")
                             .arg(t));
            return;
        }
        conn.execute(QStringLiteral("CREATE TABLE storeroom_slow (x INTEGER)"));
        conn.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                    "WHERE x<2000) INSERT INTO storeroom_slow SELECT x FROM c"));
        conn.execute_as_written(
            QStringLiteral("CREATE TRIGGER storeroom_slow BEFORE UPDATE ON %1 BEGIN SELECT count(*) "
                           "FROM storeroom_slow a, storeroom_slow b, storeroom_slow c; END")
                .arg(t));
    }
};
STOREROOM_BOTH_DIALECTS(MaterialCopies);

// Every row whose shipin_id is the material's is a copy, whatever else it holds: it takes the
// changed values and keeps every other cell; every other row keeps every cell.
TEST_P(MaterialCopies, EachTableRewritesExactlyTheChangedColumnsOfExactlyTheMaterialsRows)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    jgshipin_info flour = sample_material(QStringLiteral("面粉"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    ASSERT_EQ(doc.add_shipin_info(&flour), result_ok);
    for (const char16_t* table : material_copy_tables) {
        // Copies as the material's add wrote them, copies of its own an older program kept, a
        // copy that holds the new value already, another material's and one of no material.
        add_row(table, int(rice.shipin_id), rice.name, rice.qiye_name, rice.danwei);
        add_row(table, int(rice.shipin_id), QStringLiteral(" 大米 "), QStringLiteral("旧厂"), QStringLiteral("袋"));
        add_row(table, int(rice.shipin_id), rice.name, QStringLiteral("新厂"), rice.danwei);
        add_row(table, int(flour.shipin_id), flour.name, rice.qiye_name, rice.danwei);
        add_row(table, -1, rice.name, rice.qiye_name, rice.danwei);
    }
    std::map<const char16_t*, table_cells> before;
    for (const char16_t* table : material_copy_tables)
        before[table] = cells_of(table);

    const struct {
        const char* why;
        void (*edit)(jgshipin_info&);
        std::vector<std::pair<QString, ado::variant>> written;
    } cases[] = {
        {"producer and shelf life: the producer alone is copied",
         [](jgshipin_info& m) {
             m.qiye_name = QStringLiteral("新厂");
             m.baozhi_days = 30;
         },
         {{QStringLiteral("qiye_name"), ado::variant(QStringLiteral("新厂"))}}},
        {"the storage place: no copy",
         [](jgshipin_info& m) { m.cunfangdi = QStringLiteral("二号库"); }, {}},
        {"supplier and unit",
         [](jgshipin_info& m) {
             m.ghs_id = 42;
             m.gonghuoshang = QStringLiteral("新供货商");
             m.danwei = QStringLiteral("箱");
         },
         {{QStringLiteral("danwei"), ado::variant(QStringLiteral("箱"))},
          {QStringLiteral("ghs_id"), ado::variant(std::int32_t(42))},
          {QStringLiteral("gonghuoshang"), ado::variant(QStringLiteral("新供货商"))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.edit(rice);
        ASSERT_EQ(doc.modify_shipin_info(&rice, stored_row(doc, rice)), result_ok);
        for (const char16_t* table : material_copy_tables) {
            SCOPED_TRACE(QString::fromUtf16(table).toStdString());
            const QString rice_id = cell_text(ado::variant(std::int32_t(rice.shipin_id)));
            table_cells expected = before[table];
            for (auto& [key, row] : expected)
                if (row[QStringLiteral("shipin_id")] == rice_id)
                    for (const auto& [column, value] : c.written)
                        row[column] = cell_text(value);
            const table_cells after = cells_of(table);
            EXPECT_EQ(after, expected);
            before[table] = after;
        }
    }
    std::vector<jgshipin_info> rows;
    ASSERT_EQ(doc.load_shipin_info({}, rows), result_ok);
    ASSERT_EQ(rows.size(), 2u);
    const jgshipin_info& stored = rows[0].shipin_id == rice.shipin_id ? rows[0] : rows[1];
    EXPECT_EQ(stored.baozhi_days, 30);
    EXPECT_EQ(stored.cunfangdi, QStringLiteral("二号库"));
    EXPECT_EQ(stored.ghs_id, 42);
}

// 取消 while the copies are being written stops the statement the book is working on, and the
// whole change goes: the material row, every copy written before, and no log entry.
TEST_P(MaterialCopies, AStoppedSaveRollsTheWholeChangeBack)
{
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    for (const char16_t* table : material_copy_tables)
        for (int i = 0; i < 3; ++i)
            add_row(table, int(rice.shipin_id), rice.name, rice.qiye_name, rice.danwei);
    // The last table written is the slow one: the two before it are rewritten when 取消 comes.
    make_slow(u"shipin_chuku");
    std::map<const char16_t*, table_cells> before;
    for (const char16_t* table : material_copy_tables)
        before[table] = cells_of(table);
    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));

    int made = 0, asked = 0;
    doc.set_save_progress([&]() -> std::unique_ptr<work_progress> {
        ++made;
        return std::make_unique<stopping_progress>(asked);
    });
    jgshipin_info changed = rice;
    changed.qiye_name = QStringLiteral("新厂");
    changed.baozhi_days = 30;
    EXPECT_EQ(doc.modify_shipin_info(&changed, stored_row(doc, rice)), text_save_stopped);
    EXPECT_EQ(made, 1);
    EXPECT_GE(asked, 1);
    // A delete stopped so says that nothing was deleted.
    jgcaozuo_jilu entry;
    entry.id = variant_to_int(conn.execute(QStringLiteral("SELECT MIN(id) AS id FROM caozuo_jilu")).collect(u"id"));
    EXPECT_EQ(doc.delete_caozuo_jilu(&entry), text_delete_stopped);

    doc.set_save_progress({});
    EXPECT_FALSE(conn.in_transaction());
    for (const char16_t* table : material_copy_tables)
        EXPECT_EQ(cells_of(table), before[table]) << QString::fromUtf16(table).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name=? AND baozhi_days=180"),
                    {ado::variant(rice.qiye_name)}),
              1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);

    // The book goes on: the next change of the same rows saves.
    conn.execute(QStringLiteral("DROP TRIGGER storeroom_slow") +
                 (on_server() ? QStringLiteral(" ON shipin_chuku") : QString()));
    EXPECT_EQ(doc.modify_shipin_info(&changed, stored_row(doc, rice)), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE qiye_name=?"),
                    {ado::variant(QStringLiteral("新厂"))}),
              3u);
}

namespace {

// A progress that says stop at its stop_at-th ask (never when 0), as a 取消 pressed then would,
// counting its asks.
class stop_at_ask : public work_progress {
public:
    stop_at_ask(int& asked, int stop_at) : m_asked(asked), m_stop_at(stop_at) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override { return ++m_asked != m_stop_at; }

private:
    int& m_asked;
    int m_stop_at;
};

} // namespace

// A save is asked whether to go on before each of its statements, while each long one runs,
// and right before its commit: 取消 at any of those moments undoes the whole change (every table
// its copies are in, the material's row, no log entry) and says so; the save goes through only
// when nobody stops it. The moments are counted, not timed: the file's engine asks as it works.
TEST_P(MaterialCopies, CancelAtEveryAskUpToTheCommitUndoesTheWholeChange)
{
    if (on_server())
        GTEST_SKIP() << "a server's save is asked as time passes, not at counted moments";
    jgshipin_info rice = sample_material(QStringLiteral("大米"));
    ASSERT_EQ(doc.add_shipin_info(&rice), result_ok);
    // Copies enough that the engine asks several times inside each table's statement.
    constexpr int copies = 6000;
    for (const char16_t* table : material_copy_tables)
        conn.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                    "WHERE x<%1) INSERT INTO %2 (shipin_id, name, qiye_name) "
                                    "SELECT ?, ?, ? FROM c")
                         .arg(copies)
                         .arg(QString::fromUtf16(table)),
                     {ado::variant(rice.shipin_id), ado::variant(rice.name),
                      ado::variant(rice.qiye_name)});
    jgshipin_info changed = rice;
    changed.qiye_name = QStringLiteral("新厂");
    changed.baozhi_days = 30;
    const auto copies_of = [&](const QString& qiye) {
        std::int64_t n = 0;
        for (const char16_t* table : material_copy_tables)
            n += conn.execute(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE qiye_name=?")
                                  .arg(QString::fromUtf16(table)),
                              {ado::variant(qiye)})
                     .collect(u"n")
                     .int_payload();
        return n;
    };
    // One progress for the whole save, its log entry's statements among its asks.
    const auto save_stopping_at = [&](jgshipin_info& to, int stop_at, int& asked) {
        int made = 0;
        doc.set_save_progress([&]() -> std::unique_ptr<work_progress> {
            ++made;
            return std::make_unique<stop_at_ask>(asked, stop_at);
        });
        const QString result = doc.modify_shipin_info(&to, stored_row(doc, to));
        doc.set_save_progress({});
        EXPECT_EQ(made, 1);
        return result;
    };

    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));

    // Stopped at its first ask, its second, ... until a save asks fewer times than that: nobody
    // stopped it, and it saves. (How often exactly varies a little: the engine's count of its
    // steps goes on across a kept statement's runs.)
    for (int stop_at = 1;; ++stop_at) {
        SCOPED_TRACE(stop_at);
        int asked = 0;
        const QString result = save_stopping_at(changed, stop_at, asked);
        if (asked < stop_at) {
            EXPECT_EQ(result, result_ok);
            EXPECT_EQ(copies_of(changed.qiye_name), 3 * copies);
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged + 1);
            // More than once inside each of the three long statements, besides the asks
            // before each statement and the commit.
            EXPECT_GT(asked, 10);
            break;
        }
        ASSERT_EQ(result, text_save_stopped);
        EXPECT_EQ(asked, stop_at) << "asked again after it said stop";
        EXPECT_FALSE(conn.in_transaction());
        EXPECT_EQ(copies_of(rice.qiye_name), 3 * copies);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name=? AND baozhi_days=180"),
                        {ado::variant(rice.qiye_name)}),
                  1u);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);
        ASSERT_LT(stop_at, 1000) << "never saved";
    }
}
