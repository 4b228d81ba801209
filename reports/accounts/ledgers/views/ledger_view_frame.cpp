/*
 * Implements the shared frame of the ledger screens. The constructor wires the four action buttons
 * to virtual handlers and the zoom field to on_zoom_change. on_initial_update shows the page set,
 * fills the projects and computes once. read_ledger_inputs turns the form into checked
 * ledger_inputs, and derived screens hand the pages they built to replace_source.
 */
#include "reports/accounts/ledgers/views/ledger_view_frame.h"

#include "reports/accounts/ledgers/views/ledger_page_setups.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_combos.h"

#include "data/doc/result_text.h"
#include "data/settings/app_globals.h"
#include "platform/profile/profile_file.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The ids match the controls of both ledger form templates.
constexpr int id_zoom = 1000;
constexpr int id_material = 1001;
constexpr int id_project = 1002;
constexpr int id_compute = 1004;
constexpr int id_batch_print = 1005;
constexpr int id_first_day = 1012;
constexpr int id_last_day = 1013;
constexpr int id_balance_day = 1014;
constexpr int id_print_current = 1064;
constexpr int id_export = 1065;

} // namespace

ledger_view_frame::ledger_view_frame(const ui::dialog_template& t, ClarquentDoc& doc,
                                     QWidget* parent)
    : report_view(t, preview_kind::page_set, parent), m_doc(doc)
{
    on_button(id_compute, [this] { on_compute(); });
    on_button(id_batch_print, [this] { on_batch_print(); });
    on_button(id_print_current, [this] { on_print_current_page(); });
    on_button(id_export, [this] { on_export_book(); });
    if (auto* edit = control<QLineEdit>(id_zoom))
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // m_ready stays false until on_initial_update, so text set while the form is loading
            // triggers no zoom change before the preview has its page set.
            if (m_ready)
                on_zoom_change();
        });
}

void ledger_view_frame::do_data_exchange(ui::data_exchange& dx)
{
    dx.date(id_first_day, first_day);
    dx.date(id_last_day, last_day);
    dx.date(id_balance_day, balance_day);
    dx.number(id_zoom, zoom);
    dx.text(id_material, shipin_name);
}

void ledger_view_frame::on_initial_update()
{
    report_view::on_initial_update();
    // The preview shows the current page set with the ledger page setup before any computation.
    show_source(&page_set(), ledger_page_setup());
    report::fill_xiangmu_combo(m_doc, control<ui::sorted_combo_box>(id_project), this);
    // m_ready is set first so that zoom edits count from now on. Then the field's zoom is applied
    // and one computation runs, so the screen opens with a book.
    m_ready = true;
    on_zoom_change();
    on_compute();
}

void ledger_view_frame::on_zoom_change()
{
    // The preview's zoom before the change; it is copied back into the member when set_zoom
    // rejects the field's value.
    const double before = preview()->zoom();
    update_data(true);
    if (!preview()->set_zoom(zoom))
        zoom = before;
    // The canvas is refitted and the page repainted after every attempt, whether or not the zoom
    // was accepted.
    preview()->fit_canvas();
    preview()->repaint_page();
}

bool ledger_view_frame::read_ledger_inputs(ledger_inputs& in)
{
    update_data(true);
    auto* project = control<QComboBox>(id_project);
    // Times are dropped so that every later comparison is by whole days; a first day at 15:30
    // becomes 00:00 of the same day.
    first_day = first_day.date_only();
    last_day = last_day.date_only();
    balance_day = balance_day.date_only();
    // A second exchange in the to_controls direction writes the cut dates back into pickers
    // 1012–1014, so the form shows exactly what was checked.
    ui::data_exchange back(form(), ui::data_exchange::to_controls);
    back.date(id_first_day, first_day);
    back.date(id_last_day, last_day);
    back.date(id_balance_day, balance_day);
    // With no combo or no selection (index -1) the project is empty, and check_ledger_inputs
    // judges it.
    in.xiangmu = project && project->currentIndex() >= 0 ? project->currentText() : QString();
    in.first_day = first_day;
    in.last_day = last_day;
    in.balance_day = balance_day;
    in.material = shipin_name;
    const QString refused = check_ledger_inputs(in);
    if (refused != result_ok) {
        show_failure(refused);
        return false;
    }
    return true;
}

void ledger_view_frame::show_failure(const QString& text)
{
    ui::show_message(text, QString(), ui::icon_none, ui::buttons_ok, this);
}

// The preview is pointed at the new set and the canvas refitted to its pages before the page list
// is refreshed.
void ledger_view_frame::replace_source(page_source& pages)
{
    preview()->set_source(&pages);
    preview()->fit_canvas();
    refresh_pages();
}

// The name is read from the settings file on every call; when the key is missing the given
// default, an empty string, is returned.
QString ledger_view_frame::org_name()
{
    return profile::get_string(settings_file_path(), QStringLiteral("tongji"),
                               QStringLiteral("org_name"), QString());
}
