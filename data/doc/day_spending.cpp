/*
 * Keeps the stored daily-ledger spending in step with a change to stock-outs. It reads the
 * selected stock-outs before the change writes and again after it, values each lot's stock-outs
 * with stock_out_amounts, and moves each affected project day's stored spending by the difference.
 * A stored remainder that still equalled the due amount less the spending moves with it. The
 * constructor must run before the change writes and apply after it, in the same transaction, since
 * only the two reads together give the shift.
 */
#include "data/doc/day_spending.h"

#include "data/convert.h"
#include "data/doc/project_day.h"
#include "data/doc/record_rows.h"
#include "data/doc/result_text.h"
#include "data/money.h"
#include "data/query/where_builders.h"
#include "data/stock_out_amounts.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// Filled in by apply with the project's stored text and the day as YYYY-MM-DD; which one is used
// depends on m_kind.
const QString text_deletion_beyond_holding = QStringLiteral(
    "删除失败:%1 %2的每日台账减去要删除的出库金额后超出可记录的范围,没有删除。");
const QString text_change_beyond_holding = QStringLiteral(
    "保存失败:%1 %2的每日台账计入出库金额的变化后超出可记录的范围,没有保存。");

using stock_out_row = stock_out_with_project;
using stock_outs = std::map<std::int64_t, stock_out_row>; // by chuku_id

// Keyed by chuku_id so the before and after sets can be matched by id. An empty result returns
// before the reader and the xiangmu column index are built, so those are only made over a
// recordset with a row.
stock_outs read_stock_outs(operation& op, const QString& where, const ado::variant& value)
{
    stock_outs out;
    ado::recordset rs = op.open(QStringLiteral("SELECT * FROM shipin_chuku WHERE ") + where, {value});
    if (rs.eof())
        return out;
    const stock_out_reader reader(rs);
    const int project = column_at(rs, u"xiangmu");
    for (; !rs.eof(); rs.move_next()) {
        jgshipin_chuku c = reader.read(rs);
        const std::int64_t id = c.chuku_id;
        // The project is kept as the cell's stored text; together with chuku_riqi it gives the
        // stock-out's project day (day_of).
        out.emplace(id, stock_out_row{std::move(c), stored_text::of_cell(rs.cell_at(project))});
    }
    return out;
}

// Whether fen can be stored as an amount that reads back as them: no overflow, and inside the
// range a stored figure is read in.
bool holdable(std::int64_t fen)
{
    // Two checks: the figure itself did not overflow, and a trip through the stored amount form
    // and back does not come out as fen_overflow.
    return fen != fen_overflow && fen::of(fen::to_amount(fen)) != fen_overflow;
}

stock_out_amounts amounts_of(const stock_outs& rows)
{
    // One step per stock-out, in chuku_id order because the map is ordered. take_lots values them
    // lot by lot, so at_price of one stock-out can depend on the others of its lot; this is why
    // the selection must cover whole lots.
    std::vector<stock_out_step> steps;
    steps.reserve(rows.size());
    for (const auto& [id, row] : rows) {
        const jgshipin_chuku& c = row.c;
        steps.push_back({c.chuku_id, c.ruku_id, c.chuku_riqi.day_number(), c.chuku_num, c.num,
                         c.price, c.chuku_price});
    }
    stock_out_amounts out;
    out.take_lots(std::move(steps));
    return out;
}

std::optional<project_day> day_of(const stock_out_row& row)
{
    return day_of_stock_out(row.project, row.c.chuku_riqi);
}

// What each project and day's spending moves by from `before` to `after`. A stock-out that
// keeps its day and its value moves nothing, even one whose value cannot be held.
std::map<project_day, std::int64_t> shifts(const stock_outs& before, const stock_outs& after)
{
    const stock_out_amounts valued_before = amounts_of(before);
    const stock_out_amounts valued_after = amounts_of(after);
    // True only for a stock-out present on both sides with the same day and the same value. Both
    // loops below skip it, so its value, even an unholdable one, never enters a sum.
    const auto unchanged = [&](std::int64_t id) {
        const auto was = before.find(id);
        const auto is = after.find(id);
        return was != before.end() && is != after.end() &&
               day_of(was->second) == day_of(is->second) &&
               valued_before.at_price(was->second.c) == valued_after.at_price(is->second.c);
    };
    std::map<project_day, std::int64_t> by_day;
    // Example: a stock-out worth 500 fen moves from day A to day B. This loop gives A −500 and the
    // next one gives B +500. A lot's last stock-out that is revalued from 300 to 350 on the same
    // day gives that day −300 then +350, a net +50.
    for (const auto& [id, row] : before) {
        if (const std::optional<project_day> day = day_of(row); day && !unchanged(id))
            by_day[*day] = fen_difference(by_day[*day], valued_before.at_price(row.c));
    }
    for (const auto& [id, row] : after) {
        if (const std::optional<project_day> day = day_of(row); day && !unchanged(id))
            by_day[*day] = fen_sum(by_day[*day], valued_after.at_price(row.c));
    }
    return by_day;
}

} // namespace

day_spending_shift::day_spending_shift(operation& op, QString where, ado::variant value, kind what)
    : m_where(std::move(where)), m_value(std::move(value)), m_kind(what),
      m_before(read_stock_outs(op, m_where, m_value))
{
}

QString day_spending_shift::apply(operation& op) const
{
    const stock_outs after = read_stock_outs(op, m_where, m_value);
    // Nothing was selected before or after the change, so no day can move.
    if (after.empty() && m_before.empty())
        return result_ok;
    const std::map<project_day, std::int64_t> by_day = shifts(m_before, after);
    const QString& refusal =
        m_kind == kind::deletion ? text_deletion_beyond_holding : text_change_beyond_holding;
    for (const auto& [day, shift] : by_day) {
        // A day whose shifts cancel, for example one stock-out leaving it and another of equal
        // value entering it, is skipped without opening its rows.
        if (shift == 0)
            continue;
        ado::recordset rows = open_day_rows(op, day, ledger_days);
        // Every stored row of that project and day in ledger_days is moved by the same shift; the
        // loop ends when to_row_of_day finds no further row of the day.
        for (; to_row_of_day(rows, day); rows.move_next()) {
            const std::int64_t spent = fen::of(variant_to_double(rows.collect_ref(u"shiji_zhichu_num")));
            const std::int64_t left = fen::of(variant_to_double(rows.collect_ref(u"shengyu_num")));
            const std::int64_t due =
                amount_fen(variant_to_int(rows.collect_ref(u"yinggai_renshu")),
                           variant_to_double(rows.collect_ref(u"price")));
            const std::int64_t spent_after = fen_sum(spent, shift);
            // The remainder moves only when it still equalled due minus spending. Example: due
            // 3000, spent 1200, left 1800 follows; a shift of +300 gives spent 1500 and left 1500.
            // Had left been 1700, it would stay 1700. A left that was fen_overflow never follows.
            const bool left_follows = left != fen_overflow && left == fen_difference(due, spent);
            const std::int64_t left_after = left_follows ? fen_difference(due, spent_after) : left;
            // A day record takes no figure it cannot hold: the whole change is refused, so the
            // record keeps what its last 统计 stored and the stock-outs stay as they were.
            if (!holdable(spent_after) || (left_follows && !holdable(left_after)))
                return refusal.arg(day.project.text(), day.day.format(u"%Y-%m-%d"));
            rows.set_collect(u"shiji_zhichu_num", fen::to_amount(spent_after));
            if (left_follows)
                rows.set_collect(u"shengyu_num", fen::to_amount(left_after));
            // Rows updated before a later refusal in this loop are not restored here; they are
            // undone only by the rollback the caller makes when it returns the refusal.
            rows.update();
        }
    }
    return result_ok;
}
