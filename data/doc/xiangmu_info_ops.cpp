#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgxiangmu_info.h"
#include "data/stock_rules.h"

// Projects, found by name. Other tables name a project by its text only; nothing here touches
// them.

namespace {

// A project's row as the list reads it; the change checks the stored row through it too.
jgxiangmu_info read_project(const ado::recordset& rs)
{
    jgxiangmu_info r;
    r.name = variant_to_string(rs.collect_ref(u"name"));
    r.xuesheng_num = variant_to_int(rs.collect_ref(u"xuesheng_num"));
    r.price = variant_to_double(rs.collect_ref(u"price"));
    return r;
}

} // namespace

QString ClarquentDoc::load_xiangmu_info(const jgname_query& filter,
                                        std::vector<jgxiangmu_info>& out)
{
    return run_load([&](operation& op) -> QString {
        const sql_where where = build_where_clause_name(filter, sql_server_dialect);
        ado::recordset rs = op.execute(
            QStringLiteral("SELECT * FROM xiangmu_info ") + where.clause(), where.params);
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_project(rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_xiangmu_info(jgxiangmu_info* record)
{
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            if (!all_finite({record->price}))
                return text_not_a_number;
            return op.insert_unique(
                QStringLiteral(" SELECT * FROM xiangmu_info WHERE name=? "), record->name,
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
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            if (!all_finite({record->price}))
                return text_not_a_number;
            ado::recordset row = op.open(QStringLiteral("SELECT * FROM xiangmu_info  WHERE name=?"),
                                         {ado::variant(record->name)});
            if (row.eof())
                return QStringLiteral("要修改的记录不存在,可能已经被删除了");
            if (const jgxiangmu_info stored = read_project(row); !(stored == opened)) {
                *record = stored;
                return text_changed_meanwhile;
            }
            row.set_collect(u"xuesheng_num", ado::variant(std::int32_t(record->xuesheng_num)));
            row.set_collect(u"price", ado::variant(record->price));
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("项目:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_xiangmu_info(const QString& name)
{
    return run_change(
        [&](operation& op) -> QString {
            op.execute(QStringLiteral("DELETE FROM xiangmu_info WHERE name=? "),
                       {ado::variant(name)});
            return result_ok;
        },
        log_spec{QStringLiteral("项目:") + name, QStringLiteral("删除")});
}
