/*
 * Three name-and-remark tables share one set of load, add and delete routines, each table given by
 * a name_table descriptor. Each routine runs its SQL inside the document's run_load, run_change or
 * run_delete frame. An add goes ahead only when text_refusal returns empty, and it writes the new
 * key back into the record. A delete finds its row by the key the list read, and its log entry
 * carries the table's prefix and the name.
 */
#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgshipin_type.h"

// Categories, units and specifications: three tables of a name and a remark, served alike.
// There is no change: a name is corrected by deleting it and adding the new one.

namespace {

// One table's texts: its name for the SELECT and the duplicate check, the INSERT built from that
// name, and the prefix a log entry puts before a record's name.
struct name_table {
    QString table;
    QString insert_sql;
    QString log_prefix;
};

name_table make_table(const QString& table, const QString& log_prefix)
{
    // The two '?' take the name and then the remark, the order in which add_name binds them.
    return {table,
            QStringLiteral("INSERT INTO  %1(name,beizhu)  VALUES(?,?) ").arg(table), log_prefix};
}

const name_table& shipin_type_table()
{
    // A function-local static, built on the first call and kept afterwards, so every add on this
    // table reuses one INSERT text.
    static const name_table t = make_table(QStringLiteral("shipin_type"), QStringLiteral("物资类别:"));
    return t;
}

const name_table& jiliangdanwei_table()
{
    static const name_table t =
        make_table(QStringLiteral("jiliangdanwei"), QStringLiteral("计量单位:"));
    return t;
}

const name_table& guige_info_table()
{
    static const name_table t = make_table(QStringLiteral("guige_info"), QStringLiteral("规格:"));
    return t;
}

// Stored as the list reads it back.
jgshipin_type& as_read(jgshipin_type& r)
{
    // Returns the record it was given, so an add can pass that same object to text_refusal once
    // keep_as_read has run on it.
    keep_as_read(r);
    return r;
}

// insert_unique returns this for all three tables when a row is already listed under the name.
const QString text_duplicate_name = QStringLiteral("增加失败:要添加的类别名称已经存在!.");

QString load_names(ClarquentDoc& doc, const name_table& t, const jgname_query& filter,
                   std::vector<jgshipin_type>& out)
{
    // Appends to out without clearing it. An empty result returns before any reader is made on the
    // recordset.
    return doc.run_load([&](operation& op) -> QString {
        const sql_where where = build_where_clause_name(filter, doc.sql_server_dialect);
        ado::recordset rs = op.execute(list_select(t.table, where), where.params);
        if (rs.eof())
            return result_ok;
        const name_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_keyed_row(reader, rs));
        return result_ok;
    });
}

QString add_name(ClarquentDoc& doc, const name_table& t, jgshipin_type& record)
{
    return doc.run_change(
        [&](operation& op) -> QString {
            // holds_name runs before the INSERT, so a duplicate inserts nothing and leaves
            // record.id as it was.
            const QString inserted =
                op.insert_unique(t.table, record.name, text_duplicate_name, t.insert_sql,
                                 {ado::variant(record.name), ado::variant(record.beizhu)});
            // Handed back with its key: a delete from the list takes it.
            if (inserted == result_ok)
                record.id = op.last_insert_key();
            return inserted;
        },
        ClarquentDoc::log_spec{t.log_prefix + record.name, QStringLiteral("增加")});
}

// The row the list read, by its key.
QString delete_name(ClarquentDoc& doc, const name_table& t, const jgshipin_type& row)
{
    return doc.run_delete(
        [&](operation& op) -> QString {
            // The row is found by the key the list read, not by its name. Any result other than
            // result_ok is returned with nothing deleted.
            listed_row<jgshipin_type> stored =
                open_listed_row(op, t.table, {}, row.id, row, text_delete_gone);
            if (stored.result == result_ok)
                stored.row.delete_current();
            return stored.result;
        },
        ClarquentDoc::log_spec{t.log_prefix + row.name, QStringLiteral("删除")});
}

} // namespace

// The loads, adds and deletes differ only in their descriptor and, for an add, in the table name
// given to text_refusal.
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
    // A non-empty refusal is returned as it stands, with no database work done; only an empty one
    // goes on to the insert.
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
