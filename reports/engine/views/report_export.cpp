#include "reports/engine/views/report_export.h"

#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"
#include "reports/engine/page_source.h"
#include "reports/engine/qzv_table.h"
#include "reports/engine/work_progress.h"

#include <algorithm>
#include <optional>

namespace report {
namespace {

void tell(const QString& text, QWidget* owner)
{
    ui::show_message(text, QString(), ui::icon_exclamation, ui::buttons_ok, owner);
}

std::vector<double> column_layout(const qzv_table& table)
{
    std::vector<double> widths;
    widths.reserve(table.cols().size());
    for (const jgqzv_table_col& c : table.cols())
        widths.push_back(c.width);
    return widths;
}

// The texts of a table's title rows, or nothing when it has none.
QStringList title_texts(const qzv_table& table)
{
    const int first = std::min(table.title_first_row(), table.title_last_row());
    const int last = std::max(table.title_first_row(), table.title_last_row());
    if (first < 0)
        return {};
    QStringList texts{QString::number(first), QString::number(last)};
    for (const jgqzv_table_range& r : table.ranges())
        if (r.row >= first && r.row <= last)
            texts << r.text;
    return texts;
}

// The first column of the tables of one column layout.
struct column_area {
    std::vector<double> widths;
    int column = 1;
};

// Writes the tables handed to `each` one below the other, each written out to the file as
// soon as it is complete. With by_lines (a source of one table) the table goes out page by
// page as it is written, and the progress hears each page.
bool write_workbook(const std::function<void(const std::function<bool(const qzv_table&)>&)>& each,
                    int total_pages, const QString& name, QWidget* owner, const QString& folder,
                    work_progress* progress, bool by_lines = false)
{
    sheet::worksheet ws;
    sheet::sheet_file file(name, folder);
    std::vector<column_area> areas;
    int row = 1;
    int free_column = 1;
    bool shared_titles = true;
    std::optional<QStringList> titles;
    int pages = 0;
    bool failed = false;
    bool stopped = false;
    each([&](const qzv_table& table) {
        if (table.row_count() == 0 || table.col_count() == 0)
            return true;
        // Every table goes below the one before, so each keeps its row heights, in the columns
        // of the tables of its column layout; a table of another layout gets columns of its
        // own to the right of those used, so each keeps its widths.
        const std::vector<double> layout = column_layout(table);
        auto area = std::find_if(areas.begin(), areas.end(),
                                 [&](const column_area& a) { return a.widths == layout; });
        if (area == areas.end()) {
            areas.push_back({layout, free_column});
            area = areas.end() - 1;
        }
        int col = area->column;
        // A table written by lines: at each page, the rows of the lines before it are complete
        // and go to the file, and the progress hears the page.
        const int top = std::max(0, row - 1);
        int reported = pages;
        const auto line_done = [&](int line, int lines) {
            const int done = pages + int(qint64(line) * table.page_count() / lines);
            if (done == reported)
                return true;
            reported = done;
            if (!file.write_rows(ws, top + line)) {
                failed = true;
                return false;
            }
            stopped = !advance(progress, done, total_pages);
            return !stopped;
        };
        const int written = by_lines ? table.export_to_excel(&ws, row, col, line_done)
                                     : table.export_to_excel(&ws, row, col);
        if (stopped || failed)
            return false;
        if (written != 0) {
            tell(QStringLiteral("导出失败：") + ws.fault(), owner);
            failed = true;
            return false;
        }
        free_column = std::max(free_column, col);
        const QStringList own = title_texts(table);
        if (titles && *titles != own)
            shared_titles = false;
        titles = own;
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
    // The rows repeated on every printed page must head every table of the sheet.
    if (!shared_titles)
        ws.clear_print_title_rows();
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
    return write_workbook(each, source.page_count(), name, owner, folder, progress,
                          dynamic_cast<const qzv_table*>(&source) != nullptr);
}

} // namespace report
