/*
 * Drives all nine ledger and form screens through one class. Each screen is a static
 * ledger_screen_kind row naming its form template, report factory, page setup and button ids. The
 * constructor builds the form, makes the report and binds the buttons. on_initial_update builds an
 * empty report and hands its source to the preview. Each 统计 runs query, which reads the inputs
 * through do_data_exchange, checks them, runs the report's statistics and points the preview at
 * the new source. export_data writes the stock-in records kept from the last 统计.
 */
#include "reports/movement_ledgers/screens/ledger_screen.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "exports/movement_register.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/sorted_combo_box.h"
#include "reports/engine/page_setup.h"
#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_combos.h"

#include <QAbstractButton>

// The only kind that sets refuses_reversed_period. Every other row leaves it false and runs such a
// query.
const ledger_screen_kind& caigou_dan_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("caigou_dan_view"),
                                      .title = QStringLiteral("统计采购单"),
                                      .form = caigou_dan_form,
                                      .make_report = make_caigou_dan_report,
                                      .page_setup = report::caigou_dan_page_setup,
                                      .page_set = false,
                                      .stock_out_projects = false,
                                      .export_id = 1063,
                                      .data_export_id = 0,
                                      .refuses_reversed_period = true};
    return k;
}

// Its form carries a data export button 1026, but data_export_id is 0, so the constructor disables
// that button.
const ledger_screen_kind& caigou_taizhang_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("caigou_taizhang_view"),
                                      .title = QStringLiteral("采购台账"),
                                      .form = caigou_taizhang_form,
                                      .make_report = make_caigou_taizhang_report,
                                      .page_setup = report::ledger_page_setup,
                                      .page_set = false,
                                      .stock_out_projects = false,
                                      .export_id = 1027,
                                      .data_export_id = 0};
    return k;
}

// The only kind with a data export. Button 1063 of its form runs export_data, and 1065 runs the
// report export.
const ledger_screen_kind& ruku_taizhang_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("ruku_taizhang_view"),
                                      .title = QStringLiteral("入库台账"),
                                      .form = ruku_taizhang_form,
                                      .make_report = make_ruku_taizhang_report,
                                      .page_setup = report::ledger_page_setup,
                                      .page_set = false,
                                      .stock_out_projects = false,
                                      .export_id = 1065,
                                      .data_export_id = 1063};
    return k;
}

// stock_out_projects makes the screen fill and read combo 1007, which the stock-out forms carry.
const ledger_screen_kind& chuku_taizhang_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("chuku_taizhang_view"),
                                      .title = QStringLiteral("出库台账"),
                                      .form = chuku_taizhang_form,
                                      .make_report = make_chuku_taizhang_report,
                                      .page_setup = report::ledger_page_setup,
                                      .page_set = false,
                                      .stock_out_projects = true,
                                      .export_id = 1027,
                                      .data_export_id = 0};
    return k;
}

const ledger_screen_kind& caigou_sanlian_dan_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("caigou_sanlian_dan_view"),
                                      .title = QStringLiteral("采购三联单"),
                                      .form = caigou_sanlian_dan_form,
                                      .make_report = make_caigou_sanlian_report,
                                      .page_setup = report::form_page_setup,
                                      .page_set = true,
                                      .stock_out_projects = false,
                                      .export_id = 1063,
                                      .data_export_id = 0};
    return k;
}

const ledger_screen_kind& ruku_sanlian_dan_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("ruku_sanlian_dan_view"),
                                      .title = QStringLiteral("入库三联单"),
                                      .form = ruku_sanlian_dan_form,
                                      .make_report = make_ruku_sanlian_report,
                                      .page_setup = report::form_page_setup,
                                      .page_set = true,
                                      .stock_out_projects = false,
                                      .export_id = 1063,
                                      .data_export_id = 0};
    return k;
}

const ledger_screen_kind& chuku_sanlian_dan_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("chuku_sanlian_dan_view"),
                                      .title = QStringLiteral("出库三联单"),
                                      .form = chuku_sanlian_dan_form,
                                      .make_report = make_chuku_sanlian_report,
                                      .page_setup = report::form_page_setup,
                                      .page_set = true,
                                      .stock_out_projects = true,
                                      .export_id = 1063,
                                      .data_export_id = 0};
    return k;
}

const ledger_screen_kind& yue_ruku_dan_screen()
{
    // export_id 0 binds no export action, matching the monthly forms, which have no export
    // buttons.
    static const ledger_screen_kind k{.view_class = QStringLiteral("yue_ruku_dan_view"),
                                      .title = QStringLiteral("月入库单"),
                                      .form = yue_ruku_dan_form,
                                      .make_report = make_yue_ruku_report,
                                      .page_setup = report::yue_dan_page_setup,
                                      .page_set = true,
                                      .stock_out_projects = false,
                                      .export_id = 0,
                                      .data_export_id = 0};
    return k;
}

const ledger_screen_kind& yue_chuku_dan_screen()
{
    static const ledger_screen_kind k{.view_class = QStringLiteral("yue_chuku_dan_view"),
                                      .title = QStringLiteral("月出库单"),
                                      .form = yue_chuku_dan_form,
                                      .make_report = make_yue_chuku_report,
                                      .page_setup = report::yue_dan_page_setup,
                                      .page_set = true,
                                      .stock_out_projects = true,
                                      .export_id = 0,
                                      .data_export_id = 0};
    return k;
}

// The preview kind follows page_set. The report comes from the kind's factory and is owned here
// for the screen's lifetime.
ledger_screen::ledger_screen(const ledger_screen_kind& kind, ClarquentDoc& doc, QWidget* parent)
    : report_view(kind.form(), kind.page_set ? preview_kind::page_set : preview_kind::single_table,
                  parent)
    , m_kind(kind)
    , m_doc(doc)
    , m_report(kind.make_report())
{
    setObjectName(kind.view_class);
    setWindowTitle(kind.title);
    // Buttons shared by every ledger form: 1005 runs the query, 1064 prints the current page, and
    // 1004 prints in batch.
    on_button(1005, [this] { query(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1004, [this] { on_batch_print(); });
    if (kind.export_id)
        on_button(kind.export_id, [this] { on_export(); });
    if (kind.data_export_id)
        on_button(kind.data_export_id, [this] { export_data(); });
    else if (auto* data_export = control<QAbstractButton>(1026))
        data_export->setEnabled(false); // the ledger has no data of its own to export
}

ledger_screen::~ledger_screen() = default;

void ledger_screen::do_data_exchange(ui::data_exchange& dx)
{
    report::exchange_query_inputs(dx, m_inputs);
}

void ledger_screen::on_initial_update()
{
    // The empty report is built before the preview setup, so the source handed over already holds
    // a model.
    m_report->build_empty(load_org_name());
    report::ledger_initial_update(*this, m_doc, m_report->source(), m_kind.page_setup());
    // The stock-out project combo is filled only for kinds that read it in query.
    if (m_kind.stock_out_projects)
        report::fill_chuku_xiangmu_combo(m_doc, control<ui::sorted_combo_box>(1007), this);
}

void ledger_screen::query()
{
    // update_data(true) pulls the controls into m_inputs through do_data_exchange. On failure,
    // nothing is queried.
    if (!update_data(true))
        return;
    movement_report_inputs in;
    // The query stops when chosen_project returns false.
    if (!chosen_project(in.xiangmu))
        return;
    // Times are dropped and written back to m_inputs, so the period covers whole days.
    m_inputs.date_from = m_inputs.date_from.date_only();
    m_inputs.date_to = m_inputs.date_to.date_only();
    in.date_from = m_inputs.date_from;
    in.date_to = m_inputs.date_to;
    // The refusal text is computed for every kind but acted on only where refuses_reversed_period
    // is set. Elsewhere the query goes on with the period as given.
    if (const QString refused = period_refusal(in); m_kind.refuses_reversed_period && !refused.isEmpty()) {
        ui::show_message(refused, QString(), ui::icon_none, ui::buttons_ok, this);
        return;
    }
    in.name = m_inputs.name;
    in.qiye_name = m_inputs.qiye_name;
    in.gonghuoshang = m_inputs.gonghuoshang;
    in.type = m_inputs.type;
    // ck_xiangmu is set only when the stock-out combo exists and has a selection. An index of -1
    // leaves it as constructed.
    if (m_kind.stock_out_projects) {
        auto* ck = control<ui::sorted_combo_box>(1007);
        if (ck && ck->currentIndex() >= 0)
            in.ck_xiangmu = ck->itemText(ck->currentIndex());
    }
    report_run run = m_report->statistics(m_doc, in, load_org_name());
    // The report's own show step is kept and run first. Then the preview is pointed at the
    // report's source, so it draws the model the run produced.
    run.show = [this, swap = std::move(run.show)] {
        swap();
        preview()->set_source(&m_report->source());
    };
    // refresh_pages runs only after run_report returns true.
    if (run_report(m_doc, run))
        refresh_pages();
}

void ledger_screen::export_data()
{
    // Null until a 统计 has loaded stock-in records. Until then, nothing is written.
    const loaded_stock_ins* data = m_report->last_stock_ins();
    if (!data)
        return;
    const QString org_name = load_org_name();
    // The dialog lives on this stack frame, and both callbacks capture it by reference, so they
    // are valid only until export_data returns.
    progress_dialog progress(window(), QStringLiteral("正在导出"));
    // Records are handed out one at a time by index into data->lots, bounded by its size. The
    // title and file name come from the organisation and the project stored with the records.
    export_stock_in_register(data->lots.size(), [data](std::size_t i) { return data->lots[i]; },
                             {register_title(org_name, data->xiangmu),
                              register_file_name(org_name, register_kind::stock_in, data->xiangmu),
                              window(),
                              [&progress](int done, int total) { return progress.advance(done, total); },
                              [&progress] { return progress.go_on(); }});
}
