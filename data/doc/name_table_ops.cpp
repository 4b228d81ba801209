#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgshipin_type.h"

// Categories, units and specifications: three tables of a name and a remark, served alike.
// There is no change: a name is corrected by deleting it and adding the new one.

namespace {

struct name_table {
    QString table;
    QString load_sql;
    QString insert_sql;
    QString delete_sql; // one '?': the id where the table has one, else the name as stored
    QString log_prefix;
    bool has_id;
};

name_table make_table(const QString& table, const QString& log_prefix, bool has_id)
{
    return {table,
            QStringLiteral("SELECT * FROM %1 ").arg(table),
            QStringLiteral("INSERT INTO  %1(name,beizhu)  VALUES(?,?) ").arg(table),
            QStringLiteral("DELETE FROM %1 WHERE %2=? ")
                .arg(table, has_id ? QStringLiteral("id") : QStringLiteral("name")),
            log_prefix,
            has_id};
}

const name_table& shipin_type_table()
{
    static const name_table t =
        make_table(QStringLiteral("shipin_type"), QStringLiteral("物资类别:"), false);
    return t;
}

const name_table& jiliangdanwei_table()
{
    static const name_table t =
        make_table(QStringLiteral("jiliangdanwei"), QStringLiteral("计量单位:"), false);
    return t;
}

const name_table& guige_info_table()
{
    static const name_table t = make_table(QStringLiteral("guige_info"), QStringLiteral("规格:"), true);
    return t;
}

// Stored as the list reads it back.
jgshipin_type& as_read(jgshipin_type& r)
{
    keep_as_read(r);
    return r;
}

const QString text_duplicate_name = QStringLiteral("增加失败:要添加的类别名称已经存在!.");

QString load_names(ClarquentDoc& doc, const name_table& t, const jgname_query& filter,
                   std::vector<jgshipin_type>& out)
{
    return doc.run_load([&](operation& op) -> QString {
        const sql_where where = build_where_clause_name(filter, doc.sql_server_dialect);
        ado::recordset rs = op.execute(t.load_sql + where.clause(), where.params);
        if (rs.eof())
            return result_ok;
        const name_reader reader(rs);
        const int id_at = t.has_id ? column_at(rs, u"id") : -1;
        for (; !rs.eof(); rs.move_next()) {
            jgshipin_type& r = out.emplace_back(read_named_row(reader, rs));
            if (id_at >= 0)
                r.id = cell_to_int(rs.cell_at(id_at));
        }
        return result_ok;
    });
}

QString add_name(ClarquentDoc& doc, const name_table& t, jgshipin_type& record)
{
    record.stored_name = record.name;
    return doc.run_change(
        [&](operation& op) -> QString {
            const QString inserted =
                op.insert_unique(t.table, record.name, text_duplicate_name, t.insert_sql,
                                 {ado::variant(record.name), ado::variant(record.beizhu)});
            if (inserted != result_ok || !t.has_id)
                return inserted;
            // Handed back with the id the insert gave: a delete from the list takes it.
            const ado::recordset row = op.open_stored_row(t.table, record.name);
            if (!row.eof())
                record.id = variant_to_int(row.collect_ref(u"id"));
            return result_ok;
        },
        ClarquentDoc::log_spec{t.log_prefix + record.name, QStringLiteral("增加")});
}

// The row the list read: by its id where the table has one, else by its name as stored.
QString delete_name(ClarquentDoc& doc, const name_table& t, const jgshipin_type& row)
{
    return doc.run_change(
        [&](operation& op) -> QString {
            op.execute(t.delete_sql, {t.has_id ? ado::variant(std::int32_t(row.id))
                                               : ado::variant(row.stored_name)});
            return result_ok;
        },
        ClarquentDoc::log_spec{t.log_prefix + row.name, QStringLiteral("删除")});
}

} // namespace

QString ClarquentDoc::load_shipin_type(const jgname_query& filter, std::vector<jgshipin_type>& out)
{
    return load_names(*this, shipin_type_table(), filter, out);
}

QString ClarquentDoc::load_jiliangdanwei(const jgname_query& filter,
                                         std::vector<jgjiliangdanwei>& out)
{
    return load_names(*this, jiliangdanwei_table(), filter, out);
}

QString ClarquentDoc::load_guige_info(const jgname_query& filter, std::vector<jgjiliangdanwei>& out)
{
    return load_names(*this, guige_info_table(), filter, out);
}

QString ClarquentDoc::add_shipin_type(jgshipin_type* record)
{
    const QString refused = text_refusal(QStringLiteral("shipin_type"), as_read(*record));
    return refused.isEmpty() ? add_name(*this, shipin_type_table(), *record) : refused;
}

QString ClarquentDoc::add_jiliangdanwei(jgjiliangdanwei* record)
{
    const QString refused = text_refusal(QStringLiteral("jiliangdanwei"), as_read(*record));
    return refused.isEmpty() ? add_name(*this, jiliangdanwei_table(), *record) : refused;
}

QString ClarquentDoc::add_guige_info(jgjiliangdanwei* record)
{
    const QString refused = text_refusal(QStringLiteral("guige_info"), as_read(*record));
    return refused.isEmpty() ? add_name(*this, guige_info_table(), *record) : refused;
}

QString ClarquentDoc::delete_shipin_type(const jgshipin_type& row)
{
    return delete_name(*this, shipin_type_table(), row);
}

QString ClarquentDoc::delete_jiliangdanwei(const jgjiliangdanwei& row)
{
    return delete_name(*this, jiliangdanwei_table(), row);
}

QString ClarquentDoc::delete_guige_info(const jgjiliangdanwei& row)
{
    return delete_name(*this, guige_info_table(), row);
}
