#include "reports/engine/views/report_export.h"

#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"
#include "platform/work_progress.h"
#include "reports/engine/page_source.h"
#include "reports/engine/qzv_table.h"

#include <algorithm>
#include <memory>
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

// The tables of one column layout: a worksheet of their own, each table below the one before,
// so each keeps its widths and its row heights.
struct layout_sheet {
    std::vector<double> widths;
    int index = 0; // among the file's worksheets
    std::unique_ptr<sheet::worksheet> ws;
    int row = 1;
    shared_headings headings;
};

// Writes the tables handed to `each` one below the other, each written out to the file as
// soon as it is complete. With by_lines (a source of one table) the table goes out page by
// page as it is written, and the progress hears each page.
bool write_workbook(const std::function<void(const std::function<bool(const qzv_table&)>&)>& each,
                    int total_pages, const QString& name, QWidget* owner, const QString& folder,
                    work_progress* progress, bool by_lines = false)
{
    sheet::sheet_file file(name, folder);
    std::vector<layout_sheet> sheets;
    int pages = 0;
    bool failed = false; // the file or a sheet holds what went wrong
    bool stopped = false;
    each([&](const qzv_table& table) {
        if (table.row_count() == 0 || table.col_count() == 0)
            return true;
        // A table of a column layout not seen before opens a worksheet of its own (a ledger
        // book: the contents on the first, the ledger pages on the next).
        const std::vector<double> layout = column_layout(table);
        auto at = std::find_if(sheets.begin(), sheets.end(),
                               [&](const layout_sheet& s) { return s.widths == layout; });
        if (at == sheets.end()) {
            const int index = sheets.empty() ? 0 : file.add_sheet();
            if (index < 0) {
                failed = true;
                return false;
            }
            sheets.push_back({layout, index, std::make_unique<sheet::worksheet>(), 1, {}});
            at = sheets.end() - 1;
        }
        layout_sheet& out = *at;
        int col = 1;
        // A table written by lines: at each page, the rows of the lines before it are complete
        // and go to the file, and the progress hears the page.
        const int top = std::max(0, out.row - 1);
        int reported = pages;
        const auto line_done = [&](int line, int lines) {
            const int done = pages + int(qint64(line) * table.page_count() / lines);
            if (done == reported)
                return true;
            reported = done;
            if (!file.write_rows(*out.ws, top + line, out.index)) {
                failed = true;
                return false;
            }
            stopped = !advance(progress, done, total_pages);
            return !stopped;
        };
        const int refused = by_lines ? table.export_to_excel(out.ws.get(), out.row, col, line_done)
                                     : table.export_to_excel(out.ws.get(), out.row, col);
        if (refused != 0 && !stopped) // a stop by the progress also ends the table early
            failed = true;
        if (stopped || failed)
            return false;
        out.headings.add(table);
        // The row below the table is shared with the next table's top edge: it waits.
        if (!file.write_rows(*out.ws, out.row - 2, out.index)) {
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
    std::vector<const sheet::worksheet*> written;
    for (layout_sheet& s : sheets) {
        // The rows repeated on every printed page must head every table of the sheet.
        if (const auto repeated = s.headings.rows())
            s.ws->set_print_title_rows(repeated->first, repeated->second);
        else
            s.ws->clear_print_title_rows();
        written.push_back(s.ws.get());
    }
    if (failed) {
        tell(file.finish(written).error, owner); // a faulty sheet or file is not finished
        return false;
    }
    if (stopped)
        return false; // the unfinished file goes with `file`
    if (written.empty()) {
        tell_nothing_to_export(owner); // an empty workbook is no export
        return false;
    }
    // Closing a long workbook takes seconds: with a progress it is closed aside.
    std::function<bool()> go_on;
    if (progress)
        go_on = [progress] { return progress->go_on(); };
    const sheet::export_result result = file.finish(written, go_on);
    if (result.stopped)
        return false;
    if (!result.ok()) {
        tell(result.error, owner);
        return false;
    }
    return true;
}

} // namespace

void tell_nothing_to_export(QWidget* owner)
{
    tell(QStringLiteral("没有可导出的内容，请先统计。"), owner);
}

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
