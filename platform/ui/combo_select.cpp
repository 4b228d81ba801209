#include "platform/ui/combo_select.h"

#include <QComboBox>

namespace ui {

int find_string_prefix(const QComboBox& combo, int start_after, const QString& text)
{
    const int count = combo.count();
    if (count == 0)
        return -1;
    // A start_after outside 0..count-1 starts at entry 0. Otherwise the search wraps: count 5 and
    // start_after 3 try 4, 0, 1, 2, 3, so the start entry is tried last.
    const int first = start_after < 0 || start_after >= count ? 0 : start_after + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (combo.itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int select_string(QComboBox& combo, int start_after, const QString& text)
{
    const int index = find_string_prefix(combo, start_after, text);
    if (index >= 0)
        combo.setCurrentIndex(index);
    return index;
}

} // namespace ui
