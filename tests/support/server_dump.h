#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QStringList>

#include <string>

// Everything a refused start must leave as it was on a PostgreSQL book, one line an item: the
// schema's relations, columns, constraints, indexes, triggers (and whether each is enabled),
// views and sequences, and every table's rows. Read on `conn`, which must reach every table (a
// connection that another holds a table from waits for it).
inline QStringList server_dump(ado::connection& conn)
{
    QStringList out;
    const auto read = [&](const QString& sql) {
        for (ado::recordset rs = conn.execute(sql); !rs.eof(); rs.move_next())
            out << rs.collect_at(0).text_payload();
    };
    const QString here = QStringLiteral("current_schema()::regnamespace");
    read(QStringLiteral("SELECT relname || ' ' || relkind::text FROM pg_class WHERE relnamespace = %1 ORDER BY 1").arg(here));
    read(QStringLiteral("SELECT a.attrelid::regclass::text || '.' || a.attname || ' ' || a.attnum || ' ' || "
                        "format_type(a.atttypid, a.atttypmod) || ' ' || a.attnotnull || ' [' || a.attidentity::text || "
                        "a.attgenerated::text || '] ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a "
                        "JOIN pg_class c ON c.oid = a.attrelid LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND "
                        "d.adnum = a.attnum WHERE c.relnamespace = %1 AND a.attnum > 0 AND NOT a.attisdropped ORDER BY 1")
             .arg(here));
    read(QStringLiteral("SELECT conrelid::regclass::text || ' ' || conname || ' ' || pg_get_constraintdef(oid) "
                        "FROM pg_constraint WHERE connamespace = %1 ORDER BY 1").arg(here));
    read(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1"));
    read(QStringLiteral("SELECT pg_get_triggerdef(oid) || ' ' || tgenabled::text FROM pg_trigger WHERE NOT tgisinternal "
                        "ORDER BY 1"));
    read(QStringLiteral("SELECT viewname || ' ' || definition FROM pg_views WHERE schemaname = current_schema() ORDER BY 1"));
    read(QStringLiteral("SELECT sequencename || ' ' || coalesce(last_value::text, '-') FROM pg_sequences "
                        "WHERE schemaname = current_schema() ORDER BY 1"));
    QStringList tables;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY 1"));
         !rs.eof(); rs.move_next())
        tables << rs.collect_at(0).text_payload();
    for (const QString& t : tables)
        read(QStringLiteral("SELECT '%1 ' || r::text FROM %1 AS r ORDER BY 1").arg(t));
    return out;
}

// What differs between two dumps, in a form a failing check shows: each line only `after` has
// ("+ "), each line only `before` has ("- "). Empty when they are alike.
inline std::string dump_changes(const QStringList& before, const QStringList& after)
{
    QStringList gone = before, came;
    for (const QString& line : after)
        if (!gone.removeOne(line))
            came << line;
    QString out;
    for (const QString& line : gone)
        out += QStringLiteral("- ") + line + u'\n';
    for (const QString& line : came)
        out += QStringLiteral("+ ") + line + u'\n';
    return out.toStdString();
}
