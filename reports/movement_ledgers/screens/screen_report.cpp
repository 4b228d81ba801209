/*
 * Builds the report objects behind the ledger and form screens. Each factory pairs a layout with a
 * compute function and returns a screen_report whose shown pages come from source(). statistics
 * returns three steps that share one run_state through a shared pointer. The first computes and
 * returns the load result. The second builds a fresh page object from that result, using the shown
 * pages' page setup, and the third moves the build into the shown object. The second step
 * dereferences what the first stored and the third what the second made, so they must run in that
 * order; until the third runs, the shown pages stay those of the previous run.
 */
#include "reports/movement_ledgers/screens/screen_report.h"

#include "reports/movement_ledgers/movement_reports.h"
#include "reports/movement_ledgers/pages/caigou_dan_doc.h"
#include "reports/movement_ledgers/pages/form_page_sets.h"
#include "reports/movement_ledgers/pages/taizhang_doc.h"

#include <optional>
#include <utility>

namespace {

using paged_compute = paged_report (*)(ClarquentDoc&, const movement_report_inputs&);

// What one 统计 computed and built, kept between its steps.
template <class Computed, class Pages>
struct run_state {
    // Empty until the compute step runs; the optional lets the result be made in place, with no
    // default value needed.
    std::optional<Computed> computed;
    // Made by the build step and consumed by the last one, which either moves its contents or
    // takes the pointer itself.
    std::unique_ptr<Pages> built;
};

// keeps_stock_ins: the ledger keeps the records its computation loaded, for 导出数据.
class taizhang_report : public screen_report {
public:
    // keeps_stock_ins is true only in make_ruku_taizhang_report.
    taizhang_report(const taizhang_layout& layout, paged_compute compute,
                    bool keeps_stock_ins = false)
        : m_layout(layout)
        , m_doc(layout)
        , m_compute(compute)
        , m_keeps_stock_ins(keeps_stock_ins)
    {
    }
    page_source& source() override { return m_doc; }
    void set_page_setup(const jgpage_setup& setup) override { m_doc.set_page_setup(setup); }
    report_run statistics(ClarquentDoc& doc, const movement_report_inputs& in,
                          const QString& org) override
    {
        auto state = std::make_shared<run_state<paged_report, taizhang_doc>>();
        // doc is captured by reference and must outlive the run; the inputs are copied, so later
        // changes to the caller's inputs do not reach the computation.
        return {[this, state, &doc, in] {
                    const paged_report& r = state->computed.emplace(m_compute(doc, in));
                    // After a failed computation, no earlier run's records remain for 导出数据.
                    if (!r.ok())
                        m_last.reset();
                    return r.result;
                },
                [this, state, org](work_progress& progress) {
                    // Built apart from the shown doc, so a build that does not finish leaves the
                    // shown pages untouched.
                    state->built = std::make_unique<taizhang_doc>(m_layout);
                    // Copied from the shown doc, so the page setup the user chose carries over to
                    // the new pages.
                    state->built->set_page_setup(m_doc.page_setup());
                    state->built->build(*state->computed, org, &progress);
                },
                [this, state] {
                    m_doc = std::move(*state->built);
                    // Cleared before the optional refill, so a report that does not keep stock-ins
                    // never holds any, and a kept set always belongs to the pages just moved in.
                    m_last.reset();
                    if (m_keeps_stock_ins)
                        m_last = loaded_stock_ins{state->computed->params.xiangmu,
                                                  std::move(state->computed->stock_ins)};
                }};
    }
    const loaded_stock_ins* last_stock_ins() const override
    {
        // nullptr when nothing is kept: keeps_stock_ins is false, the last computation failed, or
        // no run has committed yet.
        return m_last ? &*m_last : nullptr;
    }

private:
    // Held by reference, so the layout passed in must outlive the report; every new doc is built
    // from it.
    const taizhang_layout& m_layout;
    taizhang_doc m_doc;
    paged_compute m_compute;
    bool m_keeps_stock_ins;
    std::optional<loaded_stock_ins> m_last;
};

class caigou_dan_report : public screen_report {
public:
    page_source& source() override { return m_doc; }
    void set_page_setup(const jgpage_setup& setup) override { m_doc.set_page_setup(setup); }
    void build_empty(const QString& org) override
    {
        // The empty list of the day the date fields show before the first query.
        caigou_dan_params p;
        // Both ends are today's date without its time, so the empty list covers the single current
        // day.
        p.date_from = p.date_to = ado::ole_date::now().date_only();
        p.org = org;
        m_doc.build_header(p);
    }
    report_run statistics(ClarquentDoc& doc, const movement_report_inputs& in,
                          const QString& org) override
    {
        auto state = std::make_shared<run_state<paged_report, caigou_dan_doc>>();
        return {[state, &doc, in] {
                    // Unlike the ledgers, a failure clears nothing here, because this report keeps
                    // no stock-ins.
                    return state->computed.emplace(compute_purchase_list(doc, in)).result;
                },
                [this, state, org](work_progress&) {
                    const paged_report& r = *state->computed;
                    // Only the computation's project and date range go into the header, along with
                    // the org the caller passed.
                    caigou_dan_params p;
                    p.xiangmu = r.params.xiangmu;
                    p.date_from = r.params.date_from;
                    p.date_to = r.params.date_to;
                    p.org = org;
                    state->built = std::make_unique<caigou_dan_doc>();
                    state->built->set_page_setup(m_doc.page_setup());
                    state->built->build(p, r.pages);
                },
                [this, state] { m_doc = std::move(*state->built); }};
    }

private:
    caigou_dan_doc m_doc;
};

// The forms of a page set: built into a fresh set that replaces the one shown.
template <class Set, class Layout, class Computed>
class form_set_report : public screen_report {
public:
    using compute_fn = Computed (*)(ClarquentDoc&, const movement_report_inputs&);
    form_set_report(const Layout& layout, compute_fn compute)
        : m_layout(layout)
        , m_set(std::make_unique<Set>(layout))
        , m_compute(compute)
    {
    }
    page_source& source() override { return *m_set; }
    void set_page_setup(const jgpage_setup& setup) override { m_set->set_page_setup(setup); }
    report_run statistics(ClarquentDoc& doc, const movement_report_inputs& in,
                          const QString& org) override
    {
        auto state = std::make_shared<run_state<Computed, Set>>();
        return {[this, state, &doc, in] {
                    return state->computed.emplace(m_compute(doc, in)).result;
                },
                [this, state, org](work_progress&) {
                    // A fresh set from the stored layout; the shown set is left alone until the
                    // last step.
                    state->built = std::make_unique<Set>(m_layout);
                    state->built->set_page_setup(m_set->page_setup());
                    state->built->build(*state->computed, org);
                },
                [this, state] { m_set = std::move(state->built); }};
    }

private:
    const Layout& m_layout;
    // Owned through a pointer, so the last step replaces the whole set by moving the pointer,
    // which destroys the old set.
    std::unique_ptr<Set> m_set;
    compute_fn m_compute;
};

using sanlian_report = form_set_report<sanlian_dan_docs, sanlian_layout, paged_report>;
using yue_report = form_set_report<yue_dan_docs, yue_dan_layout, monthly_report>;

} // namespace

std::unique_ptr<screen_report> make_caigou_dan_report()
{
    return std::make_unique<caigou_dan_report>();
}

std::unique_ptr<screen_report> make_caigou_taizhang_report()
{
    return std::make_unique<taizhang_report>(caigou_taizhang_layout(), compute_purchase_ledger);
}
std::unique_ptr<screen_report> make_ruku_taizhang_report()
{
    return std::make_unique<taizhang_report>(ruku_taizhang_layout(), compute_stock_in_ledger, true);
}
std::unique_ptr<screen_report> make_chuku_taizhang_report()
{
    return std::make_unique<taizhang_report>(chuku_taizhang_layout(), compute_stock_out_ledger);
}
std::unique_ptr<screen_report> make_caigou_sanlian_report()
{
    return std::make_unique<sanlian_report>(caigou_sanlian_layout(), compute_purchase_forms);
}
std::unique_ptr<screen_report> make_ruku_sanlian_report()
{
    return std::make_unique<sanlian_report>(ruku_sanlian_layout(), compute_stock_in_forms);
}
std::unique_ptr<screen_report> make_chuku_sanlian_report()
{
    return std::make_unique<sanlian_report>(chuku_sanlian_layout(), compute_stock_out_forms);
}
std::unique_ptr<screen_report> make_yue_ruku_report()
{
    return std::make_unique<yue_report>(yue_ruku_dan_layout(), compute_monthly_stock_in);
}
std::unique_ptr<screen_report> make_yue_chuku_report()
{
    return std::make_unique<yue_report>(yue_chuku_dan_layout(), compute_monthly_stock_out);
}
