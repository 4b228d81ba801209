#include "movements/movement_exchange.h"

#include "platform/ui/dialog_builder.h"
#include "platform/ui/sorted_combo_box.h"

#include <QComboBox>

void exchange_stored_text(ui::data_exchange& dx, QWidget* host, int id, QString& value,
                          bool keep_unlisted)
{
    if (dx.saving() || dx.failed()) {
        dx.combo_text(id, value);
        return;
    }
    auto* combo = ui::find_control<QComboBox>(host, id);
    if (!combo)
        return;
    const int exact = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        combo->setCurrentIndex(exact);
    } else if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(value);
    } else if (!value.isEmpty() && !keep_unlisted) {
        combo->setCurrentIndex(-1);
    } else if (!value.isEmpty()) {
        // A drop-down list shows only entries: the stored name becomes one, for this opening.
        if (auto* sorted = qobject_cast<ui::sorted_combo_box*>(combo)) {
            combo->setCurrentIndex(sorted->add_string(value));
        } else {
            combo->addItem(value);
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
}
