#include "data/doc/operation.h"

#include "data/convert.h"
#include "data/doc/result_text.h"

ado::recordset operation::open(const QString& sql, const params& values)
{
    return m_conn.execute(sql, values);
}

ado::recordset operation::execute(const QString& sql, const params& values)
{
    return m_conn.execute(sql, values);
}

QString operation::insert_identity(const QString& sql_server_batch, const QString& file_insert,
                                   const params& values, const QString& reread_sql, int& new_id,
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
    new_id = variant_to_int(identity.collect(u"id"));
    identity.close();
    row = open(reread_sql, {ado::variant(std::int32_t(new_id))});
    if (row.eof())
        return text_reread_failed;
    return result_ok;
}

QString operation::insert_unique(const QString& name_query, const QString& name,
                                 const QString& refusal_text, const QString& insert_sql,
                                 const params& values)
{
    {
        ado::recordset existing = open(name_query, {ado::variant(name)});
        if (!existing.eof())
            return refusal_text;
    }
    execute(insert_sql, values);
    return result_ok;
}

ado::recordset operation::open_named_row(QStringView table, const QString& name)
{
    const QString select = QStringLiteral("SELECT * FROM ") + table.toString();
    ado::recordset rs = open(select + QStringLiteral(" WHERE name=?"), {ado::variant(name)});
    if (!rs.eof())
        return rs;
    // Only a name stored with blanks around it gets here; these tables hold a few rows.
    for (rs = open(select); !rs.eof(); rs.move_next())
        if (rs.collect_ref(u"name").text_payload().trimmed() == name)
            break;
    return rs;
}

QString operation::stored_name(QStringView table, const QString& name)
{
    const ado::recordset rs = open_named_row(table, name);
    return rs.eof() ? name : rs.collect_ref(u"name").text_payload();
}
