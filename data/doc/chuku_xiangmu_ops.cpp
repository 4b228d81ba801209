#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgchuku_xiangmu.h"

// Stock-out projects, found by name. Stock-out rows keep their own copy of the name.

namespace {

// A stock-out project's row as the list reads it; the change checks the stored row through it
// too.
jgchuku_xiangmu read_stock_out_project(const ado::recordset& rs)
{
    jgchuku_xiangmu r;
    r.name = variant_to_string(rs.collect_ref(u"name"));
    r.id = variant_to_int(rs.collect_ref(u"id"));
    r.beizhu = variant_to_string(rs.collect_ref(u"beizhu"));
    return r;
}

} // namespace

QString ClarquentDoc::load_chuku_xiangmu(const jgchuku_xiangmu_query& filter,
                                         std::vector<jgchuku_xiangmu>& out)
{
    return run_load(
        [&](operation& op) -> QString {
            const sql_where where = build_where_clause_chuku_xiangmu(filter, sql_server_dialect);
            ado::recordset rs = op.execute(
                QStringLiteral("SELECT * FROM chuku_xiangmu ") + where.clause(), where.params);
            for (; !rs.eof(); rs.move_next())
                out.push_back(read_stock_out_project(rs));
            return result_ok;
        },
        false);
}

QString ClarquentDoc::add_chuku_xiangmu(jgchuku_xiangmu* record)
{
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return op.insert_unique(
                QStringLiteral(" SELECT * FROM chuku_xiangmu WHERE name=? "), record->name,
                QStringLiteral("增加失败:要添加的出库项目名称已经存在!."),
                QStringLiteral("INSERT INTO  chuku_xiangmu(name,beizhu)  VALUES(?,?) "),
                {ado::variant(record->name), ado::variant(record->beizhu)});
        },
        log_spec{QStringLiteral("增加出库项目:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_chuku_xiangmu(jgchuku_xiangmu* record, const jgchuku_xiangmu& opened)
{
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            ado::recordset row =
                op.open(QStringLiteral("SELECT * FROM chuku_xiangmu  WHERE name=?"),
                        {ado::variant(record->name)});
            if (row.eof())
                return QStringLiteral("要修改的出库项目不存在,可能已经被删除了");
            if (const jgchuku_xiangmu stored = read_stock_out_project(row); !(stored == opened)) {
                *record = stored;
                return text_changed_meanwhile;
            }
            row.set_collect(u"beizhu", ado::variant(record->beizhu));
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("出库项目:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_chuku_xiangmu(jgchuku_xiangmu* record)
{
    return run_change(
        [&](operation& op) -> QString {
            op.execute(QStringLiteral("DELETE FROM chuku_xiangmu WHERE name=? "),
                       {ado::variant(record->name)});
            return result_ok;
        },
        log_spec{QStringLiteral("出库项目:") + record->name, QStringLiteral("删除")});
}
