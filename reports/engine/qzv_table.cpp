#include "reports/engine/qzv_table.h"

#include "reports/engine/table_pagination.h"

#include <algorithm>

namespace {

const QString bad_order = QStringLiteral("start必须小于等于end");
const QString negative_start = QStringLiteral("start的行或者列必须大于等于0");
const QString bad_index = QStringLiteral("无效的参数");

void check_corners(int row1, int col1, int row2, int col2)
{
    if (row2 < row1 || col2 < col1)
        throw report_error(bad_order);
    if (row1 < 0 || col1 < 0)
        throw report_error(negative_start);
}

} // namespace

qzv_table::qzv_table() { set_size(0, 0); }

qzv_table::~qzv_table() = default;

int qzv_table::set_size(int rows, int cols)
{
    if (rows < 0 || cols < 0)
        return 0;
    m_ranges.clear();
    m_rows.clear();
    m_cols.clear();
    m_title_first = -1;
    m_title_last = -1;
    m_overlaps = false;
    m_rows.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        m_rows[r].index = r;
    m_cols.resize(std::size_t(cols));
    m_ranges.reserve(std::size_t(rows) * std::size_t(cols));
    m_owner.assign(std::size_t(rows) * std::size_t(cols), -1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            jgqzv_table_range range;
            range.row = range.end_row = r;
            range.col = range.end_col = c;
            m_owner[std::size_t(r) * cols + c] = int(m_ranges.size());
            m_ranges.push_back(range);
        }
    }
    set_page_setup(m_page_setup);
    return 1;
}

void qzv_table::set_page_setup(const jgpage_setup& setup)
{
    m_page_setup = setup;
    m_margin_left = setup.left_mm * m_px_per_mm_x;
    m_margin_right = setup.right_mm * m_px_per_mm_x;
    m_margin_top = setup.top_mm * m_px_per_mm_y;
    m_margin_bottom = setup.bottom_mm * m_px_per_mm_y;
    if (setup.orientation == 2) {
        m_page_width = setup.paper_height_mm * m_px_per_mm_y;
        m_page_height = setup.paper_width_mm * m_px_per_mm_x;
    } else {
        m_page_width = setup.paper_width_mm * m_px_per_mm_x;
        m_page_height = setup.paper_height_mm * m_px_per_mm_y;
    }
    changed();
}

int qzv_table::append_row(const jgqzv_table_row& row)
{
    const int r = row_count();
    m_rows.push_back(row);
    m_rows.back().index = r;
    m_owner.resize(m_owner.size() + m_cols.size(), -1);
    for (int c = 0; c < col_count(); ++c) {
        jgqzv_table_range range;
        range.row = range.end_row = r;
        range.col = range.end_col = c;
        insert_range(range);
    }
    changed();
    return 1;
}

void qzv_table::set_cell_text(int row, int col, const QString& text)
{
    const int i = find_range_containing(row, col);
    if (i >= 0)
        m_ranges[i].text = text;
}

int qzv_table::merge_range(int row1, int col1, int row2, int col2)
{
    check_corners(row1, col1, row2, col2);
    if (row1 == row2 && col1 == col2)
        return 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            const int i = find_cell(r, c);
            if (i < 0 || !m_ranges[i].single_cell())
                return 0;
        }
    }
    // The block's ranges lie between its corners in the sorted array: drop all but the
    // top-left one and move the indexes of the ranges after them.
    const int top_left = find_cell(row1, col1);
    const int bottom_right = find_cell(row2, col2);
    const auto in_block = [&](const jgqzv_table_range& g) {
        return g.row >= row1 && g.row <= row2 && g.col >= col1 && g.col <= col2
               && !(g.row == row1 && g.col == col1);
    };
    const auto first = m_ranges.begin() + top_left;
    const auto last = m_ranges.begin() + bottom_right + 1;
    const auto kept_end = std::remove_if(first, last, in_block);
    const int removed = int(last - kept_end);
    m_ranges.erase(kept_end, last);
    m_ranges[top_left].end_row = row2;
    m_ranges[top_left].end_col = col2;
    // Ranges between the corners that stay (outside the block's columns) moved down too.
    for (int i = top_left + 1; i <= bottom_right - removed; ++i) {
        const auto& g = m_ranges[i];
        for (int r = g.row; r <= g.end_row && r < row_count(); ++r)
            for (int c = g.col; c <= g.end_col && c < col_count(); ++c)
                m_owner[cell_index(r, c)] = i;
    }
    shift_owners(bottom_right + 1, -removed, row1);
    mark_owner(top_left);
    changed();
    return 1;
}

int qzv_table::insert_range(const jgqzv_table_range& range)
{
    check_corners(range.row, range.col, range.end_row, range.end_col);
    const auto at = std::lower_bound(m_ranges.begin(), m_ranges.end(), range,
                                     [](const jgqzv_table_range& a, const jgqzv_table_range& b) {
                                         return key(a.row, a.col) < key(b.row, b.col);
                                     });
    const int index = int(at - m_ranges.begin());
    // Ranges of the grid's own making never overlap; one inserted by hand may reach past the
    // grid or over other ranges.
    if (!range.single_cell() || !in_grid(range.row, range.col)
        || m_owner[cell_index(range.row, range.col)] >= 0)
        m_overlaps = true;
    const bool at_end = at == m_ranges.end();
    m_ranges.insert(at, range);
    if (!at_end)
        shift_owners(index, 1, range.row);
    mark_owner(index);
    return 1;
}

void qzv_table::shift_owners(int from, int delta, int first_row)
{
    if (delta == 0)
        return;
    // Ranges at or after `from` start on row first_row or below; so do the cells they cover.
    for (std::size_t i = cell_index(std::clamp(first_row, 0, row_count()), 0); i < m_owner.size(); ++i) {
        if (m_owner[i] >= from)
            m_owner[i] += delta;
    }
}

void qzv_table::mark_owner(int index)
{
    const jgqzv_table_range& range = m_ranges[index];
    for (int r = std::max(range.row, 0); r <= range.end_row && r < row_count(); ++r) {
        for (int c = std::max(range.col, 0); c <= range.end_col && c < col_count(); ++c) {
            int& owner = m_owner[cell_index(r, c)];
            // A range earlier in the array that covers the cell stays its owner.
            if (owner < 0 || owner >= index || !m_ranges[owner].covers(r, c))
                owner = index;
        }
    }
}

int qzv_table::find_cell(int row, int col) const
{
    if (in_grid(row, col) && !m_overlaps) {
        const int i = m_owner[cell_index(row, col)];
        return i >= 0 && m_ranges[i].row == row && m_ranges[i].col == col ? i : -1;
    }
    const std::int64_t k = key(row, col);
    const auto at = std::lower_bound(m_ranges.begin(), m_ranges.end(), k,
                                     [](const jgqzv_table_range& a, std::int64_t wanted) {
                                         return key(a.row, a.col) < wanted;
                                     });
    if (at == m_ranges.end() || at->row != row || at->col != col)
        return -1;
    return int(at - m_ranges.begin());
}

int qzv_table::find_range_containing(int row, int col) const
{
    if (!in_grid(row, col) || m_overlaps) {
        // Outside the grid only a range inserted by hand can cover the cell; once such ranges
        // overlap, the index map no longer tells which one comes first.
        for (int i = 0; i < int(m_ranges.size()); ++i) {
            if (m_ranges[i].covers(row, col))
                return i;
        }
        return -1;
    }
    return m_owner[cell_index(row, col)];
}

jgqzv_table_style qzv_table::get_cell_style(int row, int col) const
{
    const int i = find_cell(row, col);
    return i >= 0 ? m_ranges[i].style : jgqzv_table_style{};
}

void qzv_table::set_cell_font(int row, int col, const report_font& font)
{
    const int i = find_cell(row, col);
    if (i >= 0)
        m_ranges[i].font = font;
}

void qzv_table::set_cell_style(int row, int col, const jgqzv_table_style& style)
{
    const int i = find_cell(row, col);
    if (i >= 0)
        m_ranges[i].style = style;
}

void qzv_table::set_row_kinds(int row, std::span<const cell_kind> kinds)
{
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        const int i = find_cell(row, int(c));
        if (i >= 0)
            m_ranges[i].kind = kinds[c];
    }
}

const jgqzv_table_row& qzv_table::row(int index) const
{
    if (index < 0 || index >= row_count())
        throw report_error(bad_index);
    return m_rows[index];
}

const jgqzv_table_col& qzv_table::col(int index) const
{
    if (index < 0 || index >= col_count())
        throw report_error(bad_index);
    return m_cols[index];
}

void qzv_table::set_row_height(int row, double height)
{
    if (row < 0 || row >= row_count())
        throw report_error(bad_index);
    m_rows[row].height = height;
    changed();
}

void qzv_table::set_col_width(int col, double width)
{
    if (col < 0 || col >= col_count())
        throw report_error(bad_index);
    m_cols[col].width = width;
    changed();
}

jgqzv_table_range& qzv_table::range(int index)
{
    if (index < 0 || index >= int(m_ranges.size()))
        throw report_error(bad_index);
    return m_ranges[index];
}

const jgqzv_table_range& qzv_table::range(int index) const
{
    if (index < 0 || index >= int(m_ranges.size()))
        throw report_error(bad_index);
    return m_ranges[index];
}

void qzv_table::set_title_rows(int first, int last)
{
    m_title_first = first;
    m_title_last = last;
    changed();
}

void qzv_table::paginate() const
{
    m_pages = report::paginate_table(m_cols, m_rows, m_title_first, m_title_last,
                                     m_page_width - m_margin_left - m_margin_right,
                                     m_page_height - m_margin_top - m_margin_bottom);
    m_pages_dirty = false;
}

const std::vector<jgqzv_table_page>& qzv_table::pages() const
{
    if (m_pages_dirty)
        paginate();
    return m_pages;
}

int qzv_table::page_count() const { return int(pages().size()); }
