#include "data/doc/operation.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/listed_names.h"

ado::recordset operation::open(const QString& sql, const params& values)
{
    return m_conn.execute(sql, values);
}

ado::recordset operation::execute(const QString& sql, const params& values)
{
    return m_conn.execute(sql, values);
}

QString operation::insert_identity(const QString& sql_server_batch, const QString& file_insert,
                                   const params& values, const QString& reread_sql,
                                   std::int64_t& new_id,
                                   ado::recordset& row)
{
    ado::recordset identity;
    if (m_sql_server) {
        identity = execute(sql_server_batch, values);
    } else {
        execute(file_insert, values);
        identity = execute(QStringLiteral(" SELECT @@IDENTITY AS id "));
    }
    if (!identity.is_open() || identity.field_count() == 0 || identity.eof())
        return text_no_identity;
    new_id = variant_to_key(identity.collect(u"id"));
    identity.close();
    row = open(reread_sql, {ado::variant(new_id)});
    if (row.eof())
        return text_reread_failed;
    return result_ok;
}

QString operation::insert_unique(QStringView table, const QString& name,
                                 const QString& refusal_text, const QString& insert_sql,
                                 const params& values)
{
    if (holds_name(table, name))
        return refusal_text;
    execute(insert_sql, values);
    return result_ok;
}

namespace {

// Whether a row that `select` (a SELECT of name ending in a WHERE clause whose values are
// `values`) reads is listed under `name`.
bool selects_name(operation& op, const QString& select, const operation::params& values,
                  const QString& name)
{
    // The database's own match first: its collation may also ignore case. A name holding U+0000,
    // which a server takes as no value, is compared by the reading alone.
    if (!name.contains(QChar(0))) {
        operation::params with_name = values;
        with_name.push_back(ado::variant(name));
        if (!op.open(select + QStringLiteral(" AND name=?"), with_name).eof())
            return true;
    }
    for (ado::recordset rs = op.open(select, values); !rs.eof(); rs.move_next())
        if (same_listed_name(rs.collect_ref(u"name").text_payload(), name))
            return true;
    return false;
}

} // namespace

bool operation::holds_name(QStringView table, const QString& name)
{
    return selects_name(*this, QStringLiteral("SELECT name FROM %1 WHERE 1=1").arg(table), {},
                        name);
}

bool operation::holds_name(QStringView table, const QString& name, QStringView key,
                           std::int64_t id)
{
    return selects_name(*this, QStringLiteral("SELECT name FROM %1 WHERE %2<>?").arg(table, key),
                        {ado::variant(id)}, name);
}

ado::recordset operation::open_row(QStringView table, std::int64_t key)
{
    return m_conn.open_row(table.toString(), ado::variant(key));
}

std::int64_t operation::last_insert_key()
{
    // The identity on SQL Server, the rowid on the file database: each is the row's key there.
    return variant_to_key(execute(QStringLiteral(" SELECT @@IDENTITY AS id ")).collect(u"id"));
}
