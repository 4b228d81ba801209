#include "data/doc/sql_server_rebuild.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <algorithm>

namespace {

QString bracketed(QString name)
{
    name.replace(u']', QStringLiteral("]]"));
    return u'[' + name + u']';
}

QString in_dbo(const QString& table)
{
    return QStringLiteral("dbo.") + bracketed(table);
}

QString key_list(const sql_server_index& index)
{
    QStringList keys;
    for (const sql_server_index_column& c : index.columns)
        if (!c.included)
            keys << bracketed(c.name) + (c.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return keys.join(QStringLiteral(", "));
}

QString index_again(const QString& t, const sql_server_index& index)
{
    const QString kind = index.clustered ? QStringLiteral("CLUSTERED") : QStringLiteral("NONCLUSTERED");
    if (index.primary_key || index.unique_constraint)
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 %4 (%5)")
            .arg(t, bracketed(index.name),
                 index.primary_key ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"), kind,
                 key_list(index));
    QString sql = QStringLiteral("CREATE %1%2 INDEX %3 ON %4 (%5)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), kind,
                           bracketed(index.name), t, key_list(index));
    QStringList included;
    for (const sql_server_index_column& c : index.columns)
        if (c.included)
            included << bracketed(c.name);
    if (!included.isEmpty())
        sql += QStringLiteral(" INCLUDE (%1)").arg(included.join(QStringLiteral(", ")));
    if (!index.filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.filter;
    return sql;
}

QString permission_again(const QString& t, const sql_server_permission& p)
{
    const QString column = p.column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(bracketed(p.column));
    const QString verb = p.state == 'D' ? QStringLiteral("DENY") : QStringLiteral("GRANT");
    QString sql = QStringLiteral("%1 %2%3 ON OBJECT::%4 TO %5")
                      .arg(verb, p.permission, column, t, bracketed(p.grantee));
    if (p.state == 'W')
        sql += QStringLiteral(" WITH GRANT OPTION");
    return sql;
}

bool is_id(const QString& column)
{
    return column.compare(u"id", Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList sql_server_objects_again(const QString& table, const sql_server_table& kept)
{
    const QString t = in_dbo(table);
    QStringList out;
    // The clustered index first: made after them, it would rebuild every other.
    std::vector<const sql_server_index*> indexes;
    for (const sql_server_index& i : kept.indexes)
        indexes.push_back(&i);
    std::stable_partition(indexes.begin(), indexes.end(),
                          [](const sql_server_index* i) { return i->clustered; });
    for (const sql_server_index* i : indexes) {
        out << index_again(t, *i);
        if (i->disabled)
            out << QStringLiteral("ALTER INDEX %1 ON %2 DISABLE").arg(bracketed(i->name), t);
    }
    const QString name_index = QStringLiteral("IX_%1_name").arg(table);
    const bool has_name_index = std::any_of(kept.indexes.begin(), kept.indexes.end(), [&](const sql_server_index& i) {
        return i.name.compare(name_index, Qt::CaseInsensitive) == 0;
    });
    if (!has_name_index && kept.columns.contains(QStringLiteral("name"), Qt::CaseInsensitive))
        out << QStringLiteral("CREATE INDEX %1 ON %2 ([name])").arg(bracketed(name_index), t);
    // The id is an identity now, which takes no default.
    for (const sql_server_default& d : kept.defaults)
        if (!is_id(d.column))
            out << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 DEFAULT %3 FOR %4")
                       .arg(t, bracketed(d.name), d.definition, bracketed(d.column));
    for (const sql_server_check& c : kept.checks) {
        out << QStringLiteral("ALTER TABLE %1 WITH %2 ADD CONSTRAINT %3 CHECK %4")
                   .arg(t, c.trusted ? QStringLiteral("CHECK") : QStringLiteral("NOCHECK"),
                        bracketed(c.name), c.definition);
        if (c.disabled)
            out << QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(t, bracketed(c.name));
    }
    // A trigger is made again under the settings it was made under (its text reads by them),
    // each CREATE TRIGGER a batch of its own.
    for (const sql_server_trigger& trigger : kept.triggers) {
        if (!trigger.quoted_identifier)
            out << QStringLiteral("SET QUOTED_IDENTIFIER OFF");
        if (!trigger.ansi_nulls)
            out << QStringLiteral("SET ANSI_NULLS OFF");
        out << trigger.definition;
        if (!trigger.ansi_nulls)
            out << QStringLiteral("SET ANSI_NULLS ON");
        if (!trigger.quoted_identifier)
            out << QStringLiteral("SET QUOTED_IDENTIFIER ON");
        if (trigger.disabled)
            out << QStringLiteral("DISABLE TRIGGER %1 ON %2").arg(bracketed(trigger.name), t);
    }
    for (const sql_server_permission& p : kept.permissions)
        out << permission_again(t, p);
    return out;
}

sql_server_rebuild sql_server_identity_rebuild(const QString& table, const sql_server_table& kept)
{
    sql_server_rebuild plan;
    for (const sql_server_trigger& trigger : kept.triggers)
        if (trigger.definition.trimmed().isEmpty()) {
            plan.refusal = QStringLiteral("触发器%1的定义读不到(已加密),无法重建").arg(trigger.name);
            return plan;
        }
    QStringList others;
    for (const QString& c : kept.columns)
        others << bracketed(c);
    const QString list = others.join(u',');
    const QString building = table + QStringLiteral("__rebuilt");
    const QString t = in_dbo(table);
    const QString b = in_dbo(building);
    plan.before_copy = {
        QStringLiteral("DECLARE @top bigint = (SELECT ISNULL(MAX(CAST(id AS bigint)), 0) FROM %1); "
                       "WITH ranked AS (SELECT id, ROW_NUMBER() OVER (PARTITION BY id ORDER BY (SELECT NULL)) AS r "
                       "FROM %1), fresh AS (SELECT id, ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS k "
                       "FROM ranked WHERE id IS NULL OR r > 1) UPDATE fresh SET id = @top + k")
            .arg(t),
        QStringLiteral("SELECT %2 INTO %1 FROM %3 WHERE 1=0").arg(b, list, t),
        QStringLiteral("ALTER TABLE %1 ADD id bigint IDENTITY(1,1) NOT NULL").arg(b)};
    plan.identity_insert_on = QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(b);
    plan.copy = QStringLiteral("INSERT INTO %1 (id,%2) SELECT id,%2 FROM %3").arg(b, list, t);
    plan.identity_insert_off = QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(b);
    plan.after_copy = {QStringLiteral("DROP TABLE %1").arg(t),
                       QStringLiteral("EXEC sp_rename 'dbo.%1', '%2'").arg(building, table)};
    plan.after_copy << sql_server_objects_again(table, kept);
    return plan;
}

sql_server_table read_sql_server_table(ado::connection& conn, const QString& table)
{
    const std::vector<ado::variant> object{ado::variant(QStringLiteral("dbo.") + table)};
    const auto text = [](const ado::recordset& rs, const char16_t* column) {
        return rs.collect_ref(column).text_payload();
    };
    const auto yes = [](const ado::recordset& rs, const char16_t* column) {
        return rs.collect_ref(column).int_payload() != 0;
    };
    const auto each_row = [&](const QString& sql, const auto& row) {
        for (ado::recordset rs = conn.execute(sql, object); !rs.eof(); rs.move_next())
            row(rs);
    };
    sql_server_table kept;
    each_row(QStringLiteral("SELECT name AS c FROM sys.columns WHERE object_id=OBJECT_ID(?) AND name<>'id' "
                            "ORDER BY column_id"),
             [&](const ado::recordset& rs) { kept.columns << text(rs, u"c"); });
    each_row(QStringLiteral(
                 "SELECT i.name AS n, CAST(i.is_primary_key AS int) AS pk, CAST(i.is_unique_constraint AS int) AS uq, "
                 "CAST(i.is_unique AS int) AS u, CASE WHEN i.type=1 THEN 1 ELSE 0 END AS cl, "
                 "CAST(i.is_disabled AS int) AS off, i.filter_definition AS f, c.name AS c, "
                 "CAST(ic.is_descending_key AS int) AS dsc, CAST(ic.is_included_column AS int) AS inc "
                 "FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id "
                 "JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id "
                 "WHERE i.object_id=OBJECT_ID(?) AND i.type IN (1,2) AND i.is_hypothetical=0 "
                 "ORDER BY i.index_id, ic.is_included_column, ic.key_ordinal, ic.index_column_id"),
             [&](const ado::recordset& rs) {
                 const QString name = text(rs, u"n");
                 if (kept.indexes.empty() || kept.indexes.back().name != name) {
                     sql_server_index index;
                     index.name = name;
                     index.primary_key = yes(rs, u"pk");
                     index.unique_constraint = yes(rs, u"uq");
                     index.unique = yes(rs, u"u");
                     index.clustered = yes(rs, u"cl");
                     index.disabled = yes(rs, u"off");
                     index.filter = text(rs, u"f");
                     kept.indexes.push_back(std::move(index));
                 }
                 kept.indexes.back().columns.push_back({text(rs, u"c"), yes(rs, u"dsc"), yes(rs, u"inc")});
             });
    each_row(QStringLiteral("SELECT d.name AS n, c.name AS c, d.definition AS d FROM sys.default_constraints d "
                            "JOIN sys.columns c ON c.object_id=d.parent_object_id AND c.column_id=d.parent_column_id "
                            "WHERE d.parent_object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.defaults.push_back({text(rs, u"n"), text(rs, u"c"), text(rs, u"d")});
             });
    each_row(QStringLiteral("SELECT name AS n, definition AS d, CAST(is_disabled AS int) AS off, "
                            "CAST(is_not_trusted AS int) AS untrusted FROM sys.check_constraints "
                            "WHERE parent_object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.checks.push_back({text(rs, u"n"), text(rs, u"d"), yes(rs, u"off"), !yes(rs, u"untrusted")});
             });
    each_row(QStringLiteral("SELECT t.name AS n, m.definition AS d, CAST(t.is_disabled AS int) AS off, "
                            "CAST(m.uses_quoted_identifier AS int) AS qi, CAST(m.uses_ansi_nulls AS int) AS an "
                            "FROM sys.triggers t LEFT JOIN sys.sql_modules m ON m.object_id=t.object_id "
                            "WHERE t.parent_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.triggers.push_back(
                     {text(rs, u"n"), text(rs, u"d"), yes(rs, u"off"), yes(rs, u"qi"), yes(rs, u"an")});
             });
    each_row(QStringLiteral("SELECT p.state AS s, p.permission_name AS p, COL_NAME(p.major_id, p.minor_id) AS c, "
                            "USER_NAME(p.grantee_principal_id) AS g FROM sys.database_permissions p "
                            "WHERE p.class=1 AND p.major_id=OBJECT_ID(?) AND p.state IN ('G','W','D')"),
             [&](const ado::recordset& rs) {
                 const QString state = text(rs, u"s");
                 kept.permissions.push_back({state.isEmpty() ? 'G' : char(state.at(0).toLatin1()), text(rs, u"p"),
                                             text(rs, u"c"), text(rs, u"g")});
             });
    return kept;
}

void rebuild_with_identity_on_sql_server(ado::connection& conn, const QString& table)
{
    const sql_server_rebuild plan = sql_server_identity_rebuild(table, read_sql_server_table(conn, table));
    if (!plan.refusal.isEmpty())
        throw ado::database_error(QStringLiteral("ODBC"), plan.refusal);
    for (const QString& sql : plan.before_copy)
        conn.execute(sql);
    conn.execute(plan.identity_insert_on);
    try {
        conn.execute(plan.copy);
    } catch (const ado::database_error&) {
        // The session would keep it on and refuse it for the next table.
        try {
            conn.execute(plan.identity_insert_off);
        } catch (const ado::database_error&) {
        }
        throw;
    }
    conn.execute(plan.identity_insert_off);
    for (const QString& sql : plan.after_copy)
        conn.execute(sql);
}
