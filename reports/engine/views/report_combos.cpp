/*
 * Fills the report screens' sorted combo boxes, each with the names of one reference table. The
 * project combo is the one that passes select_first as true.
 */
#include "reports/engine/views/report_combos.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/lists/reference_names.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

#include <vector>

namespace report {
namespace {

void fill(ClarquentDoc& doc, reference_table table, ui::sorted_combo_box* combo, QWidget* owner,
          bool select_first)
{
    // A null combo returns before anything is loaded.
    if (!combo)
        return;
    std::vector<reference_name> rows;
    const QString result = load_reference_names(doc, table, rows);
    // A failed load shows its message but does not stop the refill, which still runs with whatever
    // rows came back.
    if (result != result_ok)
        ui::show_message(result, QString(), ui::icon_none, ui::buttons_ok, owner);
    ui::refill(*combo, rows, &get_pinyin_text, select_first);
}

} // namespace

void fill_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    fill(doc, reference_table::projects, combo, owner, true);
}

void fill_shipin_type_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    fill(doc, reference_table::categories, combo, owner, false);
}

void fill_gonghuoshang_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    fill(doc, reference_table::suppliers, combo, owner, false);
}

void fill_chuku_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    fill(doc, reference_table::stock_out_projects, combo, owner, false);
}

} // namespace report
