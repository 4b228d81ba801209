#include "reports/engine/views/report_export.h"

#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"
#include "reports/engine/qzv_table.h"

namespace report {
namespace {

void tell(const QString& text, QWidget* owner)
{
    ui::show_message(text, QString(), ui::icon_exclamation, ui::buttons_ok, owner);
}

} // namespace

bool export_tables(const std::vector<const qzv_table*>& tables, const QString& name,
                   QWidget* owner, const QString& folder)
{
    sheet::worksheet ws;
    int row = 1;
    for (const qzv_table* table : tables) {
        if (!table)
            continue;
        // Every table starts at the left edge, below the one before.
        int col = 1;
        if (table->export_to_excel(&ws, row, col) != 0) {
            tell(QStringLiteral("导出失败：") + ws.fault(), owner);
            return false;
        }
    }
    const sheet::export_result result = sheet::export_sheet(ws, name, folder);
    if (!result.ok()) {
        tell(result.error, owner);
        return false;
    }
    return true;
}

bool export_report(const page_source& source, const QString& name, QWidget* owner,
                   const QString& folder)
{
    return export_tables(source.export_tables(), name, owner, folder);
}

} // namespace report
