/*
 * Snapshots what a file's views, triggers and foreign-key references do, so that a table change
 * can be judged by comparing a snapshot taken before it with one taken after. read_file_objects
 * compiles every view and each trigger's table statements with EXPLAIN, keeps the rows of the
 * views that read the changing table in temporary tables, and reads each reference with its count
 * of rows that break it. objects_broken compares two snapshots on the same connection and turns
 * each difference into a message for the object's owner. It also drops the temporary tables the
 * before snapshot kept, so rows kept by read_file_objects last until that call.
 */
#include "data/doc/file_objects_check.h"

#include "data/doc/file_table_change.h"
#include "data/doc/table_declaration.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QRegularExpression>

namespace {

// What compiling a statement says; nothing when it compiles. Never run: EXPLAIN only lists
// the program the statement compiles to.
std::optional<QString> compiled(ado::connection& conn, const QString& statement)
{
    // Only ado::database_error becomes a reason; any other exception passes on to the caller.
    try {
        conn.execute_as_written(QStringLiteral("EXPLAIN ") + statement);
        return std::nullopt;
    } catch (const ado::database_error& e) {
        return reason_without_statement(e);
    }
}

// Gives the first column of every row as text. A null param binds nothing, so statements without a
// placeholder work; an empty but non-null string is still bound.
QStringList names_of(ado::connection& conn, const QString& sql, const QString& param = {})
{
    QStringList out;
    std::vector<ado::variant> params;
    if (!param.isNull())
        params.push_back(ado::variant(param));
    for (ado::recordset rs = conn.execute(sql, params); !rs.eof(); rs.move_next())
        out << rs.collect_at(0).text_payload();
    return out;
}

// Columns come in their declared order (cid). Any database error gives an empty list, which
// compile_trigger reports as "no columns".
QStringList table_column_names(ado::connection& conn, const QString& table)
{
    try {
        return names_of(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table);
    } catch (const ado::database_error&) {
        return {};
    }
}

// Columns with pk>0 ordered by pk are the primary key's columns in key order. The list is empty
// for a table without a declared key, and also on error.
QStringList key_columns_of(ado::connection& conn, const QString& table)
{
    try {
        return names_of(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"),
                        table);
    } catch (const ado::database_error&) {
        return {};
    }
}

// Compiles an INSERT, an UPDATE and a DELETE against the trigger's table, each of which compiles
// the trigger's body too. insert, update and remove therefore each hold the reason a statement
// fails, or nothing when it compiles.
file_objects::trigger_state compile_trigger(ado::connection& conn, const QString& table, const QString& sql)
{
    file_objects::trigger_state out;
    out.table = table;
    out.update_of = trigger_update_columns(sql);
    const QString t = quoted_identifier(table);
    out.insert = compiled(conn, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
    // An UPDATE OF trigger is part of an UPDATE only when it sets a column the trigger lists:
    // one that sets every column misses a list whose column is gone.
    QStringList sets;
    // Example: a trigger declared UPDATE OF price compiles UPDATE t SET "price"="price". If price
    // has been renamed, this fails with "no such column: price", which why_not_fired recognises.
    // Without an OF list, every column of the table is set.
    for (const QString& c : out.update_of.isEmpty() ? table_column_names(conn, table) : out.update_of)
        sets << quoted_identifier(c) + u'=' + quoted_identifier(c);
    out.update = sets.isEmpty() ? std::optional<QString>(QStringLiteral("no columns"))
                                : compiled(conn, QStringLiteral("UPDATE %1 SET %2").arg(t, sets.join(u',')));
    out.remove = compiled(conn, QStringLiteral("DELETE FROM %1").arg(t));
    return out;
}

// Triggers are grouped by the table they belong to. A table with a single trigger has it compiled
// as it stands; with several, each one is compiled alone.
void read_triggers(ado::connection& conn, file_objects& out)
{
    std::map<QString, QStringList> by_table;
    // The CREATE text of each trigger, by name, from which compile_trigger reads the UPDATE OF
    // list.
    std::map<QString, QString> declared;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT name, tbl_name, sql FROM sqlite_master WHERE type='trigger' ORDER BY name"));
         !rs.eof(); rs.move_next()) {
        by_table[rs.collect_at(1).text_payload()] << rs.collect_at(0).text_payload();
        declared[rs.collect_at(0).text_payload()] = rs.collect_at(2).text_payload();
    }
    for (const auto& [table, triggers] : by_table) {
        for (const QString& trigger : triggers) {
            if (triggers.size() == 1) {
                out.triggers[trigger] = compile_trigger(conn, table, declared[trigger]);
                continue;
            }
            // Its table's statements compile every trigger of theirs at once: the others go for
            // a moment, so what is said is this one's.
            const auto back = [&] {
                conn.execute_as_written(QStringLiteral("ROLLBACK TO objects_check"));
                conn.execute_as_written(QStringLiteral("RELEASE objects_check"));
            };
            conn.execute_as_written(QStringLiteral("SAVEPOINT objects_check"));
            try {
                for (const QString& other : triggers)
                    if (other != trigger)
                        conn.execute_as_written(QStringLiteral("DROP TRIGGER ") + quoted_identifier(other));
                out.triggers[trigger] = compile_trigger(conn, table, declared[trigger]);
            } catch (const ado::database_error&) {
                back();
                throw;
            }
            back();
        }
    }
}

// The references `child` declares, added to `out`; false when it declares none. A virtual
// table whose module this program lacks cannot be asked, and holds none.
bool read_references_of(ado::connection& conn, const QString& child, file_objects& out)
{
    std::map<std::pair<QString, int>, file_objects::reference> found;
    try {
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"),
                 {ado::variant(child)});
             !rs.eof(); rs.move_next()) {
            file_objects::reference& r = found[{child, int(rs.collect_at(0).int_payload())}];
            r.child = child;
            r.parent = rs.collect_at(1).text_payload();
            r.from << rs.collect_at(2).text_payload();
            if (!rs.collect_at(3).is_null())
                r.to << rs.collect_at(3).text_payload();
        }
    } catch (const ado::database_error&) {
        return false;
    }
    const bool any = !found.empty();
    out.references.merge(found);
    return any;
}

void read_references(ado::connection& conn, file_objects& out)
{
    // The escaped underscore makes LIKE match a literal "sqlite_" prefix, so the file's internal
    // tables are left out and only its own tables are read.
    const QStringList tables = names_of(conn, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QString& child : tables) {
        if (!read_references_of(conn, child, out))
            continue;
        // A check entry exists only for tables that declare references. breaking maps a
        // reference's id to the number of rows whose parent row is missing. A failing check is
        // stored as a reason rather than thrown, and the other tables go on.
        file_objects::references_check& check = out.checks[child];
        try {
            for (ado::recordset rs = conn.execute(
                     QStringLiteral("SELECT fkid, count(*) FROM pragma_foreign_key_check(?) GROUP BY fkid"),
                     {ado::variant(child)});
                 !rs.eof(); rs.move_next())
                check.breaking[int(rs.collect_at(0).int_payload())] = rs.collect_at(1).int_payload();
        } catch (const ado::database_error& e) {
            check.error = reason_without_statement(e);
        }
    }
    // aims holds the parent columns the reference points at: those it names, or else the parent's
    // current primary key. objects_broken compares them to find a reference that would now point
    // at a new key.
    for (auto& [key, r] : out.references)
        r.aims = r.to.isEmpty() ? key_columns_of(conn, r.parent) : r.to;
}

// --- The views' rows --------------------------------------------------------------------------

// The views that read `table`, by name or through another such view. A name read as a word of
// the view's text: a view that only seems to read it costs a read, nothing more.
QStringList views_reading(const std::map<QString, file_objects::view_state>& views, const QString& table)
{
    // Grows read until a pass adds nothing, so a view that reads a view that reads the table is
    // found too. Views that failed to compile are skipped, and a view already found is not tested
    // again.
    QStringList read{table};
    QStringList out;
    for (bool more = true; more;) {
        more = false;
        for (const auto& [view, state] : views) {
            if (state.error || out.contains(view))
                continue;
            for (const QString& name : read) {
                // The word may not be preceded or followed by a letter, digit, underscore or $,
                // and the name is escaped, so any regex characters in it match literally.
                const QRegularExpression word(QStringLiteral(R"((?<![\w$])%1(?![\w$]))").arg(QRegularExpression::escape(name)),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
                if (word.match(state.sql).hasMatch()) {
                    out << view;
                    read << view;
                    more = true;
                    break;
                }
            }
        }
    }
    return out;
}

// Keeps the view's rows in a temporary table of this connection; false when they cannot be read.
// Its columns have no type, so each value is kept as it is read (CREATE TABLE AS would give
// them the view's affinities, turning a number read from a text column into a text).
bool keep_rows(ado::connection& conn, const QString& view, const QStringList& columns, const QString& kept)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoted_identifier(c);
    try {
        // The kept table is dropped first, so a leftover of the same name from an earlier call
        // does not make CREATE fail.
        conn.execute_as_written(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoted_identifier(kept));
        conn.execute_as_written(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoted_identifier(kept), quoted.join(u',')));
        conn.execute_as_written(QStringLiteral("INSERT INTO temp.%1 SELECT * FROM main.%2")
                                    .arg(quoted_identifier(kept), quoted_identifier(view)));
        return true;
    } catch (const ado::database_error&) {
        try {
            // Drops the half-made table; an error while dropping it is ignored, since the result
            // is false either way.
            conn.execute_as_written(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoted_identifier(kept));
        } catch (const ado::database_error&) {
        }
        return false;
    }
}

std::int64_t count_of(ado::connection& conn, const QString& from)
{
    // from is already qualified and quoted by every caller here; an empty result counts as 0.
    ado::recordset rs = conn.execute(QStringLiteral("SELECT count(*) FROM ") + from);
    return rs.eof() ? 0 : rs.collect_at(0).int_payload();
}

// Whether the kept rows and the view's rows now differ, each row counted as often as it comes.
bool rows_differ(ado::connection& conn, const QString& kept, const QString& view, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoted_identifier(c);
    const QString list = quoted.join(u',');
    // Grouping every column with a count compares the rows as multisets. Example: kept rows
    // (1,a),(1,a) and a view now giving (1,a) group to (1,a,2) and (1,a,1), so one EXCEPT
    // direction has a row and the function reports a difference.
    const auto grouped = [&](const QString& from) {
        return QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %1").arg(list, from);
    };
    const QString then = QStringLiteral("temp.") + quoted_identifier(kept);
    const QString now = QStringLiteral("main.") + quoted_identifier(view);
    // Both directions are needed, since EXCEPT only finds rows of its left side that are missing
    // from its right side.
    for (const auto& [a, b] : {std::pair{then, now}, std::pair{now, then}})
        if (!conn.execute(QStringLiteral("SELECT 1 FROM (%1 EXCEPT %2) LIMIT 1").arg(grouped(a), grouped(b))).eof())
            return true;
    return false;
}

// Whether the view calls what answers otherwise at each read though no row changed: the clock
// ('now', current_timestamp, getdate(), date() without arguments), randomblob(), the counts of
// changes. random() shows itself at a second read; the clock only once it has ticked, which two
// reads a moment apart may not see, so its calls are looked for in the view's program.
bool reads_the_moment(ado::connection& conn, const QString& view)
{
    // Each of these gives a different answer at each call whatever its arguments. The dated
    // functions do so only when called with no arguments, since they then read the clock.
    static const QStringList each_read{
        QStringLiteral("current_time"), QStringLiteral("current_date"), QStringLiteral("current_timestamp"),
        QStringLiteral("getdate"),      QStringLiteral("randomblob"),   QStringLiteral("changes"),
        QStringLiteral("total_changes"), QStringLiteral("last_insert_rowid")};
    static const QStringList dated{QStringLiteral("date"),      QStringLiteral("time"),
                                   QStringLiteral("datetime"),  QStringLiteral("julianday"),
                                   QStringLiteral("strftime"),  QStringLiteral("unixepoch")};
    try {
        // Columns of each EXPLAIN row used here: 1 is the opcode, 3 is p2 and 5 is p4.
        for (ado::recordset rs = conn.execute(QStringLiteral("EXPLAIN SELECT * FROM main.") + quoted_identifier(view));
             !rs.eof(); rs.move_next()) {
            const QString opcode = rs.collect_at(1).text_payload();
            const QString p4 = rs.collect_at(5).text_payload();
            // A 'now' string constant, as in date('now') or datetime('now','localtime'), makes the
            // view read the clock.
            if (opcode == u"String8" && p4.compare(u"now", Qt::CaseInsensitive) == 0)
                return true;
            if (!opcode.startsWith(u"Function") && !opcode.startsWith(u"PureFunc"))
                continue;
            // A call without arguments has no first argument's register (0).
            const QString called = p4.section(u'(', 0, 0);
            if (each_read.contains(called, Qt::CaseInsensitive) ||
                (dated.contains(called, Qt::CaseInsensitive) && rs.collect_at(3).int_payload() == 0))
                return true;
        }
    } catch (const ado::database_error&) {
    }
    return false;
}

// What a second read of the view gives as the first did, whose rows are kept.
file_objects::view_state::alike read_again(ado::connection& conn, const QString& view, const QString& kept,
                                           const QStringList& columns)
{
    using alike = file_objects::view_state::alike;
    // rows means a second read gave the same rows and the view reads nothing that varies by the
    // moment. count means only the number of rows held, as with random() in a column. columns
    // means even the count varied. objects_broken compares a view's rows no more closely than this
    // allows.
    if (!reads_the_moment(conn, view) && !rows_differ(conn, kept, view, columns))
        return alike::rows;
    return count_of(conn, QStringLiteral("temp.") + quoted_identifier(kept)) ==
                   count_of(conn, QStringLiteral("main.") + quoted_identifier(view))
               ? alike::count
               : alike::columns;
}

// --- The words -----------------------------------------------------------------------------

const QRegularExpression too_few_values(QStringLiteral(R"(^table (\S+) has (\d+) columns but (\d+) values were supplied$)"));
// Each pattern matches a whole SQLite error message, so the reason given to them must not carry
// the statement after it.
const QRegularExpression view_columns(QStringLiteral(R"(^expected (\d+) columns for '(.*)' but got (\d+)$)"));
const QRegularExpression gone_column(QStringLiteral(R"(^no such column: (.+)$)"));
const QRegularExpression compound_columns(QStringLiteral(
    R"(^SELECTs to the left and right of (UNION ALL|UNION|INTERSECT|EXCEPT) do not have the same number of result columns$)"));
const QRegularExpression ambiguous_column(QStringLiteral(R"(^ambiguous column name: (.+)$)"));
const QRegularExpression generated_written(QStringLiteral(R"re(^cannot (?:INSERT into|UPDATE) generated column "(.+)"$)re"));

// Why an object no longer works and what its owner can change, from SQLite's reason.
QString why_and_what(ado::connection& conn, const QString& reason, const QString& changed)
{
    // Captures: 1 is the target table, 2 is its column count and 3 is the number of values
    // supplied. An INSERT into the changed table itself gets the advice to name its columns,
    // listed without id; an INSERT into another table is blamed on a SELECT * of the changed one.
    if (const QRegularExpressionMatch m = too_few_values.match(reason); m.hasMatch()) {
        const QString target = m.captured(1);
        if (target.compare(changed, Qt::CaseInsensitive) == 0) {
            QStringList columns = table_column_names(conn, target);
            columns.removeIf([](const QString& c) { return c.compare(u"id", Qt::CaseInsensitive) == 0; });
            return QStringLiteral("它向表%1插入时没有写出列名,只给了%2个值,而升级后表%1多了编号(id),有%3列。"
                                  "请它的主人在INSERT里写出列名,例如INSERT INTO %1(%4) VALUES(...)。")
                .arg(target, m.captured(3), m.captured(2), columns.join(QStringLiteral(", ")));
        }
        return QStringLiteral("它向表%1插入的值有%2个,而表%1有%3列:它读的表升级后多了编号(id)。"
                              "请它的主人把它读的SELECT *改为列出要读的列,或在INSERT里写出列名。")
            .arg(target, m.captured(3), m.captured(2));
    }
    if (const QRegularExpressionMatch m = view_columns.match(reason); m.hasMatch())
        return QStringLiteral("它给SELECT *读出的列起了%1个名字,而升级后SELECT *读出%2列(多了编号id)。"
                              "请它的主人把SELECT *改为列出要读的列。")
            .arg(m.captured(1), m.captured(3));
    if (const QRegularExpressionMatch m = compound_columns.match(reason); m.hasMatch())
        return QStringLiteral("它用%1把几个SELECT读出的行接在一起,而升级后其中用SELECT *读表%2的一边多了编号(id),"
                              "各边的列数不再相同。请它的主人把SELECT *改为列出要读的列。")
            .arg(m.captured(1), changed);
    if (const QRegularExpressionMatch m = generated_written.match(reason); m.hasMatch())
        return QStringLiteral("它写表%1的列%2,而升级后%2总是等于这一行的编号(id)(原来它是表%1的整数主键),不能再写入。"
                              "请它的主人不再写这一列:新记录的%2自动等于它的编号。")
            .arg(changed, m.captured(1));
    if (const QRegularExpressionMatch m = gone_column.match(reason); m.hasMatch())
        return QStringLiteral("它读的列%1升级后没有了(已改名)。请它的主人改用升级后的列名。").arg(m.captured(1));
    if (const QRegularExpressionMatch m = ambiguous_column.match(reason); m.hasMatch())
        return QStringLiteral("它读的列%1升级后分不清是哪个表的:表%2升级后也有了列%1。"
                              "请它的主人在%1前写明它要读的表,写成表名.%1。")
            .arg(m.captured(1), changed);
    // Any reason none of the patterns knows is quoted as SQLite gave it.
    return QStringLiteral("SQLite说:%1。请它的主人按升级后的表改写它。").arg(reason);
}

// Why an UPDATE OF trigger is no longer fired, when a column its list names is what fails.
std::optional<QString> why_not_fired(const QStringList& update_of, const QString& reason)
{
    // Either match counts only when the column it names is in the trigger's UPDATE OF list.
    // Otherwise the result is nothing, and the caller falls back to why_and_what.
    if (const QRegularExpressionMatch m = gone_column.match(reason);
        m.hasMatch() && update_of.contains(m.captured(1), Qt::CaseInsensitive))
        return QStringLiteral("它在UPDATE OF里列出的列%1升级后没有了(已改名),它就再也不会被触发。"
                              "请它的主人改用升级后的列名。")
            .arg(m.captured(1));
    if (const QRegularExpressionMatch m = generated_written.match(reason);
        m.hasMatch() && update_of.contains(m.captured(1), Qt::CaseInsensitive))
        return QStringLiteral("它在UPDATE OF里列出的列%1升级后总是等于这一行的编号(id),不会再被改写,它就再也不会被触发。"
                              "请它的主人从UPDATE OF里去掉这一列。")
            .arg(m.captured(1));
    return std::nullopt;
}

// Whether a USING of the view's text names the column id.
bool joins_using_id(const QString& sql)
{
    // Reads every USING list up to its first ')'. Blanks, double quotes, backticks and brackets
    // are stripped from each name, so USING ("id") and USING ([id], x) both count.
    static const QRegularExpression using_list(QStringLiteral(R"(\bUSING\s*\(([^)]*)\))"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quotes(QStringLiteral(R"([\s"`\[\]])"));
    for (QRegularExpressionMatchIterator it = using_list.globalMatch(sql); it.hasNext();)
        for (QString column : it.next().captured(1).split(u','))
            if (column.remove(quotes).compare(u"id", Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Why the view reads other rows than it did, and what its owner can change: its SELECT * takes
// the new id in place of another table's, a NATURAL JOIN joins on it too, a USING (id) joins on
// it instead of the other table's.
QString rows_changed(ado::connection& conn, const QString& view, const file_objects::view_state& was,
                     const QString& changed, std::int64_t then, std::int64_t now_read)
{
    // The first case: the same number of rows, and the rows equal once id is left out, means only
    // the id column's values changed. Example: columns (id, name) with 3 rows before and after,
    // the names alike but the ids not. The size test requires the view to have an id column, and
    // the empty test requires something besides id to compare.
    QStringList but_id = was.columns;
    but_id.removeIf([](const QString& c) { return c.compare(u"id", Qt::CaseInsensitive) == 0; });
    if (then == now_read && !but_id.isEmpty() && but_id.size() < was.columns.size() &&
        !rows_differ(conn, was.rows, view, but_id))
        return QStringLiteral("视图%1升级后读出的列id变了:它用SELECT *读出列id,升级后表%2多了编号(id),"
                              "列id读出的就是表%2的编号,不再是原来那个表的id。"
                              "请它的主人把SELECT *改为列出要读的列,写明读哪个表的id。")
            .arg(view, changed);
    // The counts before and after head each message below; NATURAL is tested before USING (id).
    const QString line = QStringLiteral("视图%1升级后读出的行变了:升级前%2行,升级后%3行。").arg(view).arg(then).arg(now_read);
    static const QRegularExpression natural(QStringLiteral(R"(\bNATURAL\b)"), QRegularExpression::CaseInsensitiveOption);
    if (natural.match(was.sql).hasMatch())
        return line + QStringLiteral("它用NATURAL JOIN按所有同名的列连接表,升级后表%1多了编号(id),它就也按id连接。"
                                     "请它的主人把NATURAL JOIN改写为JOIN ... ON,写出要按哪些列连接;"
                                     "用SELECT *的,改为列出要读的列。")
                          .arg(changed);
    if (joins_using_id(was.sql))
        return line + QStringLiteral("它用USING按列id连接,升级后表%1多了编号(id),连接就按表%1的编号,"
                                     "不再按原来那个表的id。请它的主人把USING(id)改写为ON,写明按哪两个表的id连接;"
                                     "用SELECT *的,改为列出要读的列。")
                          .arg(changed);
    return line + QStringLiteral("请它的主人按升级后的表改写它。");
}

} // namespace

file_objects read_file_objects(ado::connection& conn, const QString& changing)
{
    file_objects out;
    // Every view is listed by name, ordered by name, with the text that declared it.
    for (ado::recordset rs = conn.execute(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='view' ORDER BY name"));
         !rs.eof(); rs.move_next()) {
        file_objects::view_state& v = out.views[rs.collect_at(0).text_payload()];
        v.sql = rs.collect_at(1).text_payload();
    }
    for (auto& [view, v] : out.views) {
        // A view that fails to compile keeps its reason, and no columns are read for it.
        v.error = compiled(conn, QStringLiteral("SELECT * FROM ") + quoted_identifier(view));
        if (!v.error)
            v.columns = table_column_names(conn, view);
    }
    // Rows are kept only for the views that read the changing table; a snapshot taken with an
    // empty name keeps none.
    if (!changing.isEmpty()) {
        int n = 0;
        for (const QString& view : views_reading(out.views, changing)) {
            // The names restart at 0 on each call, and keep_rows drops any table of the same name
            // first. A view whose rows cannot be read keeps an empty rows.
            const QString kept = QStringLiteral("objects_check_rows_%1").arg(n++);
            file_objects::view_state& v = out.views[view];
            if (keep_rows(conn, view, v.columns, kept)) {
                v.rows = kept;
                v.kept_alike = read_again(conn, view, kept, v.columns);
            }
        }
    }
    read_triggers(conn, out);
    read_references(conn, out);
    return out;
}

QStringList objects_broken(ado::connection& conn, const file_objects& before, const file_objects& after,
                           const QString& changed, bool renumbers)
{
    QStringList told;
    // Only views that compiled before and still exist are compared; a view that now fails to
    // compile is reported with why_and_what's reason.
    for (const auto& [view, was] : before.views) {
        const auto now = after.views.find(view);
        if (was.error || now == after.views.end())
            continue;
        const file_objects::view_state& since = now->second;
        if (since.error) {
            told << QStringLiteral("视图%1升级后不能再用:").arg(view) + why_and_what(conn, *since.error, changed);
            continue;
        }
        // Views that keep no rows, those not reading the changed table, are checked for compiling
        // only.
        if (was.rows.isEmpty())
            continue;
        // A column of the before snapshot that is missing from the after one, compared ignoring
        // case, is taken as renamed by the change.
        QStringList gone;
        for (const QString& c : was.columns)
            if (!since.columns.contains(c, Qt::CaseInsensitive))
                gone << c;
        if (!gone.isEmpty()) {
            told << QStringLiteral("视图%1升级后不再读出列%2:它读的表%3升级时这些列改了名。"
                                   "请它的主人把SELECT *改为列出要读的列,用AS给它们原来的名字。")
                        .arg(view, gone.join(QStringLiteral(", ")), changed);
            continue;
        }
        using alike = file_objects::view_state::alike;
        // The view's rows varied even with nothing changed, so they cannot be compared.
        if (was.kept_alike == alike::columns)
            continue;
        const std::int64_t then = count_of(conn, QStringLiteral("temp.") + quoted_identifier(was.rows));
        const std::int64_t now_read = count_of(conn, QStringLiteral("main.") + quoted_identifier(view));
        // Equal counts are enough when renumbers is set or when only the count held steady;
        // otherwise the rows themselves must match.
        if (then == now_read &&
            (renumbers || was.kept_alike == alike::count || !rows_differ(conn, was.rows, view, was.columns)))
            continue;
        told << rows_changed(conn, view, was, changed, then, now_read);
    }
    // Runs after the view loop, because rows_differ and rows_changed read these tables. It drops
    // every kept table, including those of views skipped above.
    for (const auto& [view, was] : before.views)
        if (!was.rows.isEmpty())
            conn.execute_as_written(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoted_identifier(was.rows));
    for (const auto& [trigger, was] : before.triggers) {
        const auto now = after.triggers.find(trigger);
        if (now == after.triggers.end())
            continue;
        // The first statement that compiled before and fails now is reported, with one message per
        // trigger. A statement that already failed before is not reported.
        for (const auto& [then, since] : {std::pair{was.insert, now->second.insert},
                                          std::pair{was.update, now->second.update},
                                          std::pair{was.remove, now->second.remove}}) {
            if (!then && since) {
                told << QStringLiteral("触发器%1(表%2的)升级后不能再用:").arg(trigger, was.table) +
                            why_not_fired(now->second.update_of, *since).value_or(why_and_what(conn, *since, changed));
                break;
            }
        }
    }
    // Tables already reported as impossible to check, so a table with several references gets one
    // message.
    QStringList checked;
    for (const auto& [key, was] : before.references) {
        const auto now = after.references.find(key);
        if (now == after.references.end())
            continue;
        const QString names = QStringLiteral("表%1的引用(%2 → %3)").arg(was.child, was.from.join(u','), was.parent);
        // A reference that named no columns and now aims elsewhere. Example: REFERENCES p, whose
        // key was (code) and is now id, has aims (code) before and (id) after.
        if (!was.aims.isEmpty() && now->second.aims != was.aims) {
            told << names + QStringLiteral("没有写出它指向的列,一直指向表%1的主键(%2);升级后表%1的主键是编号(id),"
                                           "它就会指向id。请它的主人把它写成REFERENCES %1(%2)。")
                                .arg(was.parent, was.aims.join(QStringLiteral(", ")));
            continue;
        }
        const auto then_found = before.checks.find(was.child);
        const auto since_found = after.checks.find(was.child);
        if (then_found == before.checks.end() || since_found == after.checks.end())
            continue;
        const file_objects::references_check& then = then_found->second;
        const file_objects::references_check& since = since_found->second;
        if (since.error) {
            // A check that stopped before stops the same way, or says nothing new of this table.
            if (then.error == since.error || checked.contains(was.child))
                continue;
            checked << was.child;
            told << QStringLiteral("表%1的引用升级后查不了了(SQLite说:%2)。请它的主人让它引用的列各有唯一索引。")
                        .arg(was.child, *since.error);
            continue;
        }
        // A check that failed before and works now has nothing to compare against.
        if (then.error)
            continue; // the change mended it
        const auto count = [&](const file_objects::references_check& c) {
            const auto it = c.breaking.find(key.second);
            return it == c.breaking.end() ? std::int64_t(0) : it->second;
        };
        // key.second is the reference's id within its table. It is reported only when more rows
        // break it after the change than before.
        if (count(since) > count(then))
            told << names + QStringLiteral("升级后有%1行找不到它指向的行,升级前是%2行。请它的主人查看这些行。")
                                .arg(count(since))
                                .arg(count(then));
    }
    return told;
}
