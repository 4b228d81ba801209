#include "reports/engine/views/report_combos.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

#include <vector>

namespace report {
namespace {

void show_failure(const QString& result, QWidget* owner)
{
    if (result != result_ok)
        ui::show_message(result, QString(), ui::icon_none, ui::buttons_ok, owner);
}

template <class Row>
void refill(ui::sorted_combo_box& combo, const std::vector<Row>& rows, bool select_first)
{
    combo.set_sort_key(&get_pinyin_text);
    combo.reset_content();
    for (const Row& r : rows)
        combo.add_string(r.name);
    combo.setCurrentIndex(select_first && combo.count() > 0 ? 0 : -1);
}

} // namespace

void fill_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    if (!combo)
        return;
    std::vector<jgxiangmu_info> rows;
    show_failure(doc.load_xiangmu_info(jgname_query{}, rows), owner);
    refill(*combo, rows, true);
}

void fill_shipin_type_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    if (!combo)
        return;
    std::vector<jgshipin_type> rows;
    show_failure(doc.load_shipin_type(jgname_query{}, rows), owner);
    refill(*combo, rows, false);
}

void fill_gonghuoshang_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    if (!combo)
        return;
    std::vector<jggonghuoshang_info> rows;
    show_failure(doc.load_gonghuoshang_info(jggonghuoshang_info_query{}, rows), owner);
    combo->set_sort_key(&get_pinyin_text);
    combo->reset_content();
    for (const auto& r : rows)
        combo->set_item_data(combo->add_string(r.name), quintptr(r.id));
    combo->setCurrentIndex(-1);
}

void fill_chuku_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner)
{
    if (!combo)
        return;
    std::vector<jgchuku_xiangmu> rows;
    show_failure(doc.load_chuku_xiangmu(jgchuku_xiangmu_query{}, rows), owner);
    refill(*combo, rows, false);
}

} // namespace report
