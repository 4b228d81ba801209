/*
 * Lists, adds, changes and deletes projects, and reads a project's name exactly as stored. Every
 * method runs its database work inside run_load, run_change or run_delete, and the change paths
 * log under the given log_spec. Text checks by saved_form_refusal come before the change is
 * opened. Modify and delete reopen the row by the key of the version the list showed, through
 * open_listed_row. They act only when that lookup and its comparison with the listed row succeed;
 * otherwise they return its message.
 */
#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/stored_text.h"
#include "data/query/where_builders.h"
#include "data/stock_rules.h"

// Projects, found by their key (read_keyed_row). Other tables name a project by its text
// only; nothing here touches them.

QString ClarquentDoc::load_xiangmu_info(const jgname_query& filter,
                                        std::vector<jgxiangmu_info>& out)
{
    return run_load([&](operation& op) -> QString {
        // The filter becomes a WHERE clause with bound parameters, which are passed together with
        // the query.
        const sql_where where = build_where_clause_name(filter, sql_server_dialect);
        ado::recordset rs = op.execute(list_select(u"xiangmu_info", where), where.params);
        // Rows are appended to out, which is never cleared. An empty result is a success that
        // leaves out as it was.
        if (rs.eof())
            return result_ok;
        // The reader is built only once a row is known to exist.
        const project_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_keyed_row(reader, rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_xiangmu_info(jgxiangmu_info* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            // A price that is NaN or infinite is refused before anything is written.
            if (!all_finite({record->price}))
                return text_not_a_number;
            // insert_unique refuses a name that is already listed, returning the given message in
            // place of the insert.
            const QString inserted = op.insert_unique(
                u"xiangmu_info", record->name,
                QStringLiteral("增加失败:要添加的类别名称已经存在!."),
                QStringLiteral(
                    "INSERT INTO  xiangmu_info(name,xuesheng_num,price)  VALUES(?,?,?) "),
                {ado::variant(record->name), ado::variant(std::int32_t(record->xuesheng_num)),
                 ado::variant(record->price)});
            // The record takes its new key only when the insert succeeded.
            if (inserted == result_ok)
                record->id = op.last_insert_key();
            return inserted;
        },
        log_spec{QStringLiteral("增加项目:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_xiangmu_info(jgxiangmu_info* record, const jgxiangmu_info& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            if (!all_finite({record->price}))
                return text_not_a_number;
            listed_row<jgxiangmu_info> row =
                open_listed_row(op, u"xiangmu_info", {}, opened.id, opened, text_modify_gone);
            // row.refusal compares the stored row with the opened version. A row changed or
            // removed since it was listed stops the change here.
            if (const QString refused = row.refusal(*record); !refused.isEmpty())
                return refused;
            // The key is always the one the row was opened with, whatever the record held.
            record->id = opened.id;
            // A figure the change leaves as read keeps what is stored (another tool's real or
            // text in the head count included).
            write_changed(row.row, *record, row.stored, reference_part::details);
            row.row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("项目:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_xiangmu_info(const jgxiangmu_info& row)
{
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jgxiangmu_info> stored =
                open_listed_row(op, u"xiangmu_info", {}, row.id, row, text_delete_gone);
            // The row is removed only when it was found as listed; otherwise the lookup's message
            // is returned unchanged.
            if (stored.result == result_ok)
                stored.row.delete_current();
            return stored.result;
        },
        log_spec{QStringLiteral("项目:") + row.name, QStringLiteral("删除")});
}

QString ClarquentDoc::load_project_name_as_stored(std::int64_t project_key, stored_text& out)
{
    return run_load([&](operation& op) -> QString {
        const ado::recordset row = op.open_row(u"xiangmu_info", project_key);
        // A key with no row leaves out untouched and still reports success.
        if (!row.eof())
            out = stored_text::of_cell(row.cell_at(column_at(row, u"name")));
        return result_ok;
    });
}
