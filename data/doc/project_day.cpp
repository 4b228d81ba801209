/*
 * Keys a ledger day by its project's stored bytes and its calendar day. SQL picks candidate rows,
 * and of_day keeps only those whose project bytes match exactly. count_day gathers a day's
 * stock-outs and lot amounts; spending_fen prices them, figures_of_day adds due and remainder, and
 * take_figures stores them.
 */
#include "data/doc/project_day.h"

#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/listed_names.h"
#include "data/money.h"
#include "data/query/where_builders.h"

std::optional<project_day> day_of_stock_out(const stored_text& project, const ado::ole_date& date)
{
    // A stock-out with no valid date belongs to no day and is left out of every count.
    if (!date.is_valid())
        return std::nullopt;
    return project_day{project, date.date_only()};
}

project_day day_of_record(const jgmeiri_taizhang& r)
{
    return {project_of_record(r).value_or(stored_text::of_text(r.xiangmu)), r.riqi.date_only()};
}

std::optional<stored_text> project_of_record(const jgmeiri_taizhang& r)
{
    // The picked project counts only while its listed name still equals xiangmu; otherwise
    // day_of_record falls back to xiangmu's text.
    if (r.project && listed_name(r.project->text()) == r.xiangmu)
        return r.project;
    return std::nullopt;
}

ado::recordset open_day_rows(operation& op, const project_day& d, const day_table& t)
{
    sql_where where{QStringLiteral("xiangmu=") + d.project.placeholder(), {d.project.value()}};
    where.append(build_days_sql(QString::fromUtf16(t.date), d.day, d.day));
    return op.open(list_select(t.table, where), where.params);
}

bool of_day(const ado::recordset& rs, const project_day& d)
{
    return stored_text::of_cell(rs.cell_at(column_at(rs, u"xiangmu"))) == d.project;
}

bool to_row_of_day(ado::recordset& rs, const project_day& d)
{
    for (; !rs.eof(); rs.move_next())
        if (of_day(rs, d))
            return true;
    return false;
}

std::int64_t day_count::spending_fen() const
{
    std::int64_t fen = 0;
    for (const jgshipin_chuku& c : stock_outs.by_id())
        fen = fen_sum(fen, amounts.at_price(c));
    return fen;
}

day_count count_day(operation& op, const project_day& d)
{
    day_count out;
    ado::recordset rs = open_day_rows(op, d, stock_out_days);
    if (!rs.eof()) {
        const stock_out_reader reader(rs);
        // SQL may return rows whose project differs from d's in trailing blanks. to_row_of_day
        // skips those, so only rows with the exact stored bytes are read.
        for (; to_row_of_day(rs, d); rs.move_next())
            out.stock_outs.insert(reader.read(rs));
    }
    // Amounts are read even when the day has no stock-outs; spending_fen then sums nothing and
    // gives 0.
    read_stock_out_amounts(op, out.stock_outs, out.amounts);
    return out;
}

day_figures figures_of_day(const jgmeiri_taizhang& entered, std::int64_t spending_fen)
{
    day_figures f;
    f.spending_fen = spending_fen;
    if (entered.buzhu_qiyong) {
        f.due_fen = amount_fen(entered.yinggai_renshu, entered.price);
        f.remainder_fen = fen_difference(f.due_fen, spending_fen);
    }
    return f;
}

void take_figures(jgmeiri_taizhang& r, const day_figures& f)
{
    r.shiji_zhichu_num = fen::to_amount(f.spending_fen);
    r.shengyu_num = fen::to_amount(f.remainder_fen);
}
