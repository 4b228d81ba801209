#include "reports/accounts/views/tongji_zongzhang_view.h"

#include "reports/accounts/model/account_query.h"
#include "reports/engine/page_setup.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/views/account_templates.h"
#include "reports/accounts/views/report_inputs.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_layouts.h"

#include "data/doc/result_text.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/message_sink.h"

general_ledger_view_base::general_ledger_view_base(const ui::dialog_template& t, ClarquentDoc& doc,
                                                   QWidget* parent)
    : report_view(t, preview_kind::single_table, parent), m_data(doc)
{
    on_button(1005, [this] { on_compute(); });
    on_button(1004, [this] { on_batch_print(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1065, [this] { on_export(); });
}

void general_ledger_view_base::do_data_exchange(ui::data_exchange& dx)
{
    dx.date(1012, date_from);
    dx.date(1013, date_to);
    dx.combo_text(1006, type_text);
    dx.text(1000, shipin_name);
}

void general_ledger_view_base::on_initial_update()
{
    report::ledger_initial_update(*this, m_data, model(), page_setup());
}

void general_ledger_view_base::on_compute()
{
    if (!update_data(true))
        return;
    tongji_zongzhang_query q;
    if (!chosen_project(*this, q.xiangmu))
        return;
    date_from = cut_to_day(date_from);
    date_to = cut_to_day(date_to);
    ui::data_exchange back(form(), ui::data_exchange::to_controls);
    back.date(1012, date_from);
    back.date(1013, date_to);
    q.type_filter = type_text;
    q.shipin_name = shipin_name;
    q.date_from = date_from;
    q.date_to = date_to;
    rebuild(q);
}

void general_ledger_view_base::show_failure(const QString& text)
{
    ui::show_message(text, QString(), ui::icon_none, ui::buttons_ok, this);
}

void general_ledger_view_base::replace_model(qzv_table& model)
{
    preview()->set_source(&model);
    refresh_pages();
}

namespace {

// The heading alone, before the first computation: no project, today as both days.
template <typename Doc>
std::unique_ptr<Doc> heading_only(const jgpage_setup& setup)
{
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
    m_doc = heading_only<tongji_zongzhang_doc>(page_setup());
}

jgpage_setup tongji_zongzhang_view::page_setup() const { return report::tongji_zongzhang_page_setup(20.0); }

bool tongji_zongzhang_view::rebuild(const tongji_zongzhang_query& query)
{
    const tongji_zongzhang_report report = compute_tongji_zongzhang(data(), query);
    if (report.result != result_ok) {
        show_failure(report.result);
        return false;
    }
    auto fresh = std::make_unique<tongji_zongzhang_doc>();
    fresh->set_page_setup(page_setup());
    fresh->org_name = load_org_name();
    if (!run_guarded([&] { fresh->build_pages(report.params, report.rows); }))
        return false;
    m_doc = std::move(fresh);
    replace_model(*m_doc);
    return true;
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
    const tongji_zongzhang_mingxi_report report = compute_tongji_zongzhang_mingxi(data(), query);
    if (report.result != result_ok) {
        show_failure(report.result);
        return false;
    }
    auto fresh = std::make_unique<tongji_zongzhang_mingxi_doc>();
    fresh->set_page_setup(page_setup());
    fresh->org_name = load_org_name();
    if (!run_guarded([&] { fresh->build_pages(report.rows, report.params); }))
        return false;
    m_doc = std::move(fresh);
    replace_model(*m_doc);
    return true;
}
