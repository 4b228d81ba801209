/*
 * Fills the settlement-day combo with 1 to 31 and reads the chosen day back, passing both through
 * normalized_jiesuanri.
 */
#include "reports/accounts/detail_ledgers/views/jiesuanri_combo.h"

#include "reports/accounts/detail_ledgers/month_split.h"

#include "platform/ui/sorted_combo_box.h"

void fill_jiesuanri_combo(ui::sorted_combo_box& combo, int day)
{
    combo.reset_content();
    for (int d = 1; d <= 31; ++d)
        combo.add_string(QString::number(d));
    // Selecting by text keeps the choice correct whatever order the sorted combo uses.
    combo.setCurrentIndex(combo.findText(QString::number(normalized_jiesuanri(day))));
}

int chosen_jiesuanri(const QComboBox& combo)
{
    // An index below 0 means nothing is selected, which is read as 31.
    return normalized_jiesuanri(combo.currentIndex() < 0 ? 31 : combo.currentText().toInt());
}
