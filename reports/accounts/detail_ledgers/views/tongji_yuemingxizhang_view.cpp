/*
 * Monthly ledger screen. The settlement day is loaded from settings and normalized before combo
 * 1007 is filled. It is read back from the combo on every compute and passed into the inputs, and
 * it is saved only once the book has been shown.
 */
#include "reports/accounts/detail_ledgers/views/tongji_yuemingxizhang_view.h"

#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/detail_ledgers/month_split.h"
#include "reports/accounts/detail_ledgers/views/jiesuanri_combo.h"
#include "reports/accounts/detail_ledgers/views/ledger_templates.h"

#include "data/settings/app_globals.h"
#include "platform/ui/sorted_combo_box.h"

namespace {

constexpr int id_jiesuanri = 1007;

} // namespace

tongji_yuemingxizhang_view::tongji_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent)
    : ledger_view(tongji_yuemingxizhang_form(), QStringLiteral("按月统计明细账"), doc, parent)
{
}

void tongji_yuemingxizhang_view::on_initial_update()
{
    // The combo is filled before the base initial update runs.
    jiesuanri = normalized_jiesuanri(load_jiesuanri(jiesuanri));
    if (auto* combo = control<ui::sorted_combo_box>(id_jiesuanri))
        fill_jiesuanri_combo(*combo, jiesuanri);
    ledger_view::on_initial_update();
}

void tongji_yuemingxizhang_view::on_compute()
{
    // The day is taken before the input checks, so the member holds the chosen day even when
    // read_ledger_inputs refuses.
    if (auto* combo = control<QComboBox>(id_jiesuanri))
        jiesuanri = chosen_jiesuanri(*combo);
    ledger_inputs in;
    if (!read_ledger_inputs(in))
        return;
    in.jiesuanri = jiesuanri;
    // A refused, failed or stopped computation returns here, so the settings file keeps the
    // previous day.
    if (!show_book([&] { return compute_monthly_ledger(doc(), in); }, in.xiangmu))
        return;
    if (!save_jiesuanri(jiesuanri))
        show_failure(QStringLiteral("结算日没有保存到设置文件中。"));
}

