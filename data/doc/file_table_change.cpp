#include "data/doc/file_table_change.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QStringList>

namespace {

QString cell_text(const ado::variant& v)
{
    return v.text_payload().isEmpty() && !v.is_null() ? QString::number(v.int_payload())
                                                      : v.text_payload();
}

// A setting of the connection, as the number it is.
QString pragma_value(ado::connection& conn, const char* pragma)
{
    ado::recordset rs = conn.execute(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    return rs.eof() ? QStringLiteral("0") : cell_text(rs.collect_at(0));
}

// What PRAGMA foreign_key_check says of the book: how many rows break each reference (counted,
// since a row's rowid may change with its table), or the error it stops with (a REFERENCES
// clause naming columns with no unique index).
QStringList foreign_key_findings(ado::connection& conn)
{
    QStringList out;
    try {
        for (ado::recordset rs = conn.execute(QStringLiteral(
                 "SELECT \"table\", parent, fkid, count(*) FROM pragma_foreign_key_check "
                 "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"));
             !rs.eof(); rs.move_next()) {
            QStringList row;
            for (int i = 0; i < rs.field_count(); ++i)
                row << cell_text(rs.collect_at(i));
            out << row.join(u'|');
        }
    } catch (const ado::database_error& e) {
        out << e.description();
    }
    return out;
}

// Foreign keys off for as long as it lives, as they were after it; the pragma is a no-op
// inside a transaction, so it is set before the change begins.
class foreign_keys_off {
public:
    explicit foreign_keys_off(ado::connection& conn)
        : m_conn(conn), m_were_on(pragma_value(conn, "foreign_keys") == u"1")
    {
        if (m_were_on)
            m_conn.execute_as_written(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }
    ~foreign_keys_off()
    {
        try {
            if (m_were_on)
                m_conn.execute_as_written(QStringLiteral("PRAGMA foreign_keys=ON"));
        } catch (const ado::database_error&) {
        }
    }
    foreign_keys_off(const foreign_keys_off&) = delete;
    foreign_keys_off& operator=(const foreign_keys_off&) = delete;

private:
    ado::connection& m_conn;
    bool m_were_on;
};

void rename_without_rewriting(ado::connection& conn, const QString& from, const QString& to)
{
    // Renamed so, SQLite neither rewrites what names the old table's name (the view, trigger or
    // REFERENCES clause that names the table being changed) nor refuses for objects that name
    // a table not there while the name is free.
    const QString legacy = pragma_value(conn, "legacy_alter_table");
    conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    try {
        conn.execute_as_written(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                    .arg(quoted_identifier(from), quoted_identifier(to)));
    } catch (const ado::database_error&) {
        conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=") + legacy);
        throw;
    }
    conn.execute_as_written(QStringLiteral("PRAGMA legacy_alter_table=") + legacy);
}

} // namespace

QString quoted_identifier(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString stored_declaration(ado::connection& conn, const QString& table)
{
    ado::recordset rs = conn.execute(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
        {ado::variant(table)});
    return rs.eof() ? QString() : rs.collect_ref(u"sql").text_payload();
}

void change_file_table(ado::connection& conn, const QString& table, const file_table_build& make)
{
    const foreign_keys_off keys_off(conn);
    conn.begin_trans();
    try {
        const QString declared = stored_declaration(conn, table);
        if (declared.isEmpty())
            throw ado::database_error(QStringLiteral("SQLite"), QStringLiteral("no such table: ") + table,
                                      std::int32_t(0x80004005u));
        QString building = table + QStringLiteral("__rebuilt");
        while (!stored_declaration(conn, building).isEmpty())
            building += u'_';
        // The table's own indexes and triggers, as declared; those SQLite makes for a UNIQUE or
        // PRIMARY KEY constraint have no text and come back with the declaration.
        QStringList own;
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name=? COLLATE NOCASE AND "
                                "type IN ('index','trigger') AND sql IS NOT NULL ORDER BY rowid"),
                 {ado::variant(table)});
             !rs.eof(); rs.move_next())
            own << rs.collect_ref(u"sql").text_payload();
        const QStringList checked_before = foreign_key_findings(conn);

        for (const QString& sql : make(declared, building))
            conn.execute_as_written(sql);
        conn.execute_as_written(QStringLiteral("DROP TABLE ") + quoted_identifier(table));
        rename_without_rewriting(conn, building, table);
        for (const QString& sql : own)
            conn.execute_as_written(sql);

        const QStringList checked_after = foreign_key_findings(conn);
        if (checked_after != checked_before)
            throw ado::database_error(QStringLiteral("SQLite"),
                                      QStringLiteral("foreign key check: ") + checked_after.join(u"; "),
                                      std::int32_t(0x80004005u));
        conn.commit_trans();
    } catch (const ado::database_error&) {
        if (conn.in_transaction())
            conn.rollback_trans();
        throw;
    }
}
