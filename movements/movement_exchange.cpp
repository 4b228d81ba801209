#include "movements/movement_exchange.h"

#include "platform/ui/dialog_builder.h"
#include "platform/ui/sorted_combo_box.h"

void exchange_stored_text(ui::data_exchange& dx, QWidget* host, int id, QString& value,
                          bool keep_unlisted)
{
    if (dx.saving() || dx.failed()) {
        dx.combo_text(id, value);
        return;
    }
    auto* combo = ui::find_control<ui::sorted_combo_box>(host, id); // every template combo is one
    if (!combo)
        return;
    const int exact = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        combo->setCurrentIndex(exact);
    } else if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(value);
    } else if (!value.isEmpty()) {
        // A drop-down list shows only entries: a stored name kept becomes one, for this opening.
        combo->setCurrentIndex(keep_unlisted ? combo->add_string(value) : -1);
    }
}
