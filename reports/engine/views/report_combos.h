#pragma once

class ClarquentDoc;
class QWidget;

namespace ui {
class sorted_combo_box;
}

// The reference-data combos of the report screens: every row loaded (no condition enabled), a
// failed load shown unchanged in a message box (the rows read so far stay), the combo emptied
// and refilled in load order (the combo sorts by pinyin). Missing combos are skipped.
namespace report {

// Projects; the first entry selected (none without projects).
void fill_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner);
// Material categories; nothing selected.
void fill_shipin_type_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner);
// Suppliers, each with its id as item data; nothing selected.
void fill_gonghuoshang_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner);
// Stock-out projects; nothing selected.
void fill_chuku_xiangmu_combo(ClarquentDoc& doc, ui::sorted_combo_box* combo, QWidget* owner);

} // namespace report
