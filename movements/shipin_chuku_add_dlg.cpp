/*
 * Runs the stock-out dialog. do_data_exchange moves the purchase part, the lot fields and the
 * stock-out fields between m_record and the form, and caps the typed texts. on_init_dialog fills
 * the combo boxes and sets the mode captions before the first exchange. on_ok reads the fields,
 * maps the picked stock-out project to its row, runs the stock-out checks against a bound, and
 * hands back whole-day dates. The rows kept in m_stock_out_projects at init are what
 * stock_out_project_at maps box entries to.
 */
#include "movements/shipin_chuku_add_dlg.h"

#include "movements/confirm_steps.h"
#include "movements/movement_exchange.h"
#include "movements/movement_templates.h"
#include "movements/reference_combos.h"

#include "data/convert.h"
#include "data/settings/app_globals.h"

#include "platform/ui/sorted_combo_box.h"

#include <QPushButton>

#include <tuple>

namespace {
// Control ids used in more than one place in this file.
constexpr int confirm_button = 1005;
constexpr int stock_out_project_combo = 1020;
constexpr int reason_combo = 1028;
constexpr int stock_out_date = 1026;
constexpr int stock_field = 1025;
} // namespace

shipin_chuku_add_dlg::shipin_chuku_add_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(shipin_chuku_add_dlg_form(), parent), m_doc(doc)
{
    // The confirm button is wired straight to on_ok.
    connect(control<QPushButton>(confirm_button), &QPushButton::clicked, this, [this] { on_ok(); });
}

void shipin_chuku_add_dlg::do_data_exchange(ui::data_exchange& dx)
{
    // The purchase part and its limits come from helpers shared with the stock-in lot dialog, so
    // both dialogs treat those fields alike.
    exchange_purchase_part(dx, this, m_record);
    dx.date(1019, m_record.ruku_riqi);
    dx.number(stock_field, m_record.kucun_num);
    dx.date(stock_out_date, m_record.chuku_riqi);
    dx.number(1027, m_record.chuku_num);
    // A stored project or reason that is not in the box is added as an entry that carries no row
    // (see stock_out_project_at).
    exchange_stored_text(dx, this, stock_out_project_combo, m_record.ck_xiangmu);
    dx.text(1002, m_record.chuku_user);
    dx.number(1004, m_record.chuku_price);
    exchange_stored_text(dx, this, reason_combo, m_record.chuku_yuanyin);
    dx.text(1021, m_record.ck_danhao);
    limit_purchase_part(dx, m_record);
    limit_texts<jgshipin_chuku>(dx, m_record,
                                {{stock_out_project_combo, &jgshipin_chuku::ck_xiangmu},
                                 {1002, &jgshipin_chuku::chuku_user},
                                 {reason_combo, &jgshipin_chuku::chuku_yuanyin},
                                 {1021, &jgshipin_chuku::ck_danhao}});
}

void shipin_chuku_add_dlg::on_init_dialog()
{
    // The project, category and unit boxes are filled alike; the stock-out project box is filled
    // separately, with false as the last argument, and its rows are kept.
    for (const auto& [id, table] : {std::pair{1006, reference_table::projects},
                                    std::pair{1017, reference_table::categories},
                                    std::pair{1018, reference_table::units}})
        fill_reference_combo(m_doc, table, *control<ui::sorted_combo_box>(id), this, true);
    auto* reasons = control<ui::sorted_combo_box>(reason_combo);
    // The pinyin sort key is set before the three fixed reasons go in, so 正常 is looked up by its
    // text, since the sort may move it.
    reasons->set_sort_key(&get_pinyin_text);
    reasons->reset_content();
    for (const QString& r : {QStringLiteral("正常"), QStringLiteral("过期"), QStringLiteral("损坏")})
        reasons->add_string(r);
    reasons->setCurrentIndex(reasons->findText(QStringLiteral("正常")));
    auto* projects = control<ui::sorted_combo_box>(stock_out_project_combo);
    // The rows kept here let on_ok and stock_out_project_at turn a box entry back into a row id.
    m_stock_out_projects =
        fill_reference_combo(m_doc, reference_table::stock_out_projects, *projects, this, false);

    auto* confirm = control<QPushButton>(confirm_button);
    if (m_mode == mode_add) {
        confirm->setText(QStringLiteral("确认出库"));
        setWindowTitle(QStringLiteral("增加出库物资"));
        // Set before the exchange, so a new stock-out shows the current user as its stock-out
        // person.
        m_record.chuku_user = current_user.name;
    } else if (m_mode == mode_change) {
        confirm->setText(QStringLiteral("确认修改"));
        setWindowTitle(QStringLiteral("修改出库信息"));
    }
    update_data(false);
    // A new stock-out without a carried-over project starts with the first one listed, unless
    // its stored name does not read as stored (then none is preset).
    if (m_mode == mode_add && m_record.ck_xiangmu.isEmpty() && projects->count() > 0) {
        const reference_name* first = stock_out_project_at(0);
        // Entry 0 is selected when it carries no row or its row's whole flag is true; only a row
        // with whole false leaves the box unselected.
        if (!first || first->whole)
            projects->setCurrentIndex(0);
    }
    // The user starts with the stock-out's own fields, below what the lot shows.
    control<QWidget>(stock_out_date)->setFocus(Qt::OtherFocusReason);
}

void shipin_chuku_add_dlg::show_record(const jgshipin_chuku& record)
{
    m_record = record;
    update_data(false);
}

void shipin_chuku_add_dlg::show_stock(double stock)
{
    m_record.kucun_num = stock;
    ui::data_exchange dx(this, ui::data_exchange::to_controls);
    dx.number(stock_field, m_record.kucun_num);
}

void shipin_chuku_add_dlg::on_ok()
{
    // A field that does not read stops the confirm (see shipin_caigou_dlg::on_ok).
    if (!update_data(true))
        return;
    // A project picked from the list is that row's, and is stored as the row stores it.
    const auto* projects = control<ui::sorted_combo_box>(stock_out_project_combo);
    // currentIndex is -1 when no entry is selected, and then stock_out_project_at gives null.
    const int at = projects->currentIndex();
    const reference_name* picked = stock_out_project_at(at);
    // The row id is kept only when the selected entry's text equals the exchanged text; a name
    // that was typed or edited gets no_row_key.
    m_record.picked_ck_xiangmu =
        picked && projects->itemText(at) == m_record.ck_xiangmu ? picked->id : no_row_key;
    // An add is bounded by the lot's stock as the field shows it, which show_stock updates after a
    // refusal. A change is bounded by m_change_bound, which is NaN when it is unknown. For
    // example, 8 left in the lot and an old quantity of 5 give a bound of 13.
    const double bound = m_mode == mode_add ? m_record.kucun_num : m_change_bound;
    if (!confirm_steps(stock_out_checks(m_record, m_mode, bound), this))
        return;
    // m_accepted is written only here, after every check has passed, so accepted() is meaningful
    // only after a passed confirm.
    m_accepted = with_whole_days(m_record);
    close_saved();
}

const reference_name* shipin_chuku_add_dlg::stock_out_project_at(int index) const
{
    if (index < 0)
        return nullptr;
    const auto* projects = control<ui::sorted_combo_box>(stock_out_project_combo);
    // An entry the exchange added for a stored value carries no row.
    if (projects->itemData(index, Qt::UserRole).isNull())
        return nullptr;
    // Searches the rows kept at init by id; the result is null if the id is not among them.
    const int id = int(projects->item_data(index));
    for (const reference_name& r : m_stock_out_projects)
        if (r.id == id)
            return &r;
    return nullptr;
}
