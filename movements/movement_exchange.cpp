#include "movements/movement_exchange.h"

#include "platform/ui/dialog_builder.h"

#include <QComboBox>

void exchange_stored_text(ui::data_exchange& dx, QWidget* host, int id, QString& value)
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
    } else if (!value.isEmpty()) {
        combo->setCurrentIndex(-1);
    }
}
