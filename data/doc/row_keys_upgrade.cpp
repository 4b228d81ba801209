#include "data/doc/row_keys_upgrade.h"

#include "data/doc/result_text.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QStringList>

namespace {

// The tables an earlier program created without an id. Names come from here, never from outside.
const char* const keyless_tables[] = {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type",
                                      "user_info"};

QString quoted(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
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

// The file database: the table made again as it was declared, with the id first. Its columns
// keep their declared types, so every value keeps its storage class and bytes; its indexes and
// triggers are made again as they were.
void rebuild_with_id(ado::connection& conn, const QString& table)
{
    QString declared;
    QStringList others; // the table's indexes and triggers, as declared
    for (ado::recordset rs = conn.execute(
             QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name=? AND sql IS NOT NULL"),
             {ado::variant(table)});
         !rs.eof(); rs.move_next()) {
        const QString sql = rs.collect_ref(u"sql").text_payload();
        if (rs.collect_ref(u"type").text_payload() == u"table")
            declared = sql;
        else
            others << sql;
    }
    const qsizetype open = declared.indexOf(u'(');
    if (open < 0)
        throw ado::database_error(QStringLiteral("SQLite"),
                                  QStringLiteral("no declaration of table ") + table,
                                  std::int32_t(0x80004005u));
    QStringList columns;
    for (ado::recordset rs = conn.execute(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
         !rs.eof(); rs.move_next())
        columns << quoted(rs.collect_ref(u"name").text_payload());
    const QString list = columns.join(u',');
    const QString old_rows = table + QStringLiteral("__by_rowid");

    conn.begin_trans();
    try {
        conn.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, old_rows));
        conn.execute(declared.left(open + 1) + QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, ") +
                     declared.mid(open + 1));
        conn.execute(QStringLiteral("INSERT INTO %1 (id,%2) SELECT rowid,%2 FROM %3 ORDER BY rowid")
                         .arg(table, list, old_rows));
        conn.execute(QStringLiteral("DROP TABLE %1").arg(old_rows));
        for (const QString& sql : others)
            conn.execute(sql);
        conn.commit_trans();
    } catch (const ado::database_error&) {
        conn.rollback_trans();
        throw;
    }
}

bool has_primary_key(ado::connection& conn, const QString& table)
{
    return !conn.execute(QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS "
                                        "WHERE TABLE_NAME=? AND CONSTRAINT_TYPE='PRIMARY KEY'"),
                         {ado::variant(table)})
                .eof();
}

// A server book: the identity key where it is missing, and the primary key on an id without
// one. Probed through the information schema, which both servers keep, so a current book
// runs no change.
void add_identity_key(ado::connection& conn, const QString& table)
{
    if (!has_id(conn, table)) {
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD id bigint IDENTITY(1,1) NOT NULL "
                                    "CONSTRAINT PK_%1 PRIMARY KEY CLUSTERED")
                         .arg(table));
        return;
    }
    if (!has_primary_key(conn, table))
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD CONSTRAINT PK_%1 PRIMARY KEY CLUSTERED (id)")
                         .arg(table));
}

} // namespace

QString give_rows_keys(ado::connection& conn)
{
    // The rowid is the file database's, whichever dialect the book is worked in.
    const bool file = conn.provider_name() == u"SQLite";
    QString result = result_ok;
    for (const char* name : keyless_tables) {
        const QString table = QString::fromLatin1(name);
        try {
            if (!file)
                add_identity_key(conn, table);
            else if (!has_id(conn, table))
                rebuild_with_id(conn, table);
        } catch (const ado::database_error& e) {
            if (result == result_ok)
                result = database_error_text(e);
        }
    }
    return result;
}
