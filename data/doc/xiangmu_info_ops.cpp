#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/stock_rules.h"

// Projects, found by their name as stored (the table has no id). Other tables name a project
// by its text only; nothing here touches them.

QString ClarquentDoc::load_xiangmu_info(const jgname_query& filter,
                                        std::vector<jgxiangmu_info>& out)
{
    return run_load([&](operation& op) -> QString {
        const sql_where where = build_where_clause_name(filter, sql_server_dialect);
        ado::recordset rs = op.execute(
            QStringLiteral("SELECT * FROM xiangmu_info ") + where.clause(), where.params);
        if (rs.eof())
            return result_ok;
        const project_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_named_row(reader, rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_xiangmu_info(jgxiangmu_info* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            if (!all_finite({record->price}))
                return text_not_a_number;
            record->stored_name = record->name;
            return op.insert_unique(
                u"xiangmu_info", record->name,
                QStringLiteral("增加失败:要添加的类别名称已经存在!."),
                QStringLiteral(
                    "INSERT INTO  xiangmu_info(name,xuesheng_num,price)  VALUES(?,?,?) "),
                {ado::variant(record->name), ado::variant(std::int32_t(record->xuesheng_num)),
                 ado::variant(record->price)});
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
            ado::recordset row = op.open_stored_row(u"xiangmu_info", opened.stored_name);
            if (row.eof())
                return text_modify_gone;
            record->stored_name = opened.stored_name;
            if (jgxiangmu_info stored = project_reader(row).read(row);
                !project_reader::same(stored, opened)) {
                stored.stored_name = opened.stored_name;
                *record = stored;
                return text_changed_meanwhile;
            }
            write_record(row, *record, reference_part::details);
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("项目:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_xiangmu_info(const QString& stored_name)
{
    return run_change(
        [&](operation& op) -> QString {
            op.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE name=? "),
                       {ado::variant(stored_name)});
            return result_ok;
        },
        log_spec{QStringLiteral("项目:") + stored_name.trimmed(), QStringLiteral("删除")});
}
