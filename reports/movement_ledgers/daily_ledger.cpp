#include "reports/movement_ledgers/daily_ledger.h"

#include "data/clarquent_doc.h"
#include "data/doc/project_day.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgxiangmu_info.h"
#include "data/money.h"
#include "data/stock_out_amounts.h"

#include <algorithm>
#include <utility>

bool daily_ledger::ok() const
{
    return result == result_ok;
}

day_record load_day_record(ClarquentDoc& doc, const QString& xiangmu, const ado::ole_date& day,
                           picked_key project_key)
{
    day_record out;
    // By its key the row is found among all projects: a twin's name differs in blanks.
    jgname_query q;
    if (project_key == no_row_key)
        q.item1 = conditions::text(QStringLiteral("name"), xiangmu, 1);
    std::vector<jgxiangmu_info> projects;
    out.result = doc.load_xiangmu_info(q, projects);
    if (out.result != result_ok)
        return out;
    const auto it = std::find_if(projects.begin(), projects.end(), [&](const jgxiangmu_info& p) {
        return project_key == no_row_key || p.id == project_key;
    });
    // The day is the project's as it is stored; a name no project is listed under stands for
    // itself.
    stored_text project = stored_text::of_text(xiangmu);
    if (it != projects.end())
        out.result = doc.load_project_name_as_stored(it->id, project);
    std::vector<jgmeiri_taizhang> rows;
    if (out.result == result_ok)
        out.result = doc.load_project_day({project, day.date_only()}, rows);
    if (out.result != result_ok)
        return out;
    if (!rows.empty()) {
        out.day = rows.front();
        out.stored = true;
        return out;
    }
    out.day.project = project;
    if (it != projects.end()) {
        out.day.yinggai_renshu = it->xuesheng_num;
        out.day.shiji_renshu = it->xuesheng_num;
        out.day.price = it->price;
    }
    return out;
}

QString entered_figures_refusal(const jgmeiri_taizhang& entered)
{
    // Named as the fields of this screen read, not as the project form's.
    const QString subsidy = QStringLiteral("每人每天补助 (元)");
    for (const auto& [caption, figure] :
         {std::pair{QStringLiteral("应用餐人数"), double(entered.yinggai_renshu)},
          std::pair{QStringLiteral("实际餐人数"), double(entered.shiji_renshu)},
          std::pair{subsidy, entered.price}})
        if (QString refusal = below_zero_refusal(caption, figure); !refusal.isEmpty())
            return refusal;
    return figure_range_refusal(subsidy, entered.price);
}

daily_ledger daily_ledger_of(const jgmeiri_taizhang& entered, std::vector<movement_line> lines)
{
    daily_ledger d;
    d.result = result_ok;
    d.day = entered;
    d.day.riqi = entered.riqi.date_only();
    d.lines = std::move(lines);
    std::int64_t spent = 0;
    for (const movement_line& l : d.lines)
        spent = fen_sum(spent, l.amount_fen);
    const day_figures f = figures_of_day(entered, spent);
    d.spending_fen = f.spending_fen;
    d.due_fen = f.due_fen;
    d.remainder_fen = f.remainder_fen;
    take_figures(d.day, f);
    return d;
}

namespace {

// The page's lines of a day's count, newest first, each at its purchase price.
std::vector<movement_line> lines_of(const day_count& count)
{
    std::vector<movement_line> lines;
    lines.reserve(std::size_t(count.stock_outs.size()));
    for (const jgshipin_chuku& c : count.stock_outs.by_id()) {
        movement_line l = line_of(c, chuku_pricing::purchase_price, count.amounts);
        l.note = c.chuku_yuanyin == QStringLiteral("正常") ? QString() : c.chuku_yuanyin;
        lines.push_back(std::move(l));
    }
    return lines;
}

} // namespace

daily_ledger compute_daily_ledger(ClarquentDoc& doc, const jgmeiri_taizhang& entered)
{
    day_count count;
    const QString result = doc.load_day_count(day_of_record(entered), count);
    if (result != result_ok) {
        daily_ledger failed;
        failed.result = result;
        failed.day = entered;
        return failed;
    }
    return daily_ledger_of(entered, lines_of(count));
}

bool refused_for_another_save(const QString& result)
{
    return result == text_changed_meanwhile || result == text_day_exists;
}

QString save_day_record(ClarquentDoc& doc, jgmeiri_taizhang& day,
                        const std::optional<jgmeiri_taizhang>& opened,
                        std::optional<std::vector<movement_line>>* counted)
{
    std::vector<jgmeiri_taizhang> rows;
    const QString found = doc.load_project_day(day_of_record(day), rows);
    if (found != result_ok)
        return found;
    if (!rows.empty() && !opened) {
        // Stored by another program since the day was read without a row: this save was the
        // day's add.
        day = rows.front();
        return text_day_exists;
    }
    jgmeiri_taizhang record = day;
    std::optional<day_count> count;
    const QString result = rows.empty() ? doc.add_meiri_taizhang(&record, &count)
                                        : doc.modify_meiri_taizhang(&record, *opened, &count);
    if (counted && count)
        *counted = lines_of(*count);
    if (result == result_ok) {
        // The row as the reader reads it back; 启用 is no column and stays as entered.
        record.buzhu_qiyong = day.buzhu_qiyong;
        day = record;
    } else if (refused_for_another_save(result)) {
        day = record;
    }
    return result;
}
