#include "data/doc/row_keys_upgrade.h"

#include "data/doc/field_names.h"
#include "data/doc/file_table_change.h"
#include "data/doc/sql_server_rebuild.h"
#include "data/doc/table_declaration.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QStringList>

namespace {

// The tables an earlier program created without an id. Names come from here, never from outside.
const char* const keyless_tables[] = {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type",
                                      "user_info"};

bool table_exists(ado::connection& conn, const QString& table)
{
    try {
        // Not SELECT *: that would ask for the rowid too, which a table without one lacks.
        conn.execute(QStringLiteral("SELECT 1 FROM %1 WHERE 1=0").arg(table));
        return true;
    } catch (const ado::database_error&) {
        return false;
    }
}

bool has_id(ado::connection& conn, const QString& table)
{
    try {
        conn.execute(QStringLiteral("SELECT id FROM %1 WHERE 1=0").arg(table));
        return true;
    } catch (const ado::database_error&) {
        return false;
    }
}

// --- The file database -------------------------------------------------------------------

struct file_columns {
    bool exists = false;
    bool has_id = false;
    bool id_is_key = false;   // id is the table's INTEGER PRIMARY KEY, so its rowid
    QString rowid_alias;      // another column that is the INTEGER PRIMARY KEY
    QStringList others;       // every column but id, quoted
};

file_columns columns_of(ado::connection& conn, const QString& table)
{
    const file_table_columns read = read_file_table_columns(conn, table);
    file_columns out;
    out.exists = !read.names.isEmpty();
    for (const QString& name : read.names) {
        if (name.compare(u"id", Qt::CaseInsensitive) == 0)
            out.has_id = true;
        else
            out.others << quoted_identifier(name);
    }
    out.id_is_key = read.integer_key.compare(u"id", Qt::CaseInsensitive) == 0;
    // Declared so it holds the rowid, but for a column constraint written PRIMARY KEY DESC: its
    // values then are its own, and it stays an ordinary UNIQUE column (as in a table without
    // rowids, which the rebuild refuses by name).
    if (!out.id_is_key && !read.integer_key.isEmpty()) {
        try {
            if (conn.execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT rowid LIMIT 1")
                                 .arg(quoted_identifier(table), quoted_identifier(read.integer_key)))
                    .eof())
                out.rowid_alias = read.integer_key;
        } catch (const ado::database_error&) {
        }
    }
    return out;
}

// The statements that keep the former ids of the rows `fresh` selects (new key, old id, from
// `rows`), in the table made for them when it is not there yet.
QStringList keep_replaced_ids(const QString& table, const QString& fresh, const QString& rows,
                              const QString& declaration)
{
    const QString kept = QString::fromLatin1(replaced_keys_table);
    QString literal = table;
    literal.replace(u'\'', QStringLiteral("''"));
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 %2").arg(kept, declaration),
            QStringLiteral("INSERT INTO %1 (table_name, id, old_id) SELECT '%2', %3 %4")
                .arg(kept, literal, fresh, rows)};
}

// The table made again with its key: the rowid becomes the id of a table without one; an id
// another tool declared otherwise stays each row's where it holds it alone, and the rest take
// new keys above every stored one, in the order of their rows, their former ids kept. Returns
// how many rows took new keys.
std::int64_t rebuild_with_key(ado::connection& conn, const QString& table, const file_columns& columns)
{
    const QString from = quoted_identifier(table);
    const QString own_id = QStringLiteral(
        "rowid IN (SELECT min(rowid) FROM %1 WHERE typeof(id)='integer' GROUP BY id)").arg(from);
    std::int64_t replaced = 0;
    // Counted before the change, which then knows whether views may read other ids by intent. A
    // table without rowids cannot be counted so; the rebuild refuses it by name.
    if (columns.has_id) {
        try {
            ado::recordset counted = conn.execute(QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(from, own_id));
            replaced = counted.eof() ? 0 : counted.collect_at(0).int_payload();
        } catch (const ado::database_error&) {
        }
    }
    const auto make = [&](const QString& declared, const QString& building) {
        const table_declaration read = read_table_declaration(declared);
        if (without_rowid(read))
            throw ado::database_error(
                QStringLiteral("SQLite"),
                QStringLiteral("另一个工具把表%1建成了没有行号的表(WITHOUT ROWID),这样的表加不上自增的编号。"
                               "请它的主人把它改回有行号的表(去掉WITHOUT ROWID)。").arg(table),
                std::int32_t(0x80004005u));
        // Another tool's INTEGER PRIMARY KEY column was each row's rowid, given by the book to
        // every new row. Without an id of its own the rowid becomes the id, and the column
        // stays the id's value; beside an id whose values differ it could not.
        QString alias;
        if (!columns.rowid_alias.isEmpty()) {
            if (columns.has_id)
                throw ado::database_error(
                    QStringLiteral("SQLite"),
                    QStringLiteral("另一个工具把表%1的列%2建成了整数主键(INTEGER PRIMARY KEY),新记录的%2由数据库自动给出;"
                                   "表里另有编号(id)列,升级后编号成为主键,%2就不再自动给出。"
                                   "请它的主人去掉表%1的id列,或把%2改为普通的列并自己给出它的值。")
                        .arg(table, columns.rowid_alias),
                    std::int32_t(0x80004005u));
            alias = columns.rowid_alias;
        }
        const QString made = declaration_with_key(read, building, alias);
        if (made.isEmpty())
            throw ado::database_error(QStringLiteral("SQLite"),
                                      QStringLiteral("cannot read the declaration: ") + declared,
                                      std::int32_t(0x80004005u));
        const QString into = quoted_identifier(building);
        // The column that follows the id is not written: it takes the id's value.
        QStringList written = columns.others;
        written.removeAll(quoted_identifier(alias));
        const QString list = written.join(u',');
        if (!columns.has_id)
            return QStringList{made, QStringLiteral("INSERT INTO %1 (id,%2) SELECT rowid,%2 FROM %3 ORDER BY rowid")
                                         .arg(into, list, from)};
        // The keys an AUTOINCREMENT table would give them, so they can be kept beside the old ids.
        const QString new_key = QStringLiteral(
            "(SELECT max(0, coalesce(max(id), 0)) FROM %1 WHERE typeof(id)='integer') + "
            "row_number() OVER (ORDER BY rowid)").arg(from);
        const QString others = QStringLiteral("FROM %1 WHERE NOT (%2) ORDER BY rowid").arg(from, own_id);
        QStringList statements{
            made,
            QStringLiteral("INSERT INTO %1 (id,%2) SELECT id,%2 FROM %3 WHERE %4 ORDER BY rowid")
                .arg(into, list, from, own_id),
            QStringLiteral("INSERT INTO %1 (id,%2) SELECT %3,%2 %4").arg(into, list, new_key, others)};
        if (replaced > 0)
            statements << keep_replaced_ids(table, new_key + QStringLiteral(", id"), others,
                                            QStringLiteral("(table_name TEXT NOT NULL, id INTEGER NOT NULL, old_id)"));
        return statements;
    };
    change_file_table(conn, table, make, replaced > 0);
    return replaced;
}

std::int64_t give_file_table_its_key(ado::connection& conn, const QString& table)
{
    const file_columns columns = columns_of(conn, table);
    if (!columns.exists || columns.id_is_key)
        return 0;
    return rebuild_with_key(conn, table, columns);
}

// --- A server book -----------------------------------------------------------------------

bool has_primary_key(ado::connection& conn, const QString& table)
{
    return !conn.execute(QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS "
                                        "WHERE TABLE_NAME=? AND CONSTRAINT_TYPE='PRIMARY KEY'"),
                         {ado::variant(table)})
                .eof();
}

bool postgresql(ado::connection& conn)
{
    return conn.provider_name() == u"PostgreSQL";
}

bool id_is_identity(ado::connection& conn, const QString& table)
{
    if (postgresql(conn))
        return !conn.execute(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE "
                                            "table_schema=current_schema() AND table_name=? AND "
                                            "column_name='id' AND is_identity='YES'"),
                             {ado::variant(table)})
                    .eof();
    return !conn.execute(QStringLiteral("SELECT 1 AS k WHERE COLUMNPROPERTY(OBJECT_ID(?), 'id', "
                                        "'IsIdentity') = 1"),
                         {ado::variant(QStringLiteral("dbo.") + table)})
                .eof();
}

// PostgreSQL: the id column itself becomes the identity, 64-bit and never NULL; a row without
// an id of its own (none, or one an earlier row holds) first takes a new key above every
// stored one, its former id kept, and the identity goes on above them all. Returns how many
// rows took new keys.
std::int64_t make_identity_on_postgresql(ado::connection& conn, const QString& table)
{
    const QString t = quoted_identifier(table);
    // A serial id's sequence goes on as it is but no longer belongs to the column, so the
    // identity's own is the one the column names.
    const ado::recordset serial = conn.execute(
        QStringLiteral("SELECT pg_get_serial_sequence(?, 'id') AS s"), {ado::variant(t)});
    const QString sequence = serial.eof() ? QString() : serial.collect_ref(u"s").text_payload();
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id DROP DEFAULT").arg(t));
    if (!sequence.isEmpty())
        conn.execute(QStringLiteral("ALTER SEQUENCE %1 OWNED BY NONE").arg(sequence));
    // 64-bit as the current schema has it, where nothing holds the column to its type (a view
    // that reads it does): an identity of the narrower type still gives keys never given again.
    conn.execute(QStringLiteral("SAVEPOINT id_type"));
    try {
        conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id TYPE bigint USING id::bigint").arg(t));
        conn.execute(QStringLiteral("RELEASE SAVEPOINT id_type"));
    } catch (const ado::database_error&) {
        conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT id_type"));
    }
    // No leading WITH: the driver reads a statement that begins so through a cursor.
    const QString fresh = QStringLiteral(
        "FROM (SELECT COALESCE(max(id), 0) AS m FROM %1) AS top_key, "
        "(SELECT c, id, row_number() OVER (ORDER BY c) AS k FROM "
        "(SELECT ctid AS c, id, row_number() OVER (PARTITION BY id ORDER BY ctid) AS r FROM %1) AS ranked "
        "WHERE id IS NULL OR r > 1) AS fresh").arg(t);
    ado::recordset counted = conn.execute(QStringLiteral("SELECT count(*) AS n ") + fresh);
    const std::int64_t replaced = counted.eof() ? 0 : counted.collect_at(0).int_payload();
    if (replaced > 0) {
        // Read before the rows change, in the same order, so each new key meets its old id.
        for (const QString& sql : keep_replaced_ids(table, QStringLiteral("top_key.m + fresh.k, CAST(fresh.id AS text)"), fresh,
                                                    QStringLiteral("(table_name varchar(128) NOT NULL, id bigint NOT NULL, old_id text)")))
            conn.execute(sql);
        conn.execute(QStringLiteral("UPDATE %1 SET id = top_key.m + fresh.k ").arg(t) + fresh +
                     QStringLiteral(" WHERE %1.ctid = fresh.c").arg(t));
    }
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id SET NOT NULL").arg(t));
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id ADD GENERATED BY DEFAULT AS IDENTITY").arg(t));
    conn.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), max(id)) FROM %2 "
                                "HAVING max(id) IS NOT NULL").arg(table, t));
    return replaced;
}

// A server book: the identity key where it is missing, the identity where the id is none, and
// the primary key on an id without one. Probed through the catalogue, so a current book runs
// no change. Returns how many rows took new keys.
std::int64_t add_identity_key(ado::connection& conn, const QString& table)
{
    if (!has_id(conn, table)) {
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD id bigint IDENTITY(1,1) NOT NULL "
                                    "CONSTRAINT PK_%1 PRIMARY KEY CLUSTERED")
                         .arg(table));
        return 0;
    }
    std::int64_t replaced = 0;
    if (!id_is_identity(conn, table)) {
        conn.begin_trans();
        try {
            if (postgresql(conn))
                replaced = make_identity_on_postgresql(conn, table);
            else // no way to make a column an identity in place: the table is made again
                rebuild_with_identity_on_sql_server(conn, table);
            conn.commit_trans();
        } catch (const ado::database_error&) {
            if (conn.in_transaction())
                conn.rollback_trans();
            throw;
        }
    }
    if (!has_primary_key(conn, table))
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD CONSTRAINT PK_%1 PRIMARY KEY CLUSTERED (id)")
                         .arg(table));
    return replaced;
}

QString left_as_it_was(const QString& table, const ado::database_error& e)
{
    return QStringLiteral("%1的记录没能加上自己的编号,保持原样。原因:%2").arg(screen_name(table), change_failure_reason(table, e));
}

} // namespace

row_keys_outcome give_rows_keys(ado::connection& conn)
{
    // The rowid is the file database's, whichever dialect the book is worked in.
    const bool file = conn.provider_name() == u"SQLite";
    row_keys_outcome outcome;
    QStringList told;
    for (const char* name : keyless_tables) {
        const QString table = QString::fromLatin1(name);
        try {
            const std::int64_t replaced =
                file ? give_file_table_its_key(conn, table) : add_identity_key(conn, table);
            if (replaced > 0)
                outcome.replaced.push_back({table, replaced});
        } catch (const ado::database_error& e) {
            told << left_as_it_was(table, e);
            if (table_exists(conn, table) && !has_id(conn, table))
                outcome.usable = false;
        }
    }
    outcome.told = told.join(QStringLiteral("\r\n"));
    return outcome;
}

QString replaced_keys_text(const std::vector<replaced_keys>& replaced)
{
    QStringList lines;
    for (const replaced_keys& r : replaced) {
        lines << QStringLiteral("%1:%2条记录").arg(screen_name(r.table)).arg(r.rows);
    }
    return QStringLiteral("以下记录原来的编号是其他程序写的文字、重复的编号或空值,\r\n已经换成了新的编号:\r\n%1\r\n"
                          "原来的编号保存在数据库的表%2中\r\n(table_name是表名,id是新编号,old_id是原来的编号)。")
        .arg(lines.join(QStringLiteral("\r\n")), QLatin1String(replaced_keys_table));
}

QStringList tables_without_id(ado::connection& conn)
{
    QStringList out;
    for (const char* name : keyless_tables) {
        const QString table = QString::fromLatin1(name);
        if (table_exists(conn, table) && !has_id(conn, table))
            out << table;
    }
    return out;
}
