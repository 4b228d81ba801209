/*
 * Rebuilds a file-book SQLite table into a new shape. change_table reads the table's stored
 * declaration and its own indexes and triggers, and takes a snapshot of every view, trigger and
 * reference with read_file_objects. It then runs the caller's build statements under a free name,
 * drops the old table and renames the new one without rewriting other objects. After that it makes
 * the indexes, triggers and follow-up statements again and keeps the AUTOINCREMENT high mark. A
 * second snapshot is compared with the first, and any break throws so the transaction rolls back.
 * rename_file_column is one such build, copying every column with one of them renamed.
 */
#include "data/doc/file_table_change.h"

#include "data/doc/file_objects_check.h"
#include "data/doc/table_declaration.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QStringList>

#include <optional>

namespace {

// A non-null value with no text is read as its integer, so a numeric cell 1 reads "1" and NULL
// reads empty.
QString cell_text(const ado::variant& v)
{
    return v.text_payload().isEmpty() && !v.is_null() ? QString::number(v.int_payload())
                                                      : v.text_payload();
}

// A setting of the connection, as the number it is.
QString pragma_value(ado::connection& conn, const char* pragma)
{
    ado::recordset rs = conn.execute(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    // With no row the setting reads "0", which the foreign-keys guard treats as off and
    // rename_without_rewriting writes back as the legacy setting.
    return rs.eof() ? QStringLiteral("0") : cell_text(rs.collect_at(0));
}

void rename_without_rewriting(ado::connection& conn, const QString& from, const QString& to)
{
    // Renamed so, SQLite neither rewrites what names the old table's name (the view, trigger or
    // REFERENCES clause that names the table being changed) nor refuses for objects that name
    // a table not there while the name is free.
    const QString legacy = pragma_value(conn, "legacy_alter_table");
    // The earlier setting is written back on both the failing and the succeeding path, so the
    // connection leaves as it came.
    conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    try {
        conn.execute_as_written(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                    .arg(quoted_identifier(from), quoted_identifier(to)));
    } catch (const ado::database_error&) {
        // Restored before rethrowing, otherwise a failed rename would leave legacy mode on for the
        // statements after it.
        conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=") + legacy);
        throw;
    }
    conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=") + legacy);
}

// The highest key an AUTOINCREMENT table ever gave; nothing when it keeps none.
std::optional<std::int64_t> top_key_given(ado::connection& conn, const QString& table)
{
    // The query can fail where the book has no sqlite_sequence table, and that failure is read as
    // no key kept.
    try {
        const ado::recordset rs =
            conn.execute(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {ado::variant(table)});
        if (!rs.eof())
            return rs.collect_at(0).int_payload();
    } catch (const ado::database_error&) {
    }
    return std::nullopt;
}

using own_object_text = std::function<QString(const QString& type, const QString& sql)>;

void change_table(ado::connection& conn, const QString& table, const file_table_build& make,
                  const own_object_text& own_text, bool renumbers, const QStringList& then = {})
{
    // Declared before begin_trans, so it is destroyed after the commit or rollback and foreign
    // keys come back on only outside the transaction.
    const file_foreign_keys_off keys_off(conn);
    conn.begin_trans();
    try {
        const QString declared = stored_declaration(conn, table);
        if (declared.isEmpty())
            throw ado::database_error(QStringLiteral("SQLite"), QStringLiteral("no such table: ") + table,
                                      std::int32_t(0x80004005u));
        // For example, if "t__rebuilt" exists, "t__rebuilt_" is tried, then "t__rebuilt__", until
        // no table holds the name; change_failure_reason maps only the plain form back.
        QString building = table + QStringLiteral("__rebuilt");
        while (!stored_declaration(conn, building).isEmpty())
            building += u'_';
        // The table's own indexes and triggers, as declared; those SQLite makes for a UNIQUE or
        // PRIMARY KEY constraint have no text and come back with the declaration.
        QStringList own;
        // Read before the old table is dropped, because dropping it drops these too; they are made
        // again in sqlite_master's rowid order.
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name=? COLLATE NOCASE AND "
                                "type IN ('index','trigger') AND sql IS NOT NULL ORDER BY rowid"),
                 {ado::variant(table)});
             !rs.eof(); rs.move_next()) {
            const QString sql = rs.collect_ref(u"sql").text_payload();
            own << (own_text ? own_text(rs.collect_ref(u"type").text_payload(), sql) : sql);
        }
        // Taken before anything changes; naming the table keeps the rows of the views that read
        // it, for comparison.
        const file_objects before = read_file_objects(conn, table);
        const std::optional<std::int64_t> top_key = top_key_given(conn, table);

        // The old table still exists under its own name here, so make's statements can fill the
        // building table from it.
        for (const QString& sql : make(declared, building))
            conn.execute_as_written(sql);
        conn.execute_as_written(QStringLiteral("DROP TABLE ") + quoted_identifier(table));
        rename_without_rewriting(conn, building, table);
        // then runs after own, so the program's follow-up statements find the table's indexes and
        // triggers back.
        for (const QString& sql : own + then)
            conn.execute_as_written(sql);
        // A key given once and gone with its row is not given again by the table made anew.
        if (top_key && stored_declaration(conn, table).contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive)) {
            conn.execute(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name=? AND seq<?"),
                         {ado::variant(*top_key), ado::variant(table), ado::variant(*top_key)});
            conn.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                        "(SELECT 1 FROM sqlite_sequence WHERE name=?)"),
                         {ado::variant(table), ado::variant(*top_key), ado::variant(table)});
        }

        // The after snapshot names no table, so it keeps no rows; objects_broken compares against
        // the rows kept in before.
        const QStringList broken = objects_broken(conn, before, read_file_objects(conn), table, renumbers);
        if (!broken.isEmpty())
            throw ado::database_error(QStringLiteral("SQLite"), broken.join(QStringLiteral("\r\n")),
                                      std::int32_t(0x80004005u));
        conn.commit_trans();
    } catch (const ado::database_error&) {
        // Rolled back only while a transaction is still open, and then the error is rethrown
        // unchanged.
        if (conn.in_transaction())
            conn.rollback_trans();
        throw;
    }
}

// The rows' columns as a statement lists them, with the rowid where the table keeps one of its
// own (no INTEGER PRIMARY KEY column holds it), so each row keeps it.
QStringList copied_columns(ado::connection& conn, const QString& table, const table_declaration& declared)
{
    const file_table_columns read = read_file_table_columns(conn, table);
    QStringList columns = read.names;
    // The rowid is added only when no INTEGER key column holds it and the table has rowids, so
    // copied rows keep their rowids.
    if (read.integer_key.isEmpty() && !without_rowid(declared))
        columns.prepend(QStringLiteral("rowid"));
    return columns;
}

} // namespace

file_foreign_keys_off::file_foreign_keys_off(ado::connection& conn)
    : m_conn(conn), m_were_on(pragma_value(conn, "foreign_keys") == u"1")
{
    if (m_were_on)
        m_conn.execute_as_written(QStringLiteral("PRAGMA foreign_keys=OFF"));
}

file_foreign_keys_off::~file_foreign_keys_off()
{
    // Errors are swallowed so the destructor cannot throw while change_table's rethrow unwinds.
    try {
        if (m_were_on)
            m_conn.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
    } catch (const ado::database_error&) {
    }
}

QString stored_declaration(ado::connection& conn, const QString& table)
{
    // NOCASE lets "Foo" find a table stored as "foo".
    ado::recordset rs = conn.execute(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
        {ado::variant(table)});
    return rs.eof() ? QString() : rs.collect_ref(u"sql").text_payload();
}

file_table_columns read_file_table_columns(ado::connection& conn, const QString& table)
{
    file_table_columns out;
    // Counts the primary key columns. With a compound key such as (a INTEGER, b) the count is 2
    // and integer_key is cleared, since only a sole INTEGER key holds the rowid.
    int keys = 0;
    for (ado::recordset rs =
             conn.execute(QStringLiteral("PRAGMA table_info(%1)").arg(quoted_identifier(table)));
         !rs.eof(); rs.move_next()) {
        const QString name = rs.collect_ref(u"name").text_payload();
        out.names << name;
        if (rs.collect_ref(u"pk").int_payload() > 0) {
            ++keys;
            if (rs.collect_ref(u"type").text_payload().compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                out.integer_key = name;
        }
    }
    if (keys != 1)
        out.integer_key.clear();
    return out;
}

QString reason_without_statement(const ado::database_error& e)
{
    QString reason = e.description();
    // For example, "no such column: x [SELECT x FROM t]" becomes "no such column: x"; requiring
    // quoted > 0 keeps a reason that begins with " [".
    if (const qsizetype quoted = reason.indexOf(QStringLiteral(" [")); quoted > 0 && reason.endsWith(u']'))
        reason.truncate(quoted);
    return reason;
}

QString change_failure_reason(const QString& table, const ado::database_error& e)
{
    QString reason = reason_without_statement(e);
    // A statement the user interrupted gives a fixed message instead of the database's text.
    if (reason.startsWith(QStringLiteral("interrupted")))
        return QStringLiteral("升级被取消");
    // The building name is said as the table's; replace is case-sensitive and covers only the
    // plain "__rebuilt" suffix.
    return reason.replace(table + QStringLiteral("__rebuilt"), table);
}

void change_file_table(ado::connection& conn, const QString& table, const file_table_build& make, bool renumbers,
                       const QStringList& then)
{
    change_table(conn, table, make, {}, renumbers, then);
}

void rename_file_column(ado::connection& conn, const QString& table, const QString& from, const QString& to)
{
    // For columns rowid, a and b, renaming b to c, the build copies with INSERT INTO "t__rebuilt"
    // (rowid,"a","c") SELECT rowid,"a","b" FROM "t".
    const auto make = [&](const QString& declared, const QString& building) {
        const table_declaration parsed = read_table_declaration(declared);
        const QString made = declaration_with_column_renamed(parsed, building, from, to);
        // An empty result means the declaration could not be rewritten; throwing it makes
        // change_table roll back.
        if (made.isEmpty())
            throw ado::database_error(QStringLiteral("SQLite"),
                                      QStringLiteral("cannot read the declaration: ") + declared,
                                      std::int32_t(0x80004005u));
        const QStringList old_columns = copied_columns(conn, table, parsed);
        QStringList into, from_list;
        for (const QString& c : old_columns) {
            // rowid stays unquoted, since the quoted name would name a column and not the hidden
            // key.
            const QString listed = c == u"rowid" ? c : quoted_identifier(c);
            from_list << listed;
            into << (c.compare(from, Qt::CaseInsensitive) == 0 ? quoted_identifier(to) : listed);
        }
        return QStringList{made, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                     .arg(quoted_identifier(building), into.join(u','), from_list.join(u','),
                                          quoted_identifier(table))};
    };
    // Each own index and trigger is rewritten to the new column name before it is made again.
    // renumbers is false, so view rows are compared whole.
    change_table(conn, table, make, [&](const QString& type, const QString& sql) {
        // A trigger's UPDATE OF list names the table's columns: kept as it is it would never
        // fire again. Its body stays as written, and the check below names it if it breaks.
        return type == u"index" ? index_with_column_renamed(sql, from, to) : trigger_with_column_renamed(sql, from, to);
    }, false);
}
