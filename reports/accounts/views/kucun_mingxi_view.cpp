#include "reports/accounts/views/kucun_mingxi_view.h"

#include "reports/accounts/model/account_query.h"
#include "reports/accounts/model/kucun_mingxi_compute.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"
#include "reports/accounts/views/report_inputs.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_layouts.h"

#include "data/doc/result_text.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/message_sink.h"

kucun_mingxi_view::kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent)
    : report_view(kucun_mingxi_form(), preview_kind::single_table, parent), m_data(doc)
{
    setWindowTitle(QStringLiteral("库存明细单")); // names the exported workbook
    on_button(1005, [this] { on_compute(); });
    on_button(1004, [this] { on_batch_print(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1026, [this] { on_export(); });
}

void kucun_mingxi_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.date(1012, date_from);
    dx.date(1013, date_to);
    dx.combo_text(1006, type_text);
    dx.number(1007, threshold);
}

void kucun_mingxi_view::on_initial_update()
{
    report::ledger_initial_update(*this, m_data, *m_doc, report::kucun_mingxi_page_setup());
}

void kucun_mingxi_view::on_compute()
{
    if (!update_data(true))
        return;
    kucun_mingxi_query q;
    if (!chosen_project(*this, q.xiangmu))
        return;
    date_from = cut_to_day(date_from);
    date_to = cut_to_day(date_to);
    ui::data_exchange back(form(), ui::data_exchange::to_controls);
    back.date(1012, date_from);
    back.date(1013, date_to);
    q.type_filter = type_text;
    q.date_from = date_from;
    q.date_to = date_to;
    q.threshold = threshold;

    const kucun_mingxi_report report = compute_kucun_mingxi(m_data, q);
    if (report.result != result_ok) {
        ui::show_message(report.result, QString(), ui::icon_none, ui::buttons_ok, this);
        return;
    }
    auto fresh = std::make_unique<kucun_mingxi_doc>();
    fresh->set_page_setup(report::kucun_mingxi_page_setup());
    fresh->org_name = load_org_name();
    if (!run_guarded([&] { fresh->build_pages(report.lots, {date_from, date_to, q.xiangmu, {}}); }))
        return;
    m_doc = std::move(fresh);
    preview()->set_source(m_doc.get());
    refresh_pages();
}
