#include "reports/engine/views/report_export.h"

#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"
#include "reports/engine/page_source.h"
#include "reports/engine/qzv_table.h"
#include "reports/engine/work_progress.h"

namespace report {
namespace {

void tell(const QString& text, QWidget* owner)
{
    ui::show_message(text, QString(), ui::icon_exclamation, ui::buttons_ok, owner);
}

// Writes the tables handed to `each` one below the other, each written out to the file as
// soon as it is complete.
bool write_workbook(const std::function<void(const std::function<bool(const qzv_table&)>&)>& each,
                    int total_pages, const QString& name, QWidget* owner, const QString& folder,
                    work_progress* progress)
{
    sheet::worksheet ws;
    sheet::sheet_file file(name, folder);
    int row = 1;
    int pages = 0;
    bool failed = false;
    bool stopped = false;
    each([&](const qzv_table& table) {
        // Every table starts at the left edge, below the one before.
        int col = 1;
        if (table.export_to_excel(&ws, row, col) != 0) {
            tell(QStringLiteral("导出失败: ") + ws.fault(), owner);
            failed = true;
            return false;
        }
        // The row below the table is shared with the next table's top edge: it waits.
        if (!file.write_rows(ws, row - 2)) {
            failed = true;
            return false;
        }
        pages += table.page_count();
        if (!advance(progress, pages, total_pages)) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (failed && ws.fault().isEmpty()) {
        tell(file.finish(ws).error, owner);
        return false;
    }
    if (failed || stopped)
        return false; // the unfinished file goes with `file`
    const sheet::export_result result = file.finish(ws);
    if (!result.ok()) {
        tell(result.error, owner);
        return false;
    }
    return true;
}

} // namespace

bool export_tables(const std::vector<const qzv_table*>& tables, const QString& name,
                   QWidget* owner, const QString& folder)
{
    int total = 0;
    for (const qzv_table* table : tables)
        total += table ? table->page_count() : 0;
    const auto each = [&](const std::function<bool(const qzv_table&)>& write) {
        for (const qzv_table* table : tables)
            if (table && !write(*table))
                return;
    };
    return write_workbook(each, total, name, owner, folder, nullptr);
}

bool export_report(const page_source& source, const QString& name, QWidget* owner,
                   const QString& folder, work_progress* progress)
{
    const auto each = [&](const std::function<bool(const qzv_table&)>& write) {
        source.for_each_export_table(write);
    };
    return write_workbook(each, source.page_count(), name, owner, folder, progress);
}

} // namespace report
