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

// The texts of each of a table's title rows, top to bottom; none when it has none.
std::vector<QStringList> title_rows(const qzv_table& table)
{
    const int first = std::min(table.title_first_row(), table.title_last_row());
    const int last = std::max(table.title_first_row(), table.title_last_row());
    if (first < 0)
        return {};
    std::vector<QStringList> rows(std::size_t(last - first + 1));
    for (const jgqzv_table_range& r : table.ranges())
        if (r.row >= first && r.row <= last)
            rows[std::size_t(r.row - first)] << r.text;
    return rows;
}

// The title rows of the table on top of the sheet that head every table: counted from the
// bottom of each title block, where the column headings are, the last run of rows alike in
// all of them. The spreadsheet repeats those rows on every printed page.
class shared_headings {
public:
    void add(const qzv_table& table)
    {
        std::vector<QStringList> own = title_rows(table);
        if (!m_top) {
            m_first_row = std::min(table.title_first_row(), table.title_last_row()) + 1;
            m_shared.assign(own.size(), true);
            m_top = std::move(own);
            return;
        }
        const std::size_t count = m_top->size();
        for (std::size_t k = 1; k <= count; ++k)
            m_shared[count - k] =
                m_shared[count - k] && k <= own.size() && own[own.size() - k] == (*m_top)[count - k];
    }
    // Sheet rows to repeat, first and last; none when no row heads every table.
    std::optional<std::pair<int, int>> rows() const
    {
        int last = int(m_shared.size()) - 1;
        while (last >= 0 && !m_shared[std::size_t(last)])
            --last;
        if (last < 0)
            return std::nullopt;
        int first = last;
        while (first > 0 && m_shared[std::size_t(first - 1)])
            --first;
        return std::pair(m_first_row + first, m_first_row + last);
    }

private:
    std::optional<std::vector<QStringList>> m_top;
    std::vector<bool> m_shared;
    int m_first_row = 1;
};

// The first column of the tables of one column layout.
struct column_area {
    std::vector<double> widths;
    int column = 1;
};

// Writes the tables handed to `each` one below the other, each written out to the file as
// soon as it is complete.
bool write_workbook(const std::function<void(const std::function<bool(const qzv_table&)>&)>& each,
                    int total_pages, const QString& name, QWidget* owner, const QString& folder,
                    work_progress* progress)
{
    sheet::worksheet ws;
    sheet::sheet_file file(name, folder);
    std::vector<column_area> areas;
    int row = 1;
    int free_column = 1;
    shared_headings headings;
    int pages = 0;
    bool written = false;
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
        if (table.export_to_excel(&ws, row, col) != 0) {
            tell(QStringLiteral("导出失败：") + ws.fault(), owner);
            failed = true;
            return false;
        }
        written = true;
        free_column = std::max(free_column, col);
        headings.add(table);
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
    if (!written) {
        tell(QStringLiteral("没有可导出的内容，请先统计。"), owner); // an empty workbook is no export
        return false;
    }
    // The rows repeated on every printed page must head every table of the sheet.
    if (const auto repeated = headings.rows())
        ws.set_print_title_rows(repeated->first, repeated->second);
    else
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
    return write_workbook(each, source.page_count(), name, owner, folder, progress);
}

} // namespace report
