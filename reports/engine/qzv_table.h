#pragma once

#include "reports/engine/page_source.h"
#include "reports/engine/report_error.h"
#include "reports/engine/table_records.h"

#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class QPainter;
class QRectF;

namespace sheet {
class worksheet;
}

// The table page model of every report: a grid of rows and columns whose cells are merged into
// rectangular ranges, each with its own text, font and style, laid out on paper and split into
// pages. Lengths are reference pixels (page_setup.h).
//
// How to build a report on the engine:
//   1. Derive the report's page model from qzv_table (or hold one) and write a build function
//      that takes the computed records (plain values, computed without any view).
//   2. In the build: set_size(title block rows, report columns); set_title_rows(); merges,
//      texts, set_cell_font / set_cell_style,
//      set_col_width / set_row_height of the title block; then for each body row append_row
//      with a template row of the wanted height followed by its texts, fonts and styles (a look
//      made once with look_of writes many ranges alike; append_merged_row adds a closing line).
//   3. The owning screen applies the page setup once (set_page_setup), before or after the
//      build. Pages are always up to date when read: pagination runs on demand.
//   4. Show it with a report_view (reports/engine/views) or a qzv_print_table_ctrl; print it with
//      report::print_current_page / print_page_range; export it with export_to_excel.
//   Several tables shown as one numbered report go into a qzv_page_set.
//
// Errors: bad merge corners, a missing worksheet and indexes outside the arrays throw
// report_error with the text for the user; report views catch it and show it.
class qzv_table : public page_source {
public:
    qzv_table();
    ~qzv_table() override;
    qzv_table(const qzv_table&) = default;
    qzv_table& operator=(const qzv_table&) = default;
    qzv_table(qzv_table&&) = default;
    qzv_table& operator=(qzv_table&&) = default;

    // Replaces the grid by rows x cols default rows, columns and single-cell ranges, drops the
    // title rows and keeps the page setup. Negative counts: returns 0 and changes nothing.
    int set_size(int rows, int cols);
    void set_page_setup(const jgpage_setup& setup) override;
    // Appends a copy of `row` (its index set to its position) with one default range per
    // column. Returns 1.
    int append_row(const jgqzv_table_row& row);
    // Room for `rows` more appended rows, so a builder that knows its size appends them without
    // moving the cells already made.
    void reserve_rows(int rows);
    // Replaces the grid by a copy of `block`'s (rows, columns, ranges with their looks, title
    // rows, exact figures) with room for `more_rows` appended rows; the page setup and pen
    // ratio stay. For documents that each start from one title block.
    void start_from(const qzv_table& block, int more_rows);
    // The text of the range covering the cell; a cell outside every range is ignored.
    void set_cell_text(int row, int col, const QString& text);
    // Merges the block into its top-left range, which keeps its text, font and style. 0 for a
    // single cell or when a cell of the block is outside the grid or already merged; throws
    // report_error "start必须小于等于end" / "start的行或者列必须大于等于0" on bad corners.
    int merge_range(int row1, int col1, int row2, int col2);
    // Inserts a copy at its sorted place (before an equal key); the same throws as merge_range.
    int insert_range(const jgqzv_table_range& range);

    // Index of the range whose top-left cell is (row, col), or -1. Indexes count the ranges
    // in their sorted order (top-left row, then column; of equal corners the later inserted
    // first) and change when ranges are inserted or merged before them.
    int find_cell(int row, int col) const;
    // Index of the first range, in that order, that covers (row, col), or -1.
    int find_range_containing(int row, int col) const;
    // The style of the range starting at (row, col); the default style for any other cell.
    jgqzv_table_style get_cell_style(int row, int col) const;

    // Builder helpers on the range starting exactly at (row, col); nothing when there is none.
    void set_cell_font(int row, int col, const report_font& font);
    void set_cell_style(int row, int col, const jgqzv_table_style& style);
    // A builder's usual write in one step: the text of the range covering the cell, and the
    // font (when given) and the style of the range starting there, `restyle` changing a copy of
    // its style. False when no range starts at the cell (only the text is then written).
    template <class Restyle>
    bool write_range(int row, int col, const QString& text, const report_font* font, Restyle&& restyle)
    {
        stored_range* g = stored_at(row, col);
        if (!g) {
            set_cell_text(row, col, text);
            return false;
        }
        g->text = text;
        if (font)
            g->font = intern_font(*font);
        jgqzv_table_style style = m_styles[g->style];
        restyle(style);
        g->style = intern_style(style);
        return true;
    }
    // A font and a style as the table keeps them, for a builder that writes many ranges alike:
    // made once by look_of, then given to write_range and append_merged_row. Valid until the
    // table is resized (set_size) or assigned.
    struct cell_look {
        std::uint16_t font = 0;
        std::uint16_t style = 0;
    };
    cell_look look_of(const report_font& font, const jgqzv_table_style& style);
    // The text of the range covering the cell, and the look of the range starting there; false
    // when no range starts at the cell (only the text is then written). A look the table did
    // not make throws report_error.
    bool write_range(int row, int col, QString text, cell_look look);
    // Appends a copy of `row` (its index set to its position) as one range over every column
    // with its text and look, as append_row, merge_range and write_range would. Returns 1.
    int append_merged_row(const jgqzv_table_row& row, QString text, cell_look look);
    // The kinds of the ranges starting on a row, from column 0 on (a builder's table of its
    // body columns); columns past the list keep theirs.
    void set_row_kinds(int row, std::span<const cell_kind> kinds);
    // The exact figure behind the number the range starting at (row, col) shows rounded (a
    // quantity shown with two decimals, while the page's totals add the exact ones): the
    // export writes it under the shown text's number format, so the sheet's sums of a column
    // are the page's. Call it after the text is written; a figure the text shows exactly, or
    // one the text does not round to, is not kept.
    void set_exact_number(int row, int col, double value);
    // The exact figure kept for the range starting at (row, col), or null.
    const double* exact_number(int row, int col) const;

    int row_count() const { return int(m_rows.size()); }
    int col_count() const { return int(m_cols.size()); }
    const jgqzv_table_row& row(int index) const;
    const jgqzv_table_col& col(int index) const;
    const std::vector<jgqzv_table_row>& rows() const { return m_rows; }
    const std::vector<jgqzv_table_col>& cols() const { return m_cols; }
    void set_row_height(int row, double height);
    void set_col_width(int col, double width);

    class range_list;
    // The ranges in their sorted order, each as a record made when read.
    range_list ranges() const;
    // The range at an index; throws report_error for an index outside the ranges.
    jgqzv_table_range range(int index) const;
    int range_count() const { return m_first.empty() ? 0 : m_first.back(); }

    // Rows repeated at the top of every page; -1, -1 for none.
    void set_title_rows(int first, int last);
    int title_first_row() const { return m_title_first; }
    int title_last_row() const { return m_title_last; }

    double px_per_mm_x() const { return m_px_per_mm_x; }
    double px_per_mm_y() const { return m_px_per_mm_y; }
    double margin_left() const { return m_margin_left; }
    double margin_top() const { return m_margin_top; }
    double margin_right() const { return m_margin_right; }
    double margin_bottom() const { return m_margin_bottom; }
    double page_width() const { return m_page_width; }
    double page_height() const { return m_page_height; }

    // Rebuilds the pages now. Every change through this class repaginates on demand; call it
    // only to force the work at a chosen moment.
    void paginate() const;
    const std::vector<jgqzv_table_page>& pages() const;

    // page_source
    int page_count() const override;
    void draw_page(int n, QPainter& painter, double scale) const override;
    QSizeF page_size_px() const override { return {m_page_width, m_page_height}; }
    const jgpage_setup& page_setup() const override { return m_page_setup; }

    // Writes the table into a worksheet at the offsets: every range as a cell or merged block
    // with its text (numbers and dates of their kind as such, exported_cell_value), font face
    // and size, shrink-to-fit (a text holding a line break wraps instead), horizontal alignment
    // and four borders;
    // column widths and row heights from the pixels; the title rows as print titles. Offsets
    // are 1-based sheet rows and columns (values below 1 count as 1); after a complete export
    // each is two past the table's last row / column. Returns 0 (also for an empty table,
    // which touches nothing) or -1 when the sheet refused a write (its fault() says why).
    // A null worksheet throws report_error "无效的指针.".
    virtual int export_to_excel(sheet::worksheet* sheet, int& row_offset, int& col_offset) const;
    // The same, the table's own export, asking `line_done(lines written, lines)` after each
    // line whether to go on; when it says stop, returns 1 with the sheet half written. Font
    // sizes are the fonts' whole points times font_scale (a page drawn larger than its grid).
    int export_to_excel(sheet::worksheet* sheet, int& row_offset, int& col_offset,
                        const std::function<bool(int, int)>& line_done,
                        double font_scale = 1.0) const;
    void for_each_export_table(const std::function<bool(const qzv_table&)>& write) const override
    {
        write(*this);
    }

    // Lines are drawn `ratio` times the drawing scale wide (1 by default). A page drawn larger
    // than its grid (the ledgers draw theirs 1.4 times) keeps its lines at the plain scale with
    // 1 / that factor.
    void set_pen_ratio(double ratio) { m_pen_ratio = ratio > 0.0 ? ratio : 1.0; }

private:
    // A range as kept: its corners, its text, and its font and style as indexes into the
    // table's distinct fonts and styles (0: the defaults), so a plain cell costs its corners.
    struct stored_range {
        int row = 0;
        int col = 0;
        int end_row = 0;
        int end_col = 0;
        QString text;
        std::uint16_t font = 0;
        std::uint16_t style = 0;
        cell_kind kind = cell_kind::text;

        bool covers(int r, int c) const { return row <= r && r <= end_row && col <= c && c <= end_col; }
    };
    // The top-left corner of the range that covers a cell first; row -1: none.
    struct owner_key {
        int row = -1;
        int col = 0;
        bool none() const { return row < 0; }
        bool before_or_at(const owner_key& o) const { return row < o.row || (row == o.row && col <= o.col); }
    };
    // One row of the sheet the ranges lie on (grid rows, and rows below the grid reached by a
    // range inserted by hand): the ranges starting there, sorted by column, and for each
    // column the corner of the first range covering that cell. Both lie in slices of the
    // table's two flat stores, so a row appended costs its own cells and no allocation of its
    // own; a slice that must grow past its room moves to the end of its store.
    struct sheet_row {
        std::uint32_t first_start = 0; // into m_starts
        std::uint32_t start_count = 0;
        std::uint32_t start_room = 0;
        std::uint32_t first_owner = 0; // into m_owners
        std::uint32_t owner_count = 0;
    };

    bool in_grid(int row, int col) const { return row >= 0 && col >= 0 && row < row_count() && col < col_count(); }
    std::span<stored_range> starts(int row);
    std::span<const stored_range> starts(int row) const;
    std::span<owner_key> owners(int row);
    std::span<const owner_key> owners(int row) const;
    // Inserts a range into a row's slice at a position; erases the ranges a test picks.
    void insert_start(int row, std::size_t position, stored_range&& g);
    template <class Gone>
    void erase_starts(int row, Gone&& gone);
    // Widens a row's owners to `count` cells, the new ones owned by no range.
    void widen_owners(int row, std::size_t count);
    // Position in m_lines[row].starts of the first range starting at (row, col), or -1.
    int position_of(int row, int col) const;
    const stored_range* stored_at(int row, int col) const;
    stored_range* stored_at(int row, int col);
    // The first range covering (row, col), its sheet row in `start_row`; null for none.
    const stored_range* covering(int row, int col, int* start_row = nullptr) const;
    int index_of(int start_row, const stored_range* r) const;
    std::pair<int, int> locate(int index) const; // sheet row, position
    jgqzv_table_range record_of(const stored_range& r) const;
    void ensure_lines(int rows);
    void claim_cells(const stored_range& r);
    void recount_from(int line);
    std::uint16_t intern_font(const report_font& font);
    std::uint16_t intern_style(const jgqzv_table_style& style);
    void check_look(cell_look look) const;
    void changed() { m_pages_dirty = true; }
    // The texts of the ranges a page shows, each drawn once after all the cells (a merged
    // range's text drawn with every slice would be in a printed file once a column).
    struct range_texts;
    void draw_row(QPainter& painter, const jgqzv_table_page& page, int row, double& y,
                  double scale, const QRectF* clip, range_texts& texts) const;
    // Draws the part of the range covering (row, col) whose top-left corner lies at (x, y) on
    // the target; its text is left to draw_texts.
    void draw_cell(QPainter& painter, int row, int col, double x, double y, double scale,
                   range_texts& texts) const;
    void draw_texts(QPainter& painter, const range_texts& texts, double scale) const;
    void draw_text(QPainter& painter, const stored_range& range, const QRect& text_rect,
                   double scale) const;

    double m_px_per_mm_x = reference_px_per_mm;
    double m_px_per_mm_y = reference_px_per_mm;
    std::vector<jgqzv_table_col> m_cols;
    std::vector<jgqzv_table_row> m_rows;
    std::vector<sheet_row> m_lines;
    std::vector<stored_range> m_starts;
    std::vector<owner_key> m_owners;
    // m_first[r]: the index of the first range starting on sheet row r; one more entry holds
    // the count of ranges.
    std::vector<int> m_first;
    std::vector<report_font> m_fonts;       // [0]: the default font
    std::vector<jgqzv_table_style> m_styles; // [0]: the default style
    std::uint16_t m_last_font = 0;  // the font and style interned last, tried first
    std::uint16_t m_last_style = 0;
    jgpage_setup m_page_setup;
    double m_margin_left = 0.0;
    double m_margin_top = 0.0;
    double m_margin_right = 0.0;
    double m_margin_bottom = 0.0;
    double m_page_width = 0.0;
    double m_page_height = 0.0;
    double m_pen_ratio = 1.0;
    int m_title_first = -1;
    int m_title_last = -1;
    // set_exact_number's figures, sorted by cell; only those a text shows rounded.
    struct exact_figure {
        int row = 0;
        int col = 0;
        double value = 0;
    };
    std::vector<exact_figure> m_exact;
    mutable std::vector<jgqzv_table_page> m_pages;
    mutable bool m_pages_dirty = false;
};

// The ranges of a table in their sorted order, read one record at a time.
class qzv_table::range_list {
public:
    class iterator {
    public:
        using value_type = jgqzv_table_range;
        using difference_type = std::ptrdiff_t;
        iterator(const qzv_table* t, int index) : m_table(t), m_index(index) {}
        jgqzv_table_range operator*() const { return m_table->range(m_index); }
        iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_index == o.m_index; }

    private:
        const qzv_table* m_table;
        int m_index;
    };

    explicit range_list(const qzv_table& t) : m_table(&t) {}
    std::size_t size() const { return std::size_t(m_table->range_count()); }
    bool empty() const { return size() == 0; }
    jgqzv_table_range operator[](std::size_t i) const { return m_table->range(int(i)); }
    iterator begin() const { return {m_table, 0}; }
    iterator end() const { return {m_table, m_table->range_count()}; }

private:
    const qzv_table* m_table;
};

inline qzv_table::range_list qzv_table::ranges() const
{
    return range_list(*this);
}
