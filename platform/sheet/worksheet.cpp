#include "platform/sheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sheet {

worksheet::worksheet() : m_styles(1) {}

bool worksheet::accept(const cell_range& block)
{
    if (block.is_valid())
        return true;
    if (m_fault.isEmpty())
        m_fault = QStringLiteral("单元格区域无效: %1").arg(block.a1());
    return false;
}

bool worksheet::accept_size(double value, const char* what)
{
    if (std::isfinite(value) && value >= 0)
        return true;
    if (m_fault.isEmpty())
        m_fault = QStringLiteral("%1无效: %2").arg(QString::fromUtf8(what)).arg(value);
    return false;
}

std::vector<cell>& worksheet::row_cells(int row, int up_to_column)
{
    auto& cells = m_rows[row];
    if (cells.size() < std::size_t(up_to_column))
        cells.resize(std::size_t(up_to_column));
    return cells;
}

std::uint32_t worksheet::intern(const cell_style& style)
{
    // A sheet uses a few dozen styles at most, so a scan is enough.
    const auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found != m_styles.end())
        return std::uint32_t(found - m_styles.begin());
    m_styles.push_back(style);
    return std::uint32_t(m_styles.size() - 1);
}

template <class Change> void worksheet::restyle(const cell_range& block, Change change)
{
    // Cells sharing a style before the call share one after it: work each style out once.
    std::unordered_map<std::uint32_t, std::uint32_t> changed;
    for (int row = block.first_row(); row <= block.last_row(); ++row) {
        auto& cells = row_cells(row, block.last_column());
        for (int column = block.first_column(); column <= block.last_column(); ++column) {
            auto& c = cells[std::size_t(column - 1)];
            auto it = changed.find(c.style);
            if (it == changed.end()) {
                cell_style style = m_styles[c.style];
                change(style);
                it = changed.emplace(c.style, intern(style)).first;
            }
            c.style = it->second;
        }
    }
}

template <class Change> void worksheet::style_block(const cell_range& block, Change change)
{
    if (accept(block))
        restyle(block, change);
}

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

void worksheet::merge(const cell_range& block)
{
    if (!accept(block) || block.is_single_cell())
        return;
    std::erase_if(m_merges, [&block](const cell_range& m) { return m.intersects(block); });
    m_merges.push_back(block);
}

void worksheet::set_font_name(const cell_range& block, const QString& face)
{
    style_block(block, [&](cell_style& s) { s.font_name = face; });
}

void worksheet::set_font_size(const cell_range& block, double points)
{
    if (accept_size(points, "字号"))
        style_block(block, [&](cell_style& s) { s.font_size = points; });
}

void worksheet::set_bold(const cell_range& block, bool bold)
{
    style_block(block, [&](cell_style& s) { s.bold = bold; });
}

void worksheet::set_horizontal_alignment(const cell_range& block, h_align align)
{
    style_block(block, [&](cell_style& s) { s.horizontal = align; });
}

void worksheet::set_vertical_alignment(const cell_range& block, v_align align)
{
    style_block(block, [&](cell_style& s) { s.vertical = align; });
}

void worksheet::set_wrap_text(const cell_range& block, bool wrap)
{
    style_block(block, [&](cell_style& s) { s.wrap_text = wrap; });
}

void worksheet::set_shrink_to_fit(const cell_range& block, bool shrink)
{
    style_block(block, [&](cell_style& s) { s.shrink_to_fit = shrink; });
}

void worksheet::set_number_format(const cell_range& block, const QString& format)
{
    style_block(block, [&](cell_style& s) { s.number_format = format; });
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

void worksheet::set_side(const cell_range& block, edge side, const border& line)
{
    restyle(along(block, side), [&](cell_style& s) { s.borders[side_index(side)] = line; });
    const cell_range outside = beyond(block, side);
    if (outside.is_valid()) {
        const edge facing = opposite(side);
        restyle(outside, [&](cell_style& s) { s.borders[side_index(facing)] = line; });
    }
}

void worksheet::set_borders(const cell_range& block, const border& line)
{
    if (!accept(block))
        return;
    restyle(block, [&](cell_style& s) { s.borders.fill(line); });
    for (edge side : {edge::left, edge::top, edge::bottom, edge::right})
        set_side(block, side, line);
}

void worksheet::set_border(const cell_range& block, edge side, const border& line)
{
    if (accept(block))
        set_side(block, side, line);
}

void worksheet::set_column_width(const cell_range& block, double characters)
{
    if (!accept(block) || !accept_size(characters, "列宽"))
        return;
    for (int column = block.first_column(); column <= block.last_column(); ++column)
        m_column_widths[column] = characters;
}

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
    const cell_range at(top_left.first_row(), top_left.first_column());
    if (at == cell_range(1, 1))
        m_frozen_at.reset();
    else
        m_frozen_at = at;
}

void worksheet::set_print_title_rows(int first_row, int last_row)
{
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
    m_paper = std::max(paper, 0);
}

void worksheet::set_orientation(orientation o)
{
    m_orientation = o;
}

void worksheet::set_margins(const page_margins& margins)
{
    for (double m : {margins.left, margins.right, margins.top, margins.bottom})
        if (!accept_size(m, "页边距"))
            return;
    m_margins = margins;
}

const cell* worksheet::find(int row, int column) const
{
    const auto it = m_rows.find(row);
    if (it == m_rows.end() || column < 1 || std::size_t(column) > it->second.size())
        return nullptr;
    return &it->second[std::size_t(column - 1)];
}

void worksheet::for_each_cell(
    const std::function<void(int row, int column, const cell&)>& visit) const
{
    for (const auto& [row, cells] : m_rows)
        for (std::size_t i = 0; i < cells.size(); ++i)
            visit(row, int(i) + 1, cells[i]);
}

} // namespace sheet
