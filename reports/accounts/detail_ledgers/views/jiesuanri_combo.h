#pragma once

class QComboBox;

namespace ui {
class sorted_combo_box;
}

// The settlement-day combo (1007) of the monthly detail ledger: the entries "1" to "31" (a
// sorted combo shows them in text order) with the given day selected; a day outside 1..31
// selects 31.
void fill_jiesuanri_combo(ui::sorted_combo_box& combo, int day);

// The selected day, 1..31; 31 when nothing is selected.
int chosen_jiesuanri(const QComboBox& combo);
