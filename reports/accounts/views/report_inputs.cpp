#include "reports/accounts/views/report_inputs.h"

#include "reports/engine/views/report_view.h"

#include "platform/ui/message_sink.h"

#include <QComboBox>

bool chosen_project(report_view& view, QString& project)
{
    auto* combo = view.control<QComboBox>(1002);
    if (!combo || combo->currentIndex() < 0) {
        ui::show_message(QStringLiteral("请选择一个项目."), QString(), ui::icon_none, ui::buttons_ok,
                         &view);
        return false;
    }
    project = combo->currentText();
    return true;
}
