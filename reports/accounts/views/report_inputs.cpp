/*
 * Reads combo 1002 of a report screen, showing check_project_chosen's refusal and returning false
 * when the combo is absent or has no current item.
 */
#include "reports/accounts/views/report_inputs.h"

#include "reports/engine/views/report_view.h"

#include "reports/accounts/model/account_query.h"

#include "platform/ui/message_sink.h"

#include <QComboBox>

bool chosen_project(report_view& view, QString& project)
{
    auto* combo = view.control<QComboBox>(1002);
    const QString refused = check_project_chosen(combo && combo->currentIndex() >= 0);
    if (!refused.isEmpty()) {
        ui::show_message(refused, QString(), ui::icon_none, ui::buttons_ok, &view);
        return false;
    }
    project = combo->currentText();
    return true;
}
