#include "data/doc/day_spending.h"

#include "data/convert.h"
#include "data/doc/movement_columns.h"
#include "data/money.h"
#include "data/query/where_builders.h"
#include "data/stock_out_amounts.h"

#include <map>
#include <utility>
#include <vector>

void take_off_day_spending(operation& op, const QString& where, const ado::variant& value)
{
    std::vector<jgshipin_chuku> doomed;
    {
        ado::recordset rs = op.open(QStringLiteral("SELECT * FROM shipin_chuku WHERE ") + where, {value});
        if (rs.eof())
            return;
        const stock_out_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            doomed.push_back(reader.read(rs));
    }
    std::vector<stock_out_step> steps;
    steps.reserve(doomed.size());
    for (const jgshipin_chuku& c : doomed)
        steps.push_back({c.chuku_id, c.ruku_id, c.chuku_riqi.day_number(), c.chuku_num, c.num,
                         c.price, c.chuku_price});
    stock_out_amounts amounts;
    amounts.take_lots(std::move(steps));

    std::map<std::pair<QString, double>, std::int64_t> by_day; // (project, day) -> fen
    for (const jgshipin_chuku& c : doomed) {
        if (c.chuku_riqi.is_valid())
            by_day[{c.xiangmu, c.chuku_riqi.date_only().day_number()}] += amounts.at_price(c);
    }
    for (const auto& [key, deleted_fen] : by_day) {
        if (deleted_fen == 0)
            continue;
        const ado::ole_date day(key.second);
        const sql_where days = build_days_sql(QStringLiteral("riqi"), day, day);
        std::vector<ado::variant> params{key.first};
        params.insert(params.end(), days.params.begin(), days.params.end());
        ado::recordset rows = op.open(
            QStringLiteral(" SELECT * FROM meiri_taizhang WHERE xiangmu=? AND ") + days.text, params);
        for (; !rows.eof(); rows.move_next()) {
            const std::int64_t spent = fen::of(variant_to_double(rows.collect_ref(u"shiji_zhichu_num")));
            const std::int64_t left = fen::of(variant_to_double(rows.collect_ref(u"shengyu_num")));
            const std::int64_t due =
                amount_fen(variant_to_int(rows.collect_ref(u"yinggai_renshu")),
                           variant_to_double(rows.collect_ref(u"price")));
            rows.set_collect(u"shiji_zhichu_num", fen::to_amount(spent - deleted_fen));
            if (left == due - spent)
                rows.set_collect(u"shengyu_num", fen::to_amount(due - (spent - deleted_fen)));
            rows.update();
        }
    }
}
