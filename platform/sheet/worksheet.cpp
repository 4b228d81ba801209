/*
 * Keeps a sheet's cells in memory for export: an ordered map from row number to a vector of cells,
 * column n at index n-1, each cell holding a value and an index into a table of distinct styles.
 * Most setters check their block or size first; a bad one becomes the fault and only that call is
 * skipped. Style setters map each old style index to a new one once per change key and cache it in
 * m_changed, so applying the same formatting again adds no style. drop_rows_before lets a streamed
 * export free rows already written.
 */
#include "platform/sheet/worksheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>

namespace sheet {

// Style 0 is a default cell_style, put in the hash index so that intern returns 0 for an equal
// style instead of adding a copy.
worksheet::worksheet() : m_styles(1)
{
    m_style_index.emplace(style_hash(m_styles[0]), 0);
}

// Only the first fault is kept: later invalid blocks are refused without replacing the message, so
// the user sees the earliest cause.
bool worksheet::accept(const cell_range& block)
{
    if (block.is_valid())
        return true;
    if (m_fault.isEmpty())
        m_fault = QStringLiteral("单元格区域无效：%1").arg(block.a1());
    return false;
}

// Refuses NaN, infinities and negatives, while zero passes; the message names what was sized, e.g.
// a column width of -1 gives "列宽无效：-1".
bool worksheet::accept_size(double value, const char* what)
{
    if (std::isfinite(value) && value >= 0)
        return true;
    if (m_fault.isEmpty())
        m_fault = QStringLiteral("%1无效：%2").arg(QString::fromUtf8(what)).arg(value);
    return false;
}

// Creates the row if absent and grows it to at least up_to_column cells, never shrinking it. The
// last row looked up is cached, so a block's columns and later calls on the same row skip the map
// lookup.
std::vector<cell>& worksheet::row_cells(int row, int up_to_column)
{
    if (!m_last.cells || m_last.row != row) {
        m_last.cells = &m_rows[row];
        m_last.row = row;
    }
    auto& cells = *m_last.cells;
    if (cells.size() < std::size_t(up_to_column))
        cells.resize(std::size_t(up_to_column));
    return cells;
}

// Equal styles must hash equal for intern to find them; a collision only costs a full comparison
// in intern.
std::size_t worksheet::style_hash(const cell_style& s)
{
    std::size_t h = qHash(s.font_name);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>{}(s.font_size));
    // Packs the three flags into bits 0 to 2, e.g. bold with shrink_to_fit gives 5.
    mix(std::size_t(s.bold) | std::size_t(s.wrap_text) << 1 | std::size_t(s.shrink_to_fit) << 2);
    // Vertical alignment is shifted 16 bits so it does not cancel horizontal alignment in the xor.
    mix(std::size_t(int(s.horizontal)) ^ std::size_t(int(s.vertical)) << 16);
    mix(qHash(s.number_format));
    for (const border& b : s.borders)
        mix(std::size_t(b.line) << 32 ^ b.colour);
    return h;
}

// Returns the index of an equal style already stored, or appends the style. Indexes are never
// removed, so cells and m_changed can hold them; equal_range walks only the styles sharing this
// hash.
std::uint32_t worksheet::intern(const cell_style& style)
{
    // Exports set a dozen verbs on every cell: each style is found by its hash.
    const std::size_t h = style_hash(style);
    const auto [first, last] = m_style_index.equal_range(h);
    for (auto it = first; it != last; ++it)
        if (m_styles[it->second] == style)
            return it->second;
    m_styles.push_back(style);
    const auto index = std::uint32_t(m_styles.size() - 1);
    m_style_index.emplace(h, index);
    return index;
}

// Linear search, so the cost grows with the number of distinct texts. A text's key is its
// position, which stays put because texts are only appended, so the same font name or format
// always gives the same change key.
std::uint64_t worksheet::text_key(const QString& text)
{
    const auto at = std::find(m_texts.begin(), m_texts.end(), text);
    if (at != m_texts.end())
        return std::uint64_t(at - m_texts.begin());
    m_texts.push_back(text);
    return m_texts.size() - 1;
}

// Memoises one change on one style: m_changed[from] lists (key, result) pairs, so the same verb
// with the same argument on the same style is interned once for the sheet's life. It is grown on
// demand because intern keeps adding styles.
template <class Change>
std::uint32_t worksheet::changed(std::uint32_t from, style_change key, Change change)
{
    if (m_changed.size() <= from)
        m_changed.resize(std::size_t(from) + 1);
    for (const auto& [known, to] : m_changed[from])
        if (known.verb == key.verb && known.argument == key.argument)
            return to;
    // Works on a copy, so style from stays as it was for the cells that still use it.
    cell_style style = m_styles[from];
    change(style);
    const std::uint32_t to = intern(style);
    m_changed[from].emplace_back(key, to);
    return to;
}

template <class Change> void worksheet::restyle(const cell_range& block, style_change key, Change change)
{
    // Cells sharing a style before the call share one after it: work each style out once
    // (a block holds a few styles, so a short list of them is enough), and once for the sheet
    // what this change made of it before.
    std::pair<std::uint32_t, std::uint32_t> seen[8];
    int seen_count = 0;
    for (int row = block.first_row(); row <= block.last_row(); ++row) {
        auto& cells = row_cells(row, block.last_column());
        for (int column = block.first_column(); column <= block.last_column(); ++column) {
            // Columns are 1-based, and row_cells has grown the row to last_column, so the index is
            // in range.
            auto& c = cells[std::size_t(column - 1)];
            int i = 0;
            while (i < seen_count && seen[i].first != c.style)
                ++i;
            if (i == seen_count) {
                const std::uint32_t to = changed(c.style, key, change);
                // Once all eight slots are used, the list starts over at slot 0. A style pushed
                // out is looked up again through changed, which returns the same result.
                if (seen_count == 8)
                    seen_count = 0;
                i = seen_count++;
                seen[i] = {c.style, to};
            }
            c.style = seen[i].second;
        }
    }
}

template <class Change> void worksheet::style_block(const cell_range& block, style_change key, Change change)
{
    if (accept(block))
        restyle(block, key, change);
}

namespace {

// The verbs that change a style, for the keys of their changes.
enum style_verb : std::uint32_t {
    // Verbs start at 1. verb_side stays last so that the values after it are free for verb_side
    // plus a side index.
    verb_font_name = 1,
    verb_font_size,
    verb_bold,
    verb_horizontal,
    verb_vertical,
    verb_wrap,
    verb_shrink,
    verb_number_format,
    verb_all_borders,
    verb_side, // plus the side's index
};

std::uint64_t border_key(const border& line)
{
    return std::uint64_t(line.line) << 32 | line.colour;
}

} // namespace

// Values have no cache: each cell of an accepted block is changed in place, creating and growing
// rows as needed.
template <class Change> void worksheet::revalue(const cell_range& block, Change change)
{
    if (!accept(block))
        return;
    for (int row = block.first_row(); row <= block.last_row(); ++row) {
        auto& cells = row_cells(row, block.last_column());
        for (int column = block.first_column(); column <= block.last_column(); ++column)
            change(cells[std::size_t(column - 1)].value);
    }
}

void worksheet::set_value(const cell_range& block, double number)
{
    if (!std::isfinite(number)) {
        // The file format has no infinities or NaN; refuse instead of writing a broken file.
        accept_size(number, "数值");
        return;
    }
    revalue(block, [number](cell_value& v) { v = number; });
}

void worksheet::set_value(const cell_range& block, const QString& text)
{
    revalue(block, [&text](cell_value& v) { v = text; });
}

void worksheet::clear_value(const cell_range& block)
{
    revalue(block, [](cell_value& v) { v = std::monostate{}; });
}

// A single cell is not merged. Any earlier merge overlapping the new block is dropped first, so
// kept merges never overlap; e.g. merging A1:B2 after B2:C3 leaves only A1:B2.
void worksheet::merge(const cell_range& block)
{
    if (!accept(block) || block.is_single_cell())
        return;
    std::erase_if(m_merges, [&block](const cell_range& m) { return m.intersects(block); });
    m_merges.push_back(block);
}

void worksheet::set_font_name(const cell_range& block, const QString& face)
{
    // The key holds the text's index rather than the text, so two calls with the same face share
    // one cached change.
    style_block(block, {verb_font_name, text_key(face)}, [&](cell_style& s) { s.font_name = face; });
}

void worksheet::set_font_size(const cell_range& block, double points)
{
    if (accept_size(points, "字号"))
        style_block(block, {verb_font_size, std::bit_cast<std::uint64_t>(points)},
                    [&](cell_style& s) { s.font_size = points; });
}

void worksheet::set_bold(const cell_range& block, bool bold)
{
    style_block(block, {verb_bold, bold}, [&](cell_style& s) { s.bold = bold; });
}

void worksheet::set_horizontal_alignment(const cell_range& block, h_align align)
{
    style_block(block, {verb_horizontal, std::uint32_t(int(align))},
                [&](cell_style& s) { s.horizontal = align; });
}

void worksheet::set_vertical_alignment(const cell_range& block, v_align align)
{
    style_block(block, {verb_vertical, std::uint32_t(int(align))},
                [&](cell_style& s) { s.vertical = align; });
}

void worksheet::set_wrap_text(const cell_range& block, bool wrap)
{
    style_block(block, {verb_wrap, wrap}, [&](cell_style& s) { s.wrap_text = wrap; });
}

void worksheet::set_shrink_to_fit(const cell_range& block, bool shrink)
{
    style_block(block, {verb_shrink, shrink}, [&](cell_style& s) { s.shrink_to_fit = shrink; });
}

void worksheet::set_number_format(const cell_range& block, const QString& format)
{
    style_block(block, {verb_number_format, text_key(format)},
                [&](cell_style& s) { s.number_format = format; });
}


namespace {

edge opposite(edge side)
{
    switch (side) {
    case edge::left: return edge::right;
    case edge::right: return edge::left;
    case edge::top: return edge::bottom;
    case edge::bottom: return edge::top;
    }
    return side;
}

// The cells just outside the block on that side (not valid at the sheet's border).
cell_range beyond(const cell_range& b, edge side)
{
    switch (side) {
    case edge::left:
        return {b.first_row(), b.first_column() - 1, b.last_row(), b.first_column() - 1};
    case edge::right:
        return {b.first_row(), b.last_column() + 1, b.last_row(), b.last_column() + 1};
    case edge::top:
        return {b.first_row() - 1, b.first_column(), b.first_row() - 1, b.last_column()};
    case edge::bottom:
        return {b.last_row() + 1, b.first_column(), b.last_row() + 1, b.last_column()};
    }
    return {};
}

// The cells of the block along that side.
cell_range along(const cell_range& b, edge side)
{
    switch (side) {
    case edge::left: return {b.first_row(), b.first_column(), b.last_row(), b.first_column()};
    case edge::right: return {b.first_row(), b.last_column(), b.last_row(), b.last_column()};
    case edge::top: return {b.first_row(), b.first_column(), b.first_row(), b.last_column()};
    case edge::bottom: return {b.last_row(), b.first_column(), b.last_row(), b.last_column()};
    }
    return {};
}

} // namespace

// Has no check of its own, because callers accept the block first. The line goes on both cells
// sharing the edge, the block's side and the neighbour's facing side, each with its own verb; the
// neighbour strip is skipped off the sheet.
void worksheet::set_side(const cell_range& block, edge side, const border& line)
{
    const std::uint64_t key = border_key(line);
    restyle(along(block, side), {verb_side + std::uint32_t(side_index(side)), key},
            [&](cell_style& s) { s.borders[side_index(side)] = line; });
    const cell_range outside = beyond(block, side);
    if (outside.is_valid()) {
        const edge facing = opposite(side);
        restyle(outside, {verb_side + std::uint32_t(side_index(facing)), key},
                [&](cell_style& s) { s.borders[side_index(facing)] = line; });
    }
}

// Sets all four borders of every cell, inner edges included, then runs set_side per side so cells
// just outside get the facing border. The block's outer sides are set twice, but the second pass
// yields the same style through the cache.
void worksheet::set_borders(const cell_range& block, const border& line)
{
    if (!accept(block))
        return;
    restyle(block, {verb_all_borders, border_key(line)}, [&](cell_style& s) { s.borders.fill(line); });
    for (edge side : {edge::left, edge::top, edge::bottom, edge::right})
        set_side(block, side, line);
}

void worksheet::set_border(const cell_range& block, edge side, const border& line)
{
    if (accept(block))
        set_side(block, side, line);
}

// Widths are kept per column number and the last call wins; the block's rows do not matter.
void worksheet::set_column_width(const cell_range& block, double characters)
{
    if (!accept(block) || !accept_size(characters, "列宽"))
        return;
    for (int column = block.first_column(); column <= block.last_column(); ++column)
        m_column_widths[column] = characters;
}

// Heights are kept per row number; drop_rows_before also discards the heights of rows already
// written.
void worksheet::set_row_height(const cell_range& block, double points)
{
    if (!accept(block) || !accept_size(points, "行高"))
        return;
    for (int row = block.first_row(); row <= block.last_row(); ++row)
        m_row_heights[row] = points;
}

void worksheet::freeze_panes(const cell_range& top_left)
{
    if (!accept(top_left))
        return;
    // Only the block's top-left cell counts, and A1 clears the setting.
    const cell_range at(top_left.first_row(), top_left.first_column());
    if (at == cell_range(1, 1))
        m_frozen_at.reset();
    else
        m_frozen_at = at;
}

void worksheet::set_print_title_rows(int first_row, int last_row)
{
    // The rows are checked through a one-column range.
    const cell_range rows(first_row, 1, last_row, 1);
    if (accept(rows))
        m_print_title_rows = std::make_pair(rows.first_row(), rows.last_row());
}

void worksheet::clear_print_title_rows()
{
    m_print_title_rows.reset();
}

void worksheet::set_paper_size(int paper)
{
    // A negative paper number becomes 0.
    m_paper = std::max(paper, 0);
}

void worksheet::set_orientation(orientation o)
{
    m_orientation = o;
}

void worksheet::set_margins(const page_margins& margins)
{
    // All four margins are checked before any is stored, so one bad margin leaves the old margins
    // whole.
    for (double m : {margins.left, margins.right, margins.top, margins.bottom})
        if (!accept_size(m, "页边距"))
            return;
    m_margins = margins;
}

// Null for a row that is not held (never set, or dropped), for a column below 1, or for a column
// beyond the row's vector.
const cell* worksheet::find(int row, int column) const
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end() || column < 1 || std::size_t(column) > it->second.size())
        return nullptr;
    return &it->second[std::size_t(column - 1)];
}

// Rows come in ascending order, and every held cell is visited, including default ones made by
// growing a row.
void worksheet::for_each_cell(
    const std::function<void(int row, int column, const cell&)>& visit) const
{
    for (const auto& [row, cells] : m_rows)
        for (std::size_t i = 0; i < cells.size(); ++i)
            visit(row, int(i) + 1, cells[i]);
}

const std::vector<cell>* worksheet::row(int row) const
{
    const auto it = m_rows.find(row);
    return it == m_rows.end() ? nullptr : &it->second;
}

// Visits only rows present in the map, in ascending order; no call is made for empty rows.
void worksheet::for_each_row_between(int first_row, int last_row,
                                     const std::function<void(int row)>& visit) const
{
    for (auto it = m_rows.lower_bound(first_row); it != m_rows.end() && it->first <= last_row; ++it)
        visit(it->first);
}

void worksheet::drop_rows_before(int row)
{
    // The row cache may point into a row about to be erased, so it is cleared first. Merges ending
    // before row are dropped, while one spanning it stays.
    m_last.cells = nullptr;
    m_rows.erase(m_rows.begin(), m_rows.lower_bound(row));
    m_row_heights.erase(m_row_heights.begin(), m_row_heights.lower_bound(row));
    std::erase_if(m_merges, [row](const cell_range& m) { return m.last_row() < row; });
}

} // namespace sheet
