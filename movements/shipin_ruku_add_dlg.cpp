/*
 * Runs the stock-in lot dialog. do_data_exchange moves the purchase part, plus the lot's date,
 * stock, person and price, between m_record and the form, and caps the person's text.
 * on_init_dialog fills the project, category and unit boxes and sets the mode captions before the
 * first exchange. on_ok reads the fields, runs the stock-in checks and hands back whole-day dates
 * in m_accepted for the caller to save.
 */
#include "movements/shipin_ruku_add_dlg.h"

#include "movements/confirm_steps.h"
#include "movements/movement_exchange.h"
#include "movements/movement_templates.h"
#include "movements/reference_combos.h"

#include "data/settings/app_globals.h"

#include "platform/ui/sorted_combo_box.h"

#include <QPushButton>

namespace {
constexpr int confirm_button = 1005;
constexpr int stock_in_date = 1019;
} // namespace

shipin_ruku_add_dlg::shipin_ruku_add_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(shipin_ruku_add_dlg_form(), parent), m_doc(doc)
{
    // The confirm button is wired straight to on_ok.
    connect(control<QPushButton>(confirm_button), &QPushButton::clicked, this, [this] { on_ok(); });
}

void shipin_ruku_add_dlg::do_data_exchange(ui::data_exchange& dx)
{
    exchange_purchase_part(dx, this, m_record);
    dx.date(stock_in_date, m_record.ruku_riqi);
    dx.number(1025, m_record.kucun_num);
    dx.text(1026, m_record.ruku_user);
    dx.number(1027, m_record.chuku_price);
    limit_purchase_part(dx, m_record);
    limit_texts<jgshipin_ruku>(dx, m_record, {{1026, &jgshipin_ruku::ruku_user}});
}

void shipin_ruku_add_dlg::on_init_dialog()
{
    for (const auto& [id, table] : {std::pair{1006, reference_table::projects},
                                    std::pair{1017, reference_table::categories},
                                    std::pair{1018, reference_table::units}})
        fill_reference_combo(m_doc, table, *control<ui::sorted_combo_box>(id), this, true);
    auto* confirm = control<QPushButton>(confirm_button);
    if (m_mode == mode_add) {
        confirm->setText(QStringLiteral("确认入库"));
        setWindowTitle(QStringLiteral("入库物资"));
        // Set before the first exchange, so a new lot shows the current user as its stock-in
        // person.
        m_record.ruku_user = current_user.name;
    } else if (m_mode == mode_change) {
        confirm->setText(QStringLiteral("确认修改"));
        setWindowTitle(QStringLiteral("修改库存信息"));
    }
    update_data(false);
    // The user starts with the lot's own fields, below what the purchase shows.
    control<QWidget>(stock_in_date)->setFocus(Qt::OtherFocusReason);
}

void shipin_ruku_add_dlg::show_record(const jgshipin_ruku& record)
{
    m_record = record;
    update_data(false);
}

void shipin_ruku_add_dlg::on_ok()
{
    // A field that does not read stops the confirm (see shipin_caigou_dlg::on_ok).
    if (!update_data(true))
        return;
    // The checks run only once every field has read; a refused check leaves the dialog open with
    // what was typed.
    if (!confirm_steps(stock_in_checks(m_record, m_mode), this))
        return;
    // m_accepted is written only after the checks pass.
    m_accepted = with_whole_days(m_record);
    close_saved();
}
