/*
 * The general ledger and its detail read the same inputs and follow the same computation path in
 * general_ledger_view_base. Each subclass supplies its form, page setup, page model and rebuild.
 * On 统计, on_compute reads the project and days, fills a tongji_zongzhang_query and passes it to
 * rebuild. rebuild runs the computation through show_pages and replaces m_doc only when a new page
 * set is built. Until the first computation, each view shows a heading-only document.
 */
#include "reports/accounts/views/tongji_zongzhang_view.h"

#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

#include "reports/engine/views/report_layouts.h"

#include "platform/ui/data_exchange.h"

general_ledger_view_base::general_ledger_view_base(const ui::dialog_template& t, ClarquentDoc& doc,
                                                   QWidget* parent)
    : project_report_view(t, preview_kind::single_table, doc, parent)
{
    // On these screens 1005 runs the computation and 1004 the batch print.
    on_button(1005, [this] { on_compute(); });
    on_button(1004, [this] { on_batch_print(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1065, [this] { on_export(); });
}

void general_ledger_view_base::do_data_exchange(ui::data_exchange& dx)
{
    // The base exchange runs first, so the period is read before this screen's category and
    // material name.
    project_report_view::do_data_exchange(dx);
    dx.combo_text(1006, type_text);
    dx.text(1000, shipin_name);
}

void general_ledger_view_base::on_initial_update()
{
    // model() and page_setup() dispatch to the concrete view, which has been fully constructed by
    // the time the initial update runs.
    report::ledger_initial_update(*this, doc(), model(), page_setup());
}

void general_ledger_view_base::on_compute()
{
    tongji_zongzhang_query q;
    // A refused field or a missing project returns here, with no query run and the shown pages
    // kept.
    if (!read_project_and_days(q.xiangmu))
        return;
    q.type_filter = type_text;
    q.shipin_name = shipin_name;
    // These days have already been cut to whole days by read_project_and_days.
    q.date_from = first_day;
    q.date_to = last_day;
    // The result is not used: rebuild has already shown any failure, and the old pages stay in
    // view.
    rebuild(q);
}

namespace {

// The heading alone, before the first computation: no project, today as both days.
template <typename Doc>
std::unique_ptr<Doc> heading_only(const jgpage_setup& setup)
{
    // A fresh document with the screen's setup and the organisation name, holding only its
    // heading.
    auto doc = std::make_unique<Doc>();
    doc->set_page_setup(setup);
    doc->org_name = load_org_name();
    doc->build_heading();
    return doc;
}

} // namespace

tongji_zongzhang_view::tongji_zongzhang_view(ClarquentDoc& doc, QWidget* parent)
    : general_ledger_view_base(tongji_zongzhang_form(), doc, parent)
{
    setWindowTitle(QStringLiteral("统计总账")); // names the exported workbook
    // Called in this constructor's body, page_setup() resolves to this class's override, so the
    // heading gets this report's setup.
    m_doc = heading_only<tongji_zongzhang_doc>(page_setup());
}

// The ledger and its detail differ in setup only by the argument passed here.
jgpage_setup tongji_zongzhang_view::page_setup() const { return report::tongji_zongzhang_page_setup(20.0); }

bool tongji_zongzhang_view::rebuild(const tongji_zongzhang_query& query)
{
    // The lambdas capture `query` by reference; they run inside the show_pages call, while it is
    // still alive. The organisation name is set again because show_pages builds a new document
    // rather than reusing the heading one.
    return show_pages([&] { return compute_tongji_zongzhang(doc(), query); }, m_doc,
                      [&](tongji_zongzhang_doc& page, const tongji_zongzhang_report& report,
                          work_progress&) {
                          page.org_name = load_org_name();
                          page.build_pages(report.params, report.rows);
                      });
}

tongji_zongzhang_mingxi_view::tongji_zongzhang_mingxi_view(ClarquentDoc& doc, QWidget* parent)
    : general_ledger_view_base(tongji_zongzhang_mingxi_form(), doc, parent)
{
    setWindowTitle(QStringLiteral("统计总账明细")); // names the exported workbook
    m_doc = heading_only<tongji_zongzhang_mingxi_doc>(page_setup());
}

jgpage_setup tongji_zongzhang_mingxi_view::page_setup() const
{
    return report::tongji_zongzhang_page_setup(10.0);
}

bool tongji_zongzhang_mingxi_view::rebuild(const tongji_zongzhang_query& query)
{
    return show_pages([&] { return compute_tongji_zongzhang_mingxi(doc(), query); }, m_doc,
                      [&](tongji_zongzhang_mingxi_doc& page,
                          const tongji_zongzhang_mingxi_report& report, work_progress&) {
                          page.org_name = load_org_name();
                          // The detail document takes the rows before the params, the reverse of
                          // the ledger's build_pages.
                          page.build_pages(report.rows, report.params);
                      });
}
