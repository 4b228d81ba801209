/*
 * Loads and deletes operation-log rows for ClarquentDoc. The load runs inside run_load: it builds
 * a WHERE clause from the filter plus a date range on riqi, opens the caozuo_jilu list and appends
 * one jgcaozuo_jilu per row, reading each column with the convert.h readers. The delete runs one
 * parameterized DELETE by id inside run_delete.
 */
#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/query/where_builders.h"
#include "data/records/jgcaozuo_jilu.h"

QString ClarquentDoc::load_caozuo_jilu(const jgcaozuo_jilu_query& filter,
                                       std::vector<jgcaozuo_jilu>& out)
{
    return run_load([&](operation& op) {
        const sql_where where = build_where_clause_caozuo_jilu(filter, sql_server_dialect);
        ado::recordset rs = open_list(op, u"caozuo_jilu", where,
                                      build_date_range_sql(filter.riqi, sql_server_dialect));
        for (; !rs.eof(); rs.move_next()) {
            jgcaozuo_jilu& r = out.emplace_back();
            // Read with variant_to_key so the id keeps its full 64-bit width.
            r.id = variant_to_key(rs.collect_ref(u"id"));
            r.neirong = variant_to_string(rs.collect_ref(u"neirong"));
            r.fangshi = variant_to_string(rs.collect_ref(u"fangshi"));
            r.caozuo_user = variant_to_string(rs.collect_ref(u"caozuo_user"));
            r.beizhu = variant_to_string(rs.collect_ref(u"beizhu"));
            r.riqi = variant_to_date(rs.collect_ref(u"riqi"));
        }
        return result_ok;
    });
}

QString ClarquentDoc::delete_caozuo_jilu(jgcaozuo_jilu* record)
{
    // Passes std::nullopt where the other deletes pass a log_spec.
    return run_delete(
        [&](operation& op) {
            op.execute(QStringLiteral("DELETE FROM caozuo_jilu WHERE id=? "),
                       {key_value(record->id)});
            return result_ok;
        },
        std::nullopt);
}
