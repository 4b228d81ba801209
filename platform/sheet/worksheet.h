#pragma once

#include "platform/sheet/cell_range.h"
#include "platform/sheet/cell_style.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sheet {

// A number (dates are numbers: day counts from 1899-12-30 shown through a date format), a
// text, or nothing.
using cell_value = std::variant<std::monostate, double, QString>;

struct cell {
    cell_value value;
    std::uint32_t style = 0; // index into worksheet::style
};

enum class orientation { portrait = 1, landscape = 2 }; // xlPortrait, xlLandscape
constexpr int paper_a4 = 9;                               // xlPaperA4

struct page_margins { // points
    double left = 0, right = 0, top = 0, bottom = 0;
};

// The application's CentimetersToPoints.
constexpr double centimeters_to_points(double cm)
{
    return cm * 72.0 / 2.54;
}

// One worksheet held in memory, driven with the verbs of spreadsheet automation and saved
// once at the end (save_xlsx, export_sheet).
//
// - Every verb applies to every cell, column or row of its block; calls apply in order, so a
//   later call overrides what an earlier one set on the same cell (merges included: a merge
//   replaces the earlier merges it overlaps).
// - Verbs never fail. A block that is not valid, or a size that is not a finite number >= 0,
//   is refused: the verb changes nothing and the first such refusal is kept as fault(), which
//   makes saving fail with it. Blocks are meant to cover what is written: a verb touches every
//   cell of its block, so a whole-sheet block would cost memory for every cell.
// - Values go to every cell of the block; a merged block shows the value of its top-left cell
//   only (the others are saved empty, keeping their own formats).
// - An edge between two cells is one line, as in the spreadsheet: setting a cell's left
//   border also sets the right border of the cell to its left, and so on for every side.
// Copyable value; not thread-safe.
//
//     sheet::worksheet s;
//     s.merge("A1:P1");
//     s.set_value("A1:P1", title);
//     s.set_font_size("A1:P1", 24);
//     s.set_value({row, 5}, quantity);                  // (row, column), from 1
//     s.set_column_width({1, 12}, 8.25);                // the column of L1
//     s.set_borders({2, 1, row, 16}, {sheet::line_style::thin});
//     const auto result = sheet::export_sheet(s, file_title);
//     if (!result.ok())
//         ui::show_message(result.error, caption, ui::icon_error);
class worksheet {
public:
    worksheet();

    void set_value(const cell_range& block, double number);
    void set_value(const cell_range& block, const QString& text);
    void clear_value(const cell_range& block);

    void merge(const cell_range& block); // a single cell is left as it is

    void set_font_name(const cell_range& block, const QString& face);
    void set_font_size(const cell_range& block, double points);
    void set_bold(const cell_range& block, bool bold);
    void set_horizontal_alignment(const cell_range& block, h_align align);
    void set_vertical_alignment(const cell_range& block, v_align align);
    void set_wrap_text(const cell_range& block, bool wrap);
    void set_shrink_to_fit(const cell_range& block, bool shrink);
    // Spreadsheet number-format codes, as "yyyy-m-d" or "0.00"; empty is the general format.
    void set_number_format(const cell_range& block, const QString& format);

    // Every edge of every cell of the block, inside lines included (Range.Borders).
    void set_borders(const cell_range& block, const border& line);
    // The block's outer edge on one side only (Range.Borders.Item(edge)).
    void set_border(const cell_range& block, edge side, const border& line);

    // Width in characters of the standard font, for every column of the block.
    void set_column_width(const cell_range& block, double characters);
    // Height in points, for every row of the block.
    void set_row_height(const cell_range& block, double points);

    // Rows above and columns left of the block's top-left cell stay in view; A1 unfreezes.
    void freeze_panes(const cell_range& top_left);

    // Page set-up. Rows repeated on top of every printed page (1-based, first <= last);
    // paper as the spreadsheet numbers it (paper_a4); margins in points.
    void set_print_title_rows(int first_row, int last_row);
    void clear_print_title_rows();
    void set_paper_size(int paper);
    void set_orientation(orientation o);
    void set_margins(const page_margins& margins);

    // Reading back (for saving and tests).
    QString fault() const { return m_fault; }
    // Null (or an empty default cell) when nothing was set on the cell.
    const cell* find(int row, int column) const;
    const cell_style& style(std::uint32_t index) const { return m_styles[index]; }
    // Cells that may hold something, by row then column (untouched ones are empty defaults).
    void for_each_cell(const std::function<void(int row, int column, const cell&)>& visit) const;
    // The cells of a row from column 1 (null when nothing was set on the row), and the rows
    // between two rows that hold cells, in order.
    const std::vector<cell>* row(int row) const;
    void for_each_row_between(int first_row, int last_row, const std::function<void(int row)>& visit) const;

    // Forgets the cells, row heights and merges that lie wholly above `row` (written out
    // already by an xlsx_stream); styles, columns and page set-up stay.
    void drop_rows_before(int row);
    const std::vector<cell_range>& merges() const { return m_merges; }
    const std::map<int, double>& column_widths() const { return m_column_widths; }
    const std::map<int, double>& row_heights() const { return m_row_heights; }
    std::optional<cell_range> frozen_at() const { return m_frozen_at; }
    std::optional<std::pair<int, int>> print_title_rows() const { return m_print_title_rows; }
    int paper_size() const { return m_paper; } // 0: the printer's default
    std::optional<orientation> page_orientation() const { return m_orientation; }
    std::optional<page_margins> margins() const { return m_margins; }

private:
    bool accept(const cell_range& block);
    bool accept_size(double value, const char* what);
    std::vector<cell>& row_cells(int row, int up_to_column);
    // A verb's change of a style, as a key: the verb and its argument (a text as its number in
    // m_texts, a number by its bits).
    struct style_change {
        std::uint32_t verb = 0;
        std::uint64_t argument = 0;
    };
    std::uint64_t text_key(const QString& text);
    template <class Change> std::uint32_t changed(std::uint32_t from, style_change key, Change change);
    template <class Change> void restyle(const cell_range& block, style_change key, Change change);
    template <class Change> void style_block(const cell_range& block, style_change key, Change change);
    template <class Change> void revalue(const cell_range& block, Change change);
    void set_side(const cell_range& block, edge side, const border& line);
    std::uint32_t intern(const cell_style& style);
    static std::size_t style_hash(const cell_style& style);

    QString m_fault;
    std::map<int, std::vector<cell>> m_rows; // column c at index c - 1
    std::vector<cell_style> m_styles;       // index 0: the default style
    std::unordered_multimap<std::size_t, std::uint32_t> m_style_index; // hash -> style
    // What a verb made of a style before, by style: the change and the style it gives, so an
    // export that sets the same verbs on thousands of cells works each style out once.
    std::vector<std::vector<std::pair<style_change, std::uint32_t>>> m_changed;
    std::vector<QString> m_texts; // the font names and number formats the verbs were given
    // The row that row_cells reached last (rows stay where they are until dropped); a copy of
    // the sheet starts without it.
    struct last_row {
        int row = 0;
        std::vector<cell>* cells = nullptr;
        last_row() = default;
        last_row(const last_row&) {}
        last_row& operator=(const last_row&)
        {
            cells = nullptr;
            return *this;
        }
    };
    last_row m_last;
    std::vector<cell_range> m_merges;
    std::map<int, double> m_column_widths;
    std::map<int, double> m_row_heights;
    std::optional<cell_range> m_frozen_at;
    std::optional<std::pair<int, int>> m_print_title_rows;
    int m_paper = 0;
    std::optional<orientation> m_orientation;
    std::optional<page_margins> m_margins;
};

} // namespace sheet
