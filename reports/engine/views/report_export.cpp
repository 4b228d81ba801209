#include "reports/engine/views/report_export.h"

#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"
#include "reports/engine/qzv_table.h"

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

} // namespace

bool export_tables(const std::vector<const qzv_table*>& tables, const QString& name,
                   QWidget* owner, const QString& folder)
{
    sheet::worksheet ws;
    std::vector<column_area> areas;
    int row = 1;
    int free_column = 1;
    bool shared_titles = true;
    std::optional<QStringList> titles;
    for (const qzv_table* table : tables) {
        if (!table || table->row_count() == 0 || table->col_count() == 0)
            continue;
        // Every table goes below the one before, so each keeps its row heights, in the columns
        // of the tables of its column layout; a table of another layout gets columns of its
        // own to the right of those used, so each keeps its widths.
        const std::vector<double> layout = column_layout(*table);
        auto area = std::find_if(areas.begin(), areas.end(),
                                 [&](const column_area& a) { return a.widths == layout; });
        if (area == areas.end()) {
            areas.push_back({layout, free_column});
            area = areas.end() - 1;
        }
        int col = area->column;
        if (table->export_to_excel(&ws, row, col) != 0) {
            tell(QStringLiteral("导出失败: ") + ws.fault(), owner);
            return false;
        }
        free_column = std::max(free_column, col);
        const QStringList own = title_texts(*table);
        if (titles && *titles != own)
            shared_titles = false;
        titles = own;
    }
    // The rows repeated on every printed page must head every table of the sheet.
    if (!shared_titles)
        ws.clear_print_title_rows();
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
