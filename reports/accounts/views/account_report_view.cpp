/*
 * Implements the shared frame of the account screens. The constructor wires the buttons and the
 * zoom field. on_initial_update shows the page set, fills the combos and runs a first computation.
 * read_account_query turns the form into an account_query. m_ready stays false until
 * on_initial_update has run, so zoom text changes before then do not reach the preview.
 */
#include "reports/accounts/views/account_report_view.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_combos.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/sorted_combo_box.h"

#include <QLineEdit>

namespace {

// Control ids matching the account form templates.
constexpr int id_zoom = 1000;
constexpr int id_material = 1001;
constexpr int id_project = 1002;
constexpr int id_compute = 1004;
constexpr int id_batch_print = 1005;
constexpr int id_category = 1006;
constexpr int id_balance_day = 1014;
constexpr int id_print_current = 1064;
constexpr int id_export = 1065;

} // namespace

account_report_view::account_report_view(const ui::dialog_template& t, family f, ClarquentDoc& doc,
                                         QWidget* parent)
    : project_report_view(t, preview_kind::page_set, doc, parent),
      zoom(f == family::ledger ? 1.45 : 1.0), m_family(f)
{
    on_button(id_compute, [this] { on_compute(); });
    on_button(id_batch_print, [this] { on_batch_print(); });
    on_button(id_print_current, [this] { on_print_current_page(); });
    on_button(id_export, [this] { report_view::on_export(); });
    if (auto* edit = control<QLineEdit>(id_zoom))
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_ready)
                on_zoom_change();
        });
}

void account_report_view::do_data_exchange(ui::data_exchange& dx)
{
    project_report_view::do_data_exchange(dx);
    dx.date(id_balance_day, balance_day);
    dx.number(id_zoom, zoom);
    dx.text(id_material, shipin_name);
    // The category combo is exchanged only in the account family; in the ledger family type_text
    // is left untouched.
    if (m_family == family::account)
        dx.combo_text(id_category, type_text);
}

void account_report_view::on_initial_update()
{
    report_view::on_initial_update();
    show_source(&page_set(), page_setup());
    report::fill_xiangmu_combo(doc(), control<ui::sorted_combo_box>(id_project), this);
    if (m_family == family::account) {
        report::fill_shipin_type_combo(doc(), control<ui::sorted_combo_box>(id_category), this);
        // Cleared after filling, so the first computation covers every category.
        type_text.clear();
    }
    m_ready = true;
    on_zoom_change();
    on_compute();
}

void account_report_view::on_zoom_change()
{
    const double before = preview()->zoom();
    update_data(true);
    // When the preview refuses the zoom, the previous value goes back into zoom.
    if (!preview()->set_zoom(zoom))
        zoom = before;
    fit_canvas();
    preview()->repaint_page();
}

bool account_report_view::read_account_query(account_query& out)
{
    if (!read_project_and_days(out.xiangmu))
        return false;
    // Cut before the date check, so a time of day never makes the balance day look later than the
    // first day.
    cut_day(id_balance_day, balance_day);
    const QString refused = check_account_dates(first_day, last_day, balance_day);
    if (!refused.isEmpty()) {
        show_failure(refused);
        return false;
    }
    // The ledger family always queries every category.
    out.type_filter = m_family == family::account ? type_text : QString();
    out.shipin_name = shipin_name;
    out.first_day = first_day;
    out.last_day = last_day;
    out.balance_day = balance_day;
    return true;
}
