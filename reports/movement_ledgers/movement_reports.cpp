/*
 * Builds the movement reports: each compute_ function loads purchases, stock-ins or stock-outs
 * through the movement_report_inputs filters, turns each record into a movement_line in date or
 * newest-first order, and hands the lines to a cutter. Ledgers page by calendar day, lists page
 * newest first, triplicate forms sort each cut form by date, and monthly reports page each
 * category on its own. A failed load yields only the message and the parameters.
 */
#include "reports/movement_ledgers/movement_reports.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/stock_out_amounts.h"

#include <utility>

namespace {

// Rows per page: 24 for ledgers and for each monthly category's pages, 10 for lists, and 6 for
// triplicate forms.
constexpr int ledger_rows = 24;
constexpr int list_rows = 10;
constexpr int form_rows = 6;

// The lines of a load in one of the list's two orders: newest first (descending id), or by
// date as the list keeps them (equal dates in the order the load delivered them).
enum class line_order { newest_first, by_date };

// A load's message and its lines; a stock-in load also keeps the lots themselves, in the same
// order as the lines.
struct loaded {
    QString result;
    std::vector<movement_line> lines;
    std::deque<jgshipin_ruku> stock_ins;
};

template <typename List, typename Convert>
std::vector<movement_line> lines_of(const List& list, line_order order, Convert convert)
{
    std::vector<movement_line> out;
    out.reserve(std::size_t(list.size()));
    for (const auto& record : order == line_order::by_date ? list.by_date() : list.by_id())
        out.push_back(convert(record));
    return out;
}

loaded load_purchases(ClarquentDoc& doc, const movement_report_inputs& in, line_order order)
{
    shipin_caigou_list list;
    loaded out;
    out.result = doc.load_shipin_caigou(purchase_filter(in), list);
    if (out.result == result_ok)
        out.lines = lines_of(list, order, [](const jgshipin_caigou& p) { return line_of(p); });
    return out;
}

loaded load_stock_ins(ClarquentDoc& doc, const movement_report_inputs& in, line_order order)
{
    shipin_ruku_list list;
    loaded out;
    out.result = doc.load_shipin_ruku(stock_in_filter(in), list);
    if (out.result == result_ok) {
        out.lines = lines_of(list, order, [](const jgshipin_ruku& r) { return line_of(r); });
        // The lots are walked through the same view as the lines, one lot per line.
        const auto lots = order == line_order::by_date ? list.by_date() : list.by_id();
        out.stock_ins.assign(lots.begin(), lots.end());
    }
    return out;
}

loaded load_stock_outs(ClarquentDoc& doc, const movement_report_inputs& in, chuku_pricing pricing,
                       line_order order)
{
    shipin_chuku_list list;
    loaded out;
    stock_out_amounts amounts;
    out.result = doc.load_shipin_chuku(stock_out_filter(in), list);
    // The amounts load only after the list succeeds, and the lines are built only after both; on a
    // failure the lines stay empty and result holds the first failing message.
    if (out.result == result_ok)
        out.result = load_stock_out_amounts(doc, list, amounts);
    if (out.result == result_ok)
        out.lines = lines_of(list, order, [pricing, &amounts](const jgshipin_chuku& c) {
            return line_of(c, pricing, amounts);
        });
    return out;
}

paged_report paged(const movement_report_inputs& in, loaded data,
                   std::vector<ledger_page> (*cut)(const std::vector<movement_line>&))
{
    paged_report r;
    r.result = data.result;
    r.params = report_params(in);
    // Pages and lots are set only on success, while a failed report still carries its params for
    // the heading.
    if (r.ok()) {
        r.pages = cut(data.lines);
        r.stock_ins = std::move(data.stock_ins);
    }
    return r;
}

monthly_report monthly(const movement_report_inputs& in, const loaded& data)
{
    monthly_report r;
    r.result = data.result;
    r.params = report_params(in);
    if (r.ok())
        r.categories = monthly_categories(data.lines);
    return r;
}

} // namespace

bool paged_report::ok() const
{
    return result == result_ok;
}
bool monthly_report::ok() const
{
    return result == result_ok;
}

std::vector<ledger_page> ledger_pages(const std::vector<movement_line>& by_date_order)
{
    return page_lines(by_date_order, ledger_rows, true);
}

std::vector<ledger_page> list_pages(const std::vector<movement_line>& newest_first)
{
    return page_lines(newest_first, list_rows, false);
}

std::vector<ledger_page> triplicate_forms(const std::vector<movement_line>& newest_first)
{
    // Cutting newest first puts the most recent records together on each form, and each form is
    // then reordered by date; for example, 8 records give one form of the 6 newest and one form of
    // the 2 oldest.
    std::vector<ledger_page> forms = page_lines(newest_first, form_rows, false);
    for (ledger_page& f : forms)
        f.lines = by_date(std::move(f.lines));
    return forms;
}

std::vector<category_pages> monthly_categories(const std::vector<movement_line>& newest_first)
{
    std::vector<category_pages> out;
    std::vector<std::vector<movement_line>> groups;
    for (const movement_line& l : newest_first) {
        // Categories come in the order their first line appears in the newest-first input.
        std::size_t g = 0;
        while (g < out.size() && out[g].type != l.type)
            ++g;
        if (g == out.size()) {
            // A new category opens its out entry and its line group together, so out[g] and
            // groups[g] stay aligned.
            out.push_back({l.type, {}});
            groups.emplace_back();
        }
        groups[g].push_back(l);
    }
    for (std::size_t g = 0; g < out.size(); ++g)
        out[g].pages = page_lines(by_date(std::move(groups[g])), ledger_rows, false);
    return out;
}

paged_report compute_purchase_ledger(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in, load_purchases(doc, in, line_order::by_date), ledger_pages);
}

paged_report compute_stock_in_ledger(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in, load_stock_ins(doc, in, line_order::by_date), ledger_pages);
}

paged_report compute_stock_out_ledger(ClarquentDoc& doc, const movement_report_inputs& in)
{
    // The stock-out ledger prices at purchase price, while the stock-out forms and the monthly
    // stock-out report use the stock-out price.
    return paged(in, load_stock_outs(doc, in, chuku_pricing::purchase_price, line_order::by_date),
                 ledger_pages);
}

paged_report compute_purchase_list(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in, load_purchases(doc, in, line_order::newest_first), list_pages);
}

paged_report compute_purchase_forms(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in, load_purchases(doc, in, line_order::newest_first), triplicate_forms);
}

paged_report compute_stock_in_forms(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in, load_stock_ins(doc, in, line_order::newest_first), triplicate_forms);
}

paged_report compute_stock_out_forms(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return paged(in,
                 load_stock_outs(doc, in, chuku_pricing::stock_out_price, line_order::newest_first),
                 triplicate_forms);
}

monthly_report compute_monthly_stock_in(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return monthly(in, load_stock_ins(doc, in, line_order::newest_first));
}

monthly_report compute_monthly_stock_out(ClarquentDoc& doc, const movement_report_inputs& in)
{
    return monthly(
        in, load_stock_outs(doc, in, chuku_pricing::stock_out_price, line_order::newest_first));
}
