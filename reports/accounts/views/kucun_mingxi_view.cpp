/*
 * Runs the stock detail screen on project_report_view directly rather than on the account frame.
 * It uses a single-table preview and the button ids of form 350. Beyond the project and period it
 * reads a category and a stock threshold, with no balance day.
 */
#include "reports/accounts/views/kucun_mingxi_view.h"

#include "reports/accounts/model/kucun_mingxi_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"

#include "reports/engine/views/report_layouts.h"

#include "platform/ui/data_exchange.h"

kucun_mingxi_view::kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent)
    : project_report_view(kucun_mingxi_form(), preview_kind::single_table, doc, parent)
{
    setWindowTitle(QStringLiteral("库存明细单")); // names the exported workbook
    // These ids follow form 350, where 1005 is 统计, 1004 is 批量打印 and 1026 is export.
    on_button(1005, [this] { on_compute(); });
    on_button(1004, [this] { on_batch_print(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1026, [this] { on_export(); });
}

void kucun_mingxi_view::do_data_exchange(ui::data_exchange& dx)
{
    project_report_view::do_data_exchange(dx);
    dx.combo_text(1006, type_text);
    dx.number(1007, threshold);
}

void kucun_mingxi_view::on_initial_update()
{
    report::ledger_initial_update(*this, doc(), *m_doc, page_setup());
}

jgpage_setup kucun_mingxi_view::page_setup() const { return report::kucun_mingxi_page_setup(); }

void kucun_mingxi_view::on_compute()
{
    kucun_mingxi_query q;
    // Only the project and period are read here; there is no balance-day check as in the account
    // screens.
    if (!read_project_and_days(q.xiangmu))
        return;
    q.type_filter = type_text;
    q.date_from = first_day;
    q.date_to = last_day;
    q.threshold = threshold;
    show_pages([&] { return compute_kucun_mingxi(doc(), q); }, m_doc,
               [&](kucun_mingxi_doc& page, const kucun_mingxi_report& report, work_progress&) {
                   page.org_name = load_org_name();
                   // The organisation name is read again at each computation, and the fourth build
                   // parameter is left empty.
                   page.build_pages(report.lots, {first_day, last_day, q.xiangmu, {}});
               });
}
