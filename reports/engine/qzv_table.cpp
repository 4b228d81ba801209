/*
 * Stores a report table as ranges grouped by the sheet row they start on, and pages it for
 * drawing. Each sheet row owns a slice of m_starts and a slice of m_owners. The m_starts slice
 * holds its ranges in starting-column order, and the m_owners slice holds, for each cell, the
 * corner of the range covering it. m_first holds running range counts, so a global range index
 * maps to a sheet row and a position in it. Fonts and styles are interned, and ranges keep 16-bit
 * indices into them. pages() repaginates lazily while m_pages_dirty is set.
 */
#include "reports/engine/qzv_table.h"

#include "reports/engine/exported_cell.h"

#include "reports/engine/table_pagination.h"

#include <algorithm>
#include <utility>

namespace {

const QString bad_order = QStringLiteral("start必须小于等于end");
const QString negative_start = QStringLiteral("start的行或者列必须大于等于0");
const QString bad_index = QStringLiteral("无效的参数");

void check_corners(int row1, int col1, int row2, int col2)
{
    // Order is checked before sign, so a reversed pair with a negative corner reports bad_order.
    if (row2 < row1 || col2 < col1)
        throw report_error(bad_order);
    if (row1 < 0 || col1 < 0)
        throw report_error(negative_start);
}

} // namespace

// set_size(0, 0) puts m_first's leading 0 and the default font and style in place, which every
// later step indexes.
qzv_table::qzv_table() { set_size(0, 0); }

qzv_table::~qzv_table() = default;

int qzv_table::set_size(int rows, int cols)
{
    // A negative size returns 0 and leaves the table as it was.
    if (rows < 0 || cols < 0)
        return 0;
    m_rows.clear();
    m_cols.clear();
    m_lines.clear();
    m_starts.clear();
    m_owners.clear();
    // m_first always has one more entry than m_lines, and it starts at 0.
    m_first.assign(1, 0);
    // Look index 0 is therefore valid in check_look from the start.
    m_fonts.assign(1, report_font{});
    m_styles.assign(1, jgqzv_table_style{});
    m_title_first = -1;
    m_title_last = -1;
    m_exact.clear();
    m_cols.resize(std::size_t(cols));
    m_rows.reserve(std::size_t(rows));
    // Appending the rows one by one gives each cell its own single-cell range and owner.
    for (int r = 0; r < rows; ++r)
        append_row(jgqzv_table_row{});
    // Reapplying the stored setup recomputes the page geometry and calls changed().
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
    // Orientation 2 exchanges the paper sides, as page_size_px does. The page width is taken from
    // the paper height.
    if (setup.orientation == 2) {
        m_page_width = setup.paper_height_mm * m_px_per_mm_y;
        m_page_height = setup.paper_width_mm * m_px_per_mm_x;
    } else {
        m_page_width = setup.paper_width_mm * m_px_per_mm_x;
        m_page_height = setup.paper_height_mm * m_px_per_mm_y;
    }
    changed();
}

std::span<qzv_table::stored_range> qzv_table::starts(int row)
{
    // The slice may have spare room past start_count. The span is invalidated whenever m_starts
    // reallocates.
    const sheet_row& line = m_lines[std::size_t(row)];
    return {m_starts.data() + line.first_start, line.start_count};
}

std::span<const qzv_table::stored_range> qzv_table::starts(int row) const
{
    const sheet_row& line = m_lines[std::size_t(row)];
    return {m_starts.data() + line.first_start, line.start_count};
}

std::span<qzv_table::owner_key> qzv_table::owners(int row)
{
    const sheet_row& line = m_lines[std::size_t(row)];
    return {m_owners.data() + line.first_owner, line.owner_count};
}

std::span<const qzv_table::owner_key> qzv_table::owners(int row) const
{
    const sheet_row& line = m_lines[std::size_t(row)];
    return {m_owners.data() + line.first_owner, line.owner_count};
}

void qzv_table::insert_start(int row, std::size_t position, stored_range&& g)
{
    sheet_row& line = m_lines[std::size_t(row)];
    // A full slice grows either in place by one slot when it ends m_starts, or by moving to the
    // end. Example: a full slice of 3 in the middle gets 7 new slots; start_room becomes 6 and
    // then 7, and the new range takes the fourth slot.
    if (line.start_count == line.start_room) {
        if (std::size_t(line.first_start) + line.start_room == m_starts.size()) {
            // The last slice grows in place.
            m_starts.emplace_back();
        } else {
            // Any other moves to the end with room to spare; its old slots stay unused.
            const std::size_t moved_to = m_starts.size();
            m_starts.resize(moved_to + std::size_t(line.start_count) * 2 + 1);
            for (std::uint32_t i = 0; i < line.start_count; ++i)
                m_starts[moved_to + i] = std::exchange(m_starts[line.first_start + i], stored_range{});
            line.first_start = std::uint32_t(moved_to);
            line.start_room = line.start_count * 2;
        }
        ++line.start_room;
    }
    stored_range* const first = m_starts.data() + line.first_start;
    // The tail is shifted one slot right, into room that the step above guaranteed.
    std::move_backward(first + position, first + line.start_count, first + line.start_count + 1);
    first[position] = std::move(g);
    ++line.start_count;
}

template <class Gone>
void qzv_table::erase_starts(int row, Gone&& gone)
{
    // The kept ranges stay in order and the freed tail is reset to empty ranges. start_room is
    // unchanged, so later inserts reuse the slots. m_first is not updated here, so callers
    // recount.
    sheet_row& line = m_lines[std::size_t(row)];
    stored_range* const first = m_starts.data() + line.first_start;
    stored_range* const kept_end = std::remove_if(first, first + line.start_count, gone);
    std::fill(kept_end, first + line.start_count, stored_range{});
    line.start_count = std::uint32_t(kept_end - first);
}

void qzv_table::widen_owners(int row, std::size_t count)
{
    sheet_row& line = m_lines[std::size_t(row)];
    // An owner slice is only ever widened, never shortened.
    if (count <= line.owner_count)
        return;
    if (std::size_t(line.first_owner) + line.owner_count != m_owners.size()) {
        // Only the last slice grows in place; any other moves to the end.
        const std::size_t moved_to = m_owners.size();
        // Copying to the end first keeps the growth from overwriting the next row's owners.
        m_owners.resize(moved_to + line.owner_count);
        std::copy_n(m_owners.begin() + line.first_owner, line.owner_count, m_owners.begin() + std::ptrdiff_t(moved_to));
        line.first_owner = std::uint32_t(moved_to);
    }
    // New cells hold owner_key{}, the value merge_range resets owners to before claiming them
    // again.
    m_owners.resize(std::size_t(line.first_owner) + count);
    line.owner_count = std::uint32_t(count);
}

void qzv_table::ensure_lines(int rows)
{
    // Sheet rows can outnumber table rows when a range reaches below the last row. Each added row
    // has no ranges, so its running total repeats the last one.
    while (int(m_lines.size()) < rows) {
        m_lines.emplace_back();
        m_first.push_back(m_first.back());
    }
}

void qzv_table::recount_from(int line)
{
    // m_first[r + 1] = m_first[r] + ranges starting on r. Example: counts 3, 1 and 2 give 0, 3, 4,
    // 6.
    for (std::size_t r = std::size_t(std::max(line, 0)); r < m_lines.size(); ++r)
        m_first[r + 1] = m_first[r] + int(m_lines[r].start_count);
}

int qzv_table::append_row(const jgqzv_table_row& row)
{
    const int r = row_count();
    m_rows.push_back(row);
    // A row's index is its position in the table, whatever the passed record held.
    m_rows.back().index = r;
    ensure_lines(r + 1);
    sheet_row& line = m_lines[std::size_t(r)];
    if (line.start_count == 0 && line.owner_count == 0) {
        // The usual case: a fresh row that no range reaches into.
        const int cols = col_count();
        // Both slices are taken at the end of their arrays, with no spare room.
        line.first_start = std::uint32_t(m_starts.size());
        line.start_count = line.start_room = std::uint32_t(cols);
        line.first_owner = std::uint32_t(m_owners.size());
        line.owner_count = std::uint32_t(cols);
        m_starts.resize(m_starts.size() + std::size_t(cols));
        m_owners.resize(m_owners.size() + std::size_t(cols));
        stored_range* const cells = m_starts.data() + line.first_start;
        owner_key* const owners = m_owners.data() + line.first_owner;
        for (int c = 0; c < cols; ++c) {
            cells[c].row = cells[c].end_row = r;
            cells[c].col = cells[c].end_col = c;
            owners[c] = {r, c};
        }
        // Sheet rows past r exist only when a range reached below the table, and their totals move
        // up by the cols ranges added.
        for (std::size_t i = std::size_t(r) + 1; i < m_first.size(); ++i)
            m_first[i] += cols;
    } else {
        // A range already reaches into this row, so each cell goes through insert_range, which
        // places it in column order and lets claim_cells settle the owners.
        for (int c = 0; c < col_count(); ++c) {
            jgqzv_table_range cell;
            cell.row = cell.end_row = r;
            cell.col = cell.end_col = c;
            insert_range(cell);
        }
    }
    changed();
    return 1;
}

int qzv_table::append_merged_row(const jgqzv_table_row& row, QString text, cell_look look)
{
    // The look is checked before anything changes, so a bad look throws without adding a row.
    check_look(look);
    const int r = row_count();
    const int cols = col_count();
    ensure_lines(r + 1);
    sheet_row& line = m_lines[std::size_t(r)];
    if (cols == 0 || line.start_count != 0 || line.owner_count != 0) {
        // A range inserted by hand reaches into the row, or there is no column to merge.
        append_row(row);
        merge_range(r, 0, r, cols - 1);
        // write_range sets the look only when a range starts at (r, 0). Otherwise only the text of
        // the range covering that cell is set.
        write_range(r, 0, std::move(text), look);
        return 1;
    }
    m_rows.push_back(row);
    m_rows.back().index = r;
    stored_range merged;
    merged.row = merged.end_row = r;
    merged.end_col = cols - 1;
    merged.text = std::move(text);
    merged.font = look.font;
    merged.style = look.style;
    line.first_start = std::uint32_t(m_starts.size());
    line.start_count = line.start_room = 1;
    line.first_owner = std::uint32_t(m_owners.size());
    line.owner_count = std::uint32_t(cols);
    m_starts.push_back(std::move(merged));
    // Every cell of the row is owned by the single range at (r, 0).
    m_owners.resize(m_owners.size() + std::size_t(cols), owner_key{r, 0});
    for (std::size_t i = std::size_t(r) + 1; i < m_first.size(); ++i)
        ++m_first[i];
    changed();
    return 1;
}

void qzv_table::reserve_rows(int rows)
{
    // This reserves room for appended single-cell rows of the current width, so that many appends
    // reallocate none of the five arrays.
    if (rows <= 0)
        return;
    const std::size_t more = std::size_t(rows);
    const std::size_t cells = more * std::size_t(col_count());
    m_rows.reserve(m_rows.size() + more);
    m_lines.reserve(m_lines.size() + more);
    m_first.reserve(m_first.size() + more);
    m_starts.reserve(m_starts.size() + cells);
    m_owners.reserve(m_owners.size() + cells);
}

void qzv_table::start_from(const qzv_table& block, int more_rows)
{
    // The page setup and m_pages are not copied. m_last_font and m_last_style stay as they were,
    // which is harmless because intern checks them against the tables before use.
    const std::size_t more = std::size_t(std::max(more_rows, 0));
    const std::size_t cells = more * block.m_cols.size();
    // Copied into room made first, so the rows to come move nothing.
    const auto copy = [](auto& to, const auto& from, std::size_t room) {
        to.clear();
        to.reserve(from.size() + room);
        to.insert(to.end(), from.begin(), from.end());
    };
    m_cols = block.m_cols;
    copy(m_rows, block.m_rows, more);
    copy(m_lines, block.m_lines, more);
    copy(m_first, block.m_first, more);
    copy(m_starts, block.m_starts, cells);
    copy(m_owners, block.m_owners, cells);
    m_fonts = block.m_fonts;
    m_styles = block.m_styles;
    m_title_first = block.m_title_first;
    m_title_last = block.m_title_last;
    m_exact = block.m_exact;
    changed();
}

void qzv_table::set_cell_text(int row, int col, const QString& text)
{
    if (const stored_range* g = covering(row, col))
        m_starts[std::size_t(g - m_starts.data())].text = text;
}

int qzv_table::position_of(int row, int col) const
{
    if (row < 0 || row >= int(m_lines.size()))
        return -1;
    const auto line = starts(row);
    // A row of single cells holds column c's range at position c.
    const std::size_t at_col = std::size_t(col);
    // Checking that the range before starts left of col makes sure the first of several ranges on
    // that corner is returned.
    if (col >= 0 && at_col < line.size() && line[at_col].col == col &&
        (at_col == 0 || line[at_col - 1].col < col))
        return col;
    // Example: ranges starting at columns 0 (merged over 0..2), 3 and 4, with col 3, fail the fast
    // path because position 3 is past the end. The search then returns position 1.
    const auto at = std::lower_bound(line.begin(), line.end(), col,
                                     [](const stored_range& g, int c) { return g.col < c; });
    return at != line.end() && at->col == col ? int(at - line.begin()) : -1;
}

// This finds only a range whose top-left corner is (row, col), not one that merely covers the
// cell.
const qzv_table::stored_range* qzv_table::stored_at(int row, int col) const
{
    const int p = position_of(row, col);
    return p < 0 ? nullptr : &starts(row)[std::size_t(p)];
}

qzv_table::stored_range* qzv_table::stored_at(int row, int col)
{
    const int p = position_of(row, col);
    return p < 0 ? nullptr : &starts(row)[std::size_t(p)];
}

const qzv_table::stored_range* qzv_table::covering(int row, int col, int* start_row) const
{
    // Cells outside the sheet, or with no owner, give nullptr. start_row, when given, receives the
    // corner's row.
    if (row < 0 || col < 0 || row >= int(m_lines.size()))
        return nullptr;
    const auto cell_owners = owners(row);
    if (std::size_t(col) >= cell_owners.size() || cell_owners[std::size_t(col)].none())
        return nullptr;
    const owner_key k = cell_owners[std::size_t(col)];
    // Of several ranges on the same corner the first that covers the cell comes first.
    const auto line = starts(k.row);
    for (int p = position_of(k.row, k.col); p >= 0 && p < int(line.size()) && line[std::size_t(p)].col == k.col; ++p) {
        if (line[std::size_t(p)].covers(row, col)) {
            if (start_row)
                *start_row = k.row;
            return &line[std::size_t(p)];
        }
    }
    return nullptr;
}

int qzv_table::index_of(int start_row, const stored_range* r) const
{
    // r must point into start_row's slice. The result is the ranges on earlier rows plus r's
    // position.
    return m_first[std::size_t(start_row)] + int(r - starts(start_row).data());
}

std::pair<int, int> qzv_table::locate(int index) const
{
    if (index < 0 || index >= range_count())
        throw report_error(bad_index);
    // The last sheet row whose first index is not past `index` and that has ranges.
    const auto after = std::upper_bound(m_first.begin(), m_first.end(), index);
    const int line = int(after - m_first.begin()) - 1;
    return {line, index - m_first[std::size_t(line)]};
}

jgqzv_table_range qzv_table::record_of(const stored_range& r) const
{
    jgqzv_table_range out;
    out.row = r.row;
    out.col = r.col;
    out.end_row = r.end_row;
    out.end_col = r.end_col;
    out.text = r.text;
    // The interned indices are turned back into the font and style values themselves.
    out.font = m_fonts[r.font];
    out.style = m_styles[r.style];
    out.kind = r.kind;
    return out;
}

jgqzv_table_range qzv_table::range(int index) const
{
    const auto [line, position] = locate(index);
    return record_of(starts(line)[std::size_t(position)]);
}

namespace {

// The index of `value` in `distinct`, added when new. A builder writes runs of cells alike, so
// the one found last (`last`) is tried first; a report uses a handful of fonts and styles, which
// a scan finds.
template <class T>
std::uint16_t intern(std::vector<T>& distinct, std::uint16_t& last, const T& value)
{
    // Example: ten cells written with one font cost one scan, and the other nine match `last`.
    if (last < distinct.size() && distinct[last] == value)
        return last;
    const auto at = std::find(distinct.begin(), distinct.end(), value);
    const std::size_t found = std::size_t(at - distinct.begin());
    if (found == distinct.size()) {
        // An index past 0xffff would not fit std::uint16_t, so each table holds at most 65536
        // entries.
        if (found > 0xffff)
            throw report_error(bad_index);
        distinct.push_back(value);
    }
    last = std::uint16_t(found);
    return last;
}

} // namespace

qzv_table::cell_look qzv_table::look_of(const report_font& font, const jgqzv_table_style& style)
{
    // A builder interns the pair once and passes it to write_range or append_merged_row for many
    // cells.
    return {intern_font(font), intern_style(style)};
}

void qzv_table::check_look(cell_look look) const
{
    // This rejects indices beyond this table's tables, such as a look taken from another table
    // with more fonts.
    if (look.font >= m_fonts.size() || look.style >= m_styles.size())
        throw report_error(bad_index);
}

bool qzv_table::write_range(int row, int col, QString text, cell_look look)
{
    // It returns true when a range starts at (row, col) and takes text and look. Otherwise only
    // the text goes to the covering range, if there is one, and false is returned.
    check_look(look);
    stored_range* g = stored_at(row, col);
    if (!g) {
        set_cell_text(row, col, text);
        return false;
    }
    g->text = std::move(text);
    g->font = look.font;
    g->style = look.style;
    return true;
}

std::uint16_t qzv_table::intern_font(const report_font& font)
{
    return intern(m_fonts, m_last_font, font);
}

std::uint16_t qzv_table::intern_style(const jgqzv_table_style& style)
{
    return intern(m_styles, m_last_style, style);
}

void qzv_table::claim_cells(const stored_range& g)
{
    const owner_key k{g.row, g.col};
    // Rows and owner slices are extended so that every cell of g has an owner slot.
    ensure_lines(g.end_row + 1);
    for (int r = g.row; r <= g.end_row; ++r) {
        widen_owners(r, std::size_t(g.end_col) + 1);
        const auto cell_owners = owners(r);
        for (int c = g.col; c <= g.end_col; ++c) {
            owner_key& o = cell_owners[std::size_t(c)];
            // Every range covering a cell starts at or before it; the earliest corner comes
            // first, and of equal corners the newer range.
            if (o.none() || k.before_or_at(o))
                o = k;
        }
    }
}

int qzv_table::merge_range(int row1, int col1, int row2, int col2)
{
    // Bad corners throw. A single cell, a cell outside the grid, or a cell without its own
    // single-cell range returns 0 and changes nothing.
    check_corners(row1, col1, row2, col2);
    if (row1 == row2 && col1 == col2)
        return 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (!in_grid(r, c))
                return 0;
            const stored_range* g = stored_at(r, c);
            if (!g || g->row != g->end_row || g->col != g->end_col)
                return 0;
        }
    }
    // Every range starting inside the block goes, but the top-left one, which grows.
    bool reached_out = false;
    for (int r = row1; r <= row2; ++r) {
        erase_starts(r, [&](const stored_range& g) {
            const bool gone = g.col >= col1 && g.col <= col2 && !(r == row1 && g.col == col1);
            // An erased range that reached past the block leaves cells outside the block whose
            // owner no longer exists.
            if (gone && (g.end_row > row2 || g.end_col > col2))
                reached_out = true;
            return gone;
        });
    }
    stored_range* top_left = stored_at(row1, col1);
    top_left->end_row = row2;
    top_left->end_col = col2;
    // The erased ranges lower the counts of rows row1..row2, so the totals are rebuilt from row1
    // on.
    recount_from(row1);
    const owner_key corner{row1, col1};
    if (reached_out) {
        // A range inserted by hand inside the block reached past it: work out the owners of
        // every cell anew.
        std::fill(m_owners.begin(), m_owners.end(), owner_key{});
        for (int r = 0; r < int(m_lines.size()); ++r)
            for (std::uint32_t p = 0; p < m_lines[std::size_t(r)].start_count; ++p)
                claim_cells(m_starts[m_lines[std::size_t(r)].first_start + p]);
    } else {
        for (int r = row1; r <= row2; ++r) {
            for (int c = col1; c <= col2; ++c) {
                owner_key& o = owners(r)[std::size_t(c)];
                // Cells owned by an erased range, and cells where corner.before_or_at(owner)
                // holds, now belong to the corner.
                const bool removed = o.row >= row1 && o.row <= row2 && o.col >= col1 && o.col <= col2;
                if (removed || corner.before_or_at(o))
                    o = corner;
            }
        }
    }
    changed();
    return 1;
}

int qzv_table::insert_range(const jgqzv_table_range& range)
{
    // No overlap check is made: the range is stored beside any others on its corner, and changed()
    // is not called here.
    check_corners(range.row, range.col, range.end_row, range.end_col);
    stored_range g;
    g.row = range.row;
    g.col = range.col;
    g.end_row = range.end_row;
    g.end_col = range.end_col;
    g.text = range.text;
    g.font = intern_font(range.font);
    g.style = intern_style(range.style);
    g.kind = range.kind;
    ensure_lines(g.end_row + 1);
    const auto line = starts(g.row);
    // lower_bound finds the first range at the same or a later column, so on a shared corner the
    // new range goes first and position_of finds it.
    const auto at = std::lower_bound(line.begin(), line.end(), g.col,
                                     [](const stored_range& s, int c) { return s.col < c; });
    // A copy is kept for claim_cells because g is moved into m_starts.
    const stored_range claimed = g;
    insert_start(g.row, std::size_t(at - line.begin()), std::move(g));
    for (std::size_t i = std::size_t(claimed.row) + 1; i < m_first.size(); ++i)
        ++m_first[i];
    claim_cells(claimed);
    return 1;
}

int qzv_table::find_cell(int row, int col) const
{
    const int p = position_of(row, col);
    // This gives the global index of the range starting at the cell, or -1.
    return p < 0 ? -1 : m_first[std::size_t(row)] + p;
}

int qzv_table::find_range_containing(int row, int col) const
{
    int start_row = 0;
    const stored_range* g = covering(row, col, &start_row);
    // This gives the global index of the range covering the cell, or -1.
    return g ? index_of(start_row, g) : -1;
}

jgqzv_table_style qzv_table::get_cell_style(int row, int col) const
{
    const stored_range* g = stored_at(row, col);
    // A cell where no range starts reports the default style.
    return g ? m_styles[g->style] : jgqzv_table_style{};
}

void qzv_table::set_cell_font(int row, int col, const report_font& font)
{
    if (stored_range* g = stored_at(row, col))
        g->font = intern_font(font);
}

void qzv_table::set_cell_style(int row, int col, const jgqzv_table_style& style)
{
    if (stored_range* g = stored_at(row, col))
        g->style = intern_style(style);
}

void qzv_table::set_row_kinds(int row, std::span<const cell_kind> kinds)
{
    if (row < 0 || row >= int(m_lines.size()))
        return;
    // The first range starting at each column, as stored_at finds it: one walk along the row.
    int previous_col = -1;
    for (stored_range& g : starts(row)) {
        // Ranges after the first on a shared corner, and columns past kinds.size(), keep their
        // kind.
        if (g.col != previous_col && std::size_t(g.col) < kinds.size())
            g.kind = kinds[std::size_t(g.col)];
        previous_col = g.col;
    }
}

void qzv_table::set_exact_number(int row, int col, double value)
{
    const stored_range* g = stored_at(row, col);
    // The exact value is kept only for a cell where a range starts, and only when
    // shows_rounded(text, value) holds.
    if (!g || !shows_rounded(g->text, value))
        return;
    const auto before = [](const exact_figure& f, std::pair<int, int> cell) {
        return std::pair(f.row, f.col) < cell;
    };
    // m_exact stays sorted by (row, col), and an existing entry is overwritten in place.
    const auto at = std::lower_bound(m_exact.begin(), m_exact.end(), std::pair(row, col), before);
    if (at != m_exact.end() && at->row == row && at->col == col)
        at->value = value;
    else
        m_exact.insert(at, {row, col, value});
}

const double* qzv_table::exact_number(int row, int col) const
{
    const auto before = [](const exact_figure& f, std::pair<int, int> cell) {
        return std::pair(f.row, f.col) < cell;
    };
    const auto at = std::lower_bound(m_exact.begin(), m_exact.end(), std::pair(row, col), before);
    // The pointer refers into m_exact and is invalidated by the next insert.
    return at != m_exact.end() && at->row == row && at->col == col ? &at->value : nullptr;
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

void qzv_table::set_title_rows(int first, int last)
{
    // The bounds are passed to paginate_table as given.
    m_title_first = first;
    m_title_last = last;
    changed();
}

void qzv_table::paginate() const
{
    // Pagination works on the printable area, the page less its margins. Example: A4 portrait with
    // 10 mm margins gives 190 by 277 mm.
    m_pages = report::paginate_table(m_cols, m_rows, m_title_first, m_title_last,
                                     m_page_width - m_margin_left - m_margin_right,
                                     m_page_height - m_margin_top - m_margin_bottom);
    m_pages_dirty = false;
}

const std::vector<jgqzv_table_page>& qzv_table::pages() const
{
    // The reference returned is to the cached pages, which are replaced by the next repagination.
    if (m_pages_dirty)
        paginate();
    return m_pages;
}

// Asking for the count repaginates first if the pages are stale.
int qzv_table::page_count() const { return int(pages().size()); }
