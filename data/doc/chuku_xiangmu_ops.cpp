/*
 * Lists, names, adds, modifies and deletes stock-out projects (chuku_xiangmu rows) for
 * ClarquentDoc. Loads run inside run_load and read each row through stock_out_project_reader.
 * Changes run inside run_change or run_delete with a log_spec that names the project and the
 * action. Add and modify first check the form with saved_form_refusal, before any database work.
 * Modify and delete reopen the stored row by id through open_listed_row and let
 * listed_row::refusal stop the write.
 */
#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/lists/reference_names.h"
#include "data/stored_text.h"
#include "data/query/where_builders.h"

// Stock-out projects, found by their id. Stock-out rows keep their own copy of the name.

QString ClarquentDoc::load_chuku_xiangmu(const jgchuku_xiangmu_query& filter,
                                         std::vector<jgchuku_xiangmu>& out)
{
    return run_load(
        [&](operation& op) -> QString {
            const sql_where where = build_where_clause_chuku_xiangmu(filter, sql_server_dialect);
            ado::recordset rs = op.execute(list_select(u"chuku_xiangmu", where), where.params);
            // On an empty result the function returns before the reader is built, so the reader is
            // constructed only once a current row exists.
            if (rs.eof())
                return result_ok;
            const stock_out_project_reader reader(rs);
            for (; !rs.eof(); rs.move_next())
                out.push_back(reader.read(rs));
            return result_ok;
        },
        false);
}

QString ClarquentDoc::load_chuku_xiangmu_names(std::vector<reference_name>& out)
{
    return run_load(
        [&](operation& op) -> QString {
            ado::recordset rs = op.execute(list_select(u"chuku_xiangmu"));
            if (rs.eof())
                return result_ok;
            const stock_out_project_reader reader(rs);
            // The column index is looked up once, outside the row loop.
            const int name = column_at(rs, u"name");
            for (; !rs.eof(); rs.move_next()) {
                const jgchuku_xiangmu r = reader.read(rs);
                // Each entry holds the name as read, the id, and the name cell's stored text taken
                // whole through stored_text.
                out.push_back({r.name, r.id, stored_text::of_cell(rs.cell_at(name)).whole()});
            }
            return result_ok;
        },
        false);
}

QString ClarquentDoc::add_chuku_xiangmu(jgchuku_xiangmu* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            // insert_unique gets the name and the text it returns when that name already exists;
            // any result other than result_ok ends the change with that text.
            const QString inserted = op.insert_unique(
                u"chuku_xiangmu", record->name,
                QStringLiteral("增加失败:要添加的出库项目名称已经存在!."),
                QStringLiteral("INSERT INTO  chuku_xiangmu(name,beizhu)  VALUES(?,?) "),
                {ado::variant(record->name), ado::variant(record->beizhu)});
            if (inserted != result_ok)
                return inserted;
            // Handed back with the id the insert gave, as the list reads the row.
            const ado::recordset row = op.open_row(u"chuku_xiangmu", op.last_insert_key());
            // If the new row cannot be read back, the record keeps the caller's values and the add
            // still returns result_ok.
            if (!row.eof())
                *record = stock_out_project_reader(row).read(row);
            return result_ok;
        },
        log_spec{QStringLiteral("增加出库项目:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_chuku_xiangmu(jgchuku_xiangmu* record, const jgchuku_xiangmu& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            listed_row<jgchuku_xiangmu> row =
                open_listed_row(op, u"chuku_xiangmu", u"id", opened.id, opened,
                                QStringLiteral("要修改的出库项目不存在,可能已经被删除了"));
            if (const QString refused = row.refusal(*record); !refused.isEmpty())
                return refused;
            // write_changed gets the edited record and the stored one for the details part;
            // update() then saves the row.
            write_changed(row.row, *record, row.stored, reference_part::details);
            row.row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("出库项目:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_chuku_xiangmu(jgchuku_xiangmu* record)
{
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jgchuku_xiangmu> stored = open_listed_row(
                op, u"chuku_xiangmu", u"id", record->id, *record, text_delete_gone);
            if (const QString refused = stored.refusal(*record); !refused.isEmpty())
                return refused;
            // Deletes the row that the listed_row holds open.
            stored.row.delete_current();
            return result_ok;
        },
        log_spec{QStringLiteral("出库项目:") + record->name, QStringLiteral("删除")});
}
