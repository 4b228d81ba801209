/*
 * Checks the table model qzv_table and its pagination helpers against cases worked by hand.
 * column_bands and row_bands split columns by width and rows by height, greedily; title rows are
 * reserved on every row band. paginate_table runs down all row bands of one column band before the
 * next. The qzv_table tests cover sizing, merging and its refusals, and the sorted array of
 * ranges. They also cover the two lookups: find_cell finds a range starting at a cell, and
 * find_range_containing finds the first range covering it. Further tests cover page setup in
 * pixels and builder shortcuts, which must leave the same ranges as the single steps.
 */
#include "reports/engine/qzv_table.h"
#include "reports/engine/table_pagination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Builds columns with the given widths and all other fields default, as input for column_bands and
// paginate_table.
std::vector<jgqzv_table_col> cols_of(std::vector<double> widths)
{
    std::vector<jgqzv_table_col> out;
    for (double w : widths) {
        jgqzv_table_col c;
        c.width = w;
        out.push_back(c);
    }
    return out;
}

// Builds rows with the given heights and all other fields default.
std::vector<jgqzv_table_row> rows_of(std::vector<double> heights)
{
    std::vector<jgqzv_table_row> out;
    for (double h : heights) {
        jgqzv_table_row r;
        r.height = h;
        out.push_back(r);
    }
    return out;
}

using bands = std::vector<jgqzv_table_page_point>;

// A column_bands case: widths in pixels, the room across the page, and the expected bands as first
// and last column index.
struct column_case {
    const char* why;
    std::vector<double> widths;
    double available;
    bands expected;
};

TEST(TablePagination, ColumnBands)
{
    // Worked cases: 100 + 200 + 400 = 700 fits, since an exact fit counts. 100 + 200 + 401 = 701
    // does not, so column 2 opens a second band.
    const std::vector<column_case> cases = {
        {"no columns, no band", {}, 700, {}},
        {"widths adding up exactly to the width fit in one band", {100, 200, 400}, 700, {{0, 2}}},
        {"one pixel more starts a second band", {100, 200, 401}, 700, {{0, 1}, {2, 2}}},
        {"a column wider than the page is a band of its own", {800, 50, 60}, 700,
         {{0, 0}, {1, 2}}},
        {"two wide columns in a row, one band each", {50, 800, 900}, 700, {{0, 0}, {1, 1}, {2, 2}}},
    };
    // Bands fill greedily from left to right. A column wider than the page never shares a band
    // with the columns before or after it.
    for (const auto& c : cases)
        EXPECT_EQ(report::column_bands(cols_of(c.widths), c.available), c.expected) << c.why;
}

// Adds the title rows to the case, with -1 for none.
struct row_case {
    const char* why;
    std::vector<double> heights;
    int title_first, title_last;
    double available;
    bands expected;
};

TEST(TablePagination, RowBands)
{
    // The title rows are 33, 24 and 30 pixels, 87 in all, followed by 25 body rows of 30.
    std::vector<double> titled = {33, 24, 30};
    for (int i = 0; i < 25; ++i)
        titled.push_back(30);
    // Heading rows 0..2 above title rows 3..4, then 20 body rows.
    std::vector<double> heading = {40, 40, 40, 20, 20};
    for (int i = 0; i < 20; ++i)
        heading.push_back(30);

    // In the heading case, later bands reserve only the 40 pixels of the two title rows. That
    // leaves 300 - 40 = 260, room for 8 rows of 30, hence bands 9..16 and 17..24. In the titled
    // case, the 25 body rows split as 11, 11 and 3. The band {0, -1} holds no body row, because
    // its last index lies before its first.
    const std::vector<row_case> cases = {
        {"no rows, no band", {}, -1, -1, 400, {}},
        {"no titles: greedy bands, equal still fits", {100, 100, 100, 100, 100}, -1, -1, 300,
         {{0, 2}, {3, 4}}},
        {"a row higher than the page is a band of its own", {500, 10}, -1, -1, 300,
         {{0, 0}, {1, 1}}},
        // 440 - 87 leaves 353 for body rows: 11 rows of 30 per band.
        {"title rows 0..2 reserved on every page", titled, 0, 2, 440,
         {{3, 13}, {14, 24}, {25, 27}}},
        // First band: 50 of titles + 120 of heading + rows of 30 up to 300: 4 rows (5..8).
        {"heading rows above the titles count into the first band", heading, 3, 4, 300,
         {{0, 8}, {9, 16}, {17, 24}}},
        {"only title rows: one band without body rows", {30, 30}, 0, 1, 400, {{0, -1}}},
        {"trailing title rows are left out of the last band", {30, 30, 30}, 2, 2, 400, {{0, 1}}},
        {"title rows first > last: no titles", {30, 30}, 1, 0, 400, {{0, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::row_bands(rows_of(c.heights), c.title_first, c.title_last, c.available),
                  c.expected)
            << c.why;
}

TEST(TablePagination, PagesRunDownTheRowsOfEachColumnBand)
{
    // Two 400-pixel columns against a width of 500 give two column bands. Three 100-pixel rows
    // against a height of 100 give three row bands, so there are six pages.
    const auto pages = report::paginate_table(cols_of({400, 400}), rows_of({100, 100, 100}), -1,
                                              -1, 500, 100);
    // All three pages of the first column band come before any page of the second.
    const std::vector<jgqzv_table_page> expected = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {2, 1, 2, 1}};
    EXPECT_EQ(pages, expected);
}

TEST(QzvTable, SetSize)
{
    qzv_table t;
    // A new table has no rows, columns or pages.
    EXPECT_EQ(t.row_count(), 0);
    EXPECT_EQ(t.col_count(), 0);
    EXPECT_EQ(t.page_count(), 0);

    // set_size returns 1 when it resizes. It fills the grid with one single-cell range per cell in
    // row-major order, so range i sits at row i / 6, column i % 6.
    ASSERT_EQ(t.set_size(3, 6), 1);
    ASSERT_EQ(t.ranges().size(), 18u);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(t.ranges()[i].row, i / 6);
        EXPECT_EQ(t.ranges()[i].col, i % 6);
        EXPECT_TRUE(t.ranges()[i].single_cell());
    }
    EXPECT_EQ(t.title_first_row(), -1);
    EXPECT_EQ(t.title_last_row(), -1);
    // A sized table has at least one page, and no title rows until they are set.
    EXPECT_GE(t.page_count(), 1);
    EXPECT_EQ(t.row(2).index, 2);

    t.set_title_rows(0, 1);
    t.set_cell_text(1, 1, QStringLiteral("x"));
    // A negative count returns 0 and keeps the grid, its title rows and its texts.
    EXPECT_EQ(t.set_size(-1, 2), 0) << "negative rows change nothing";
    EXPECT_EQ(t.set_size(2, -1), 0);
    EXPECT_EQ(t.row_count(), 3);
    EXPECT_EQ(t.title_last_row(), 1);
    EXPECT_EQ(t.ranges()[t.find_cell(1, 1)].text, QStringLiteral("x"));

    // A size of 0 by 0 is accepted: it returns 1 and drops every range and page.
    ASSERT_EQ(t.set_size(0, 0), 1);
    EXPECT_TRUE(t.ranges().empty());
    EXPECT_EQ(t.page_count(), 0);
}

TEST(QzvTable, MergeRules)
{
    qzv_table t;
    t.set_size(3, 6);
    t.set_cell_text(0, 0, QStringLiteral("标题"));
    // Merging the 6 cells of row 0 leaves one range for them, so 18 - 6 + 1 = 13 ranges remain.
    EXPECT_EQ(t.merge_range(0, 0, 0, 5), 1);
    EXPECT_EQ(t.ranges().size(), 13u);
    // These refusals return 0 and change nothing. They cover a merge overlapping a merged range, a
    // single cell, and a merge reaching past the grid.
    EXPECT_EQ(t.merge_range(0, 0, 0, 5), 0) << "already merged";
    EXPECT_EQ(t.merge_range(0, 3, 1, 3), 0) << "(0, 3) lies in the merged range";
    EXPECT_EQ(t.merge_range(1, 1, 1, 1), 0) << "a single cell";
    EXPECT_EQ(t.merge_range(2, 5, 3, 5), 0) << "reaches outside the grid";
    EXPECT_EQ(t.ranges().size(), 13u);

    struct throw_case {
        int r1, c1, r2, c2;
        const char* text;
    };
    // Inverted corners and negative starts are not refused quietly: they throw report_error with
    // these texts.
    for (const auto& c : {throw_case{2, 0, 1, 0, "start必须小于等于end"},
                          throw_case{0, 3, 0, 2, "start必须小于等于end"},
                          throw_case{-1, 0, 0, 0, "start的行或者列必须大于等于0"}}) {
        try {
            t.merge_range(c.r1, c.c1, c.r2, c.c2);
            ADD_FAILURE() << "no throw for " << c.r1 << "," << c.c1;
        } catch (const report_error& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
        }
    }

    // Cells of the merged block: the range is found from any of them; texts go to it.
    EXPECT_EQ(t.find_cell(0, 0), 0);
    EXPECT_EQ(t.find_cell(0, 3), -1);
    EXPECT_EQ(t.find_range_containing(0, 3), 0);
    EXPECT_EQ(t.find_range_containing(1, 3), t.find_cell(1, 3));
    EXPECT_EQ(t.find_range_containing(3, 0), -1);
    // Writing to a covered cell sets the covering range's text. Writing outside the grid, at (7,
    // 7), is dropped without a throw.
    t.set_cell_text(0, 4, QStringLiteral("新标题"));
    EXPECT_EQ(t.ranges()[0].text, QStringLiteral("新标题"));
    t.set_cell_text(7, 7, QStringLiteral("ignored"));

    // Only the range's own corner keeps a set style. A covered cell, or one outside the grid,
    // reports the default style: centred, top border visible, shrink on.
    jgqzv_table_style style = t.get_cell_style(0, 0);
    style.set_frame_visible(false);
    style.format = cell_format::left;
    t.set_cell_style(0, 0, style);
    EXPECT_EQ(t.get_cell_style(0, 0).format, cell_format::left);
    EXPECT_EQ(t.get_cell_style(0, 2).format, cell_format::centred) << "inside a merge: default";
    EXPECT_EQ(t.get_cell_style(0, 2).top.visible, 1);
    EXPECT_EQ(t.get_cell_style(9, 9).shrink_to_fit, 1);

    // A block merge below: ranges stay sorted, rows appended afterwards too.
    EXPECT_EQ(t.merge_range(1, 1, 2, 2), 1);
    jgqzv_table_row tall;
    tall.height = 44;
    // append_row keeps the given height and numbers the new row by its place, 3. The lookups must
    // still work in this row.
    t.append_row(tall);
    EXPECT_EQ(t.row(3).index, 3);
    EXPECT_EQ(t.row(3).height, 44);
    // Each adjacent pair of ranges must be ordered by row, then by column.
    for (std::size_t i = 1; i < t.ranges().size(); ++i) {
        const auto& a = t.ranges()[i - 1];
        const auto& b = t.ranges()[i];
        EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.col < b.col)) << i;
    }
    EXPECT_EQ(t.find_range_containing(2, 2), t.find_cell(1, 1));
    EXPECT_GE(t.find_cell(3, 5), 0);
    // Indices out of range throw here instead of being ignored.
    EXPECT_THROW(t.row(4), report_error);
    EXPECT_THROW(t.set_col_width(6, 10), report_error);
}

TEST(QzvTable, PageSetupInReferencePixels)
{
    qzv_table t;
    jgpage_setup s;
    s.paper_width_mm = 148;
    s.paper_height_mm = 210;
    s.top_mm = s.bottom_mm = 15.4;
    s.left_mm = s.right_mm = 19.1;
    s.orientation = 2;
    t.set_page_setup(s);
    // Orientation 2 puts the 210 mm side across the page. The values fit 96 pixels per inch: 210 ×
    // 96 / 25.4 ≈ 793.7, 148 mm ≈ 559.4, 19.1 mm ≈ 72.2 and 15.4 mm ≈ 58.2.
    EXPECT_NEAR(t.page_width(), 793.7, 0.05);
    EXPECT_NEAR(t.page_height(), 559.4, 0.05);
    EXPECT_NEAR(t.margin_left(), 72.2, 0.05);
    EXPECT_NEAR(t.margin_right(), 72.2, 0.05);
    EXPECT_NEAR(t.margin_top(), 58.2, 0.05);
    EXPECT_NEAR(t.margin_bottom(), 58.2, 0.05);
    // canvas_size drops the fraction, so 793.7 by 559.4 becomes 793 by 559. The default setup
    // gives 793 by 1122, and scaled by 1.45 it gives 1150 by 1627.
    EXPECT_EQ(report::canvas_size(s), QSize(793, 559));
    EXPECT_EQ(report::canvas_size(jgpage_setup{}, 1.45), QSize(1150, 1627));
    EXPECT_EQ(report::canvas_size(jgpage_setup{}), QSize(793, 1122));

    // set_size keeps the setup; every change shows in the pages when they are read.
    t.set_size(10, 2);
    EXPECT_NEAR(t.page_width(), 793.7, 0.05);
    EXPECT_EQ(t.page_count(), 1);
    // A 1000-pixel row is taller than the printable 559.4 - 116.4 ≈ 443. It gets a band to itself,
    // which splits the 10 rows into 3 pages.
    t.set_row_height(4, 1000);
    EXPECT_EQ(t.page_count(), 3);
    // Column 0 at 700 pixels is wider than the printable 793.7 - 144.4 ≈ 649.3. Each column
    // therefore takes its own band: 2 column bands times 3 row bands gives 6 pages.
    t.set_col_width(0, 700);
    EXPECT_EQ(t.page_count(), 6);
    // With row 0 as a title row, the body of the first page starts at row 1.
    t.set_title_rows(0, 0);
    EXPECT_EQ(t.pages()[0].first_row, 1);
}

} // namespace

namespace {

// The cell lookups against a plain scan of the ranges, over random merges and appended rows.
TEST(QzvTable, LookupsMatchAScanOfTheRanges)
{
    // A fixed seed makes any failing round and step repeat on the next run.
    std::srand(1234);
    for (int round = 0; round < 20; ++round) {
        qzv_table t;
        // Across the rounds, the grids run from 3 to 6 rows and from 2 to 6 columns.
        t.set_size(3 + round % 4, 2 + round % 5);
        for (int step = 0; step < 60; ++step) {
            const int rows = t.row_count(), cols = t.col_count();
            // Dice 0 and 1 append a row, and 2 inserts a range past the last column. Dice 3
            // inserts a block in odd rounds only. Any other roll makes a merge inside the grid,
            // which may be refused.
            const int dice = std::rand() % 8;
            if (dice < 2) {
                t.append_row(jgqzv_table_row{});
            } else if (dice == 2) {
                // A range inserted by hand beyond the last column: sorted in mid-array.
                jgqzv_table_range extra;
                extra.row = extra.end_row = std::rand() % rows;
                extra.col = extra.end_col = cols;
                t.insert_range(extra);
            } else if (dice == 3 && round % 2) {
                // A block inserted by hand over other ranges, maybe reaching below the grid.
                jgqzv_table_range block;
                block.row = std::rand() % rows;
                block.col = std::rand() % cols;
                block.end_row = block.row + std::rand() % 3;
                block.end_col = block.col + std::rand() % 2;
                t.insert_range(block);
            } else {
                const int r1 = std::rand() % rows, c1 = std::rand() % cols;
                const int r2 = std::min(rows - 1, r1 + std::rand() % 3);
                const int c2 = std::min(cols - 1, c1 + std::rand() % 3);
                t.merge_range(r1, c1, r2, c2);
            }
            // The probe goes one step beyond every edge, to -1 and to the count, where both
            // lookups must agree with the scan.
            for (int r = -1; r <= t.row_count(); ++r) {
                for (int c = -1; c <= t.col_count(); ++c) {
                    int exact = -1, covering = -1;
                    for (int i = 0; i < int(t.ranges().size()); ++i) {
                        const auto& g = t.ranges()[i];
                        // The reference answers are the first range in array order that starts at
                        // the cell and the first that covers it.
                        if (exact < 0 && g.row == r && g.col == c)
                            exact = i;
                        if (covering < 0 && g.covers(r, c))
                            covering = i;
                    }
                    ASSERT_EQ(t.find_cell(r, c), exact) << round << " " << step << " " << r << "," << c;
                    ASSERT_EQ(t.find_range_containing(r, c), covering) << round << " " << step;
                }
            }
        }
    }
}

} // namespace

namespace {

// insert_range: the corner checks of merging, and an equal key goes before the existing range.
TEST(QzvTable, InsertRangeOrderAndRefusals)
{
    qzv_table t;
    t.set_size(2, 3);
    jgqzv_table_range extra;
    extra.row = extra.end_row = 1;
    extra.col = extra.end_col = 1;
    extra.text = QStringLiteral("新");
    const int before = t.find_cell(1, 1);
    // Inserting a range with the same corner as an existing one returns 1 and adds a seventh
    // range.
    EXPECT_EQ(t.insert_range(extra), 1);
    EXPECT_EQ(t.ranges().size(), 7u);
    // The new range takes the old one's index and pushes it one place on, so both lookups now
    // reach the inserted range.
    EXPECT_EQ(t.ranges()[before].text, QStringLiteral("新")) << "before the equal key";
    EXPECT_EQ(t.ranges()[before + 1].text, QString());
    EXPECT_EQ(t.find_range_containing(1, 1), before);

    struct throw_case {
        int row, col, end_row, end_col;
        const char* text;
    };
    for (const auto& c : {throw_case{1, 0, 0, 0, "start必须小于等于end"},
                          throw_case{0, 2, 0, 1, "start必须小于等于end"},
                          throw_case{-1, 0, 0, 0, "start的行或者列必须大于等于0"},
                          throw_case{0, -2, 0, 0, "start的行或者列必须大于等于0"}}) {
        jgqzv_table_range bad;
        bad.row = c.row;
        bad.col = c.col;
        bad.end_row = c.end_row;
        bad.end_col = c.end_col;
        try {
            t.insert_range(bad);
            ADD_FAILURE() << "no throw for " << c.row << "," << c.col;
        } catch (const report_error& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
        }
    }
    // The throws leave the seven ranges untouched.
    EXPECT_EQ(t.ranges().size(), 7u) << "a refused range changes nothing";
}

} // namespace

namespace {

// A range inserted by hand that reaches below the last row covers the cells of rows appended
// later, ahead of their own ranges that come after it in the array.
TEST(QzvTable, RangesReachingPastTheGridCoverAppendedRows)
{
    qzv_table t;
    t.set_size(1, 2);
    jgqzv_table_range tall;
    tall.row = 0;
    tall.col = 1;
    tall.end_row = 3;
    tall.end_col = 1;
    // The tall range shares its start (0, 1) with that cell's own range and is placed before it.
    t.insert_range(tall);
    for (int i = 0; i < 3; ++i)
        t.append_row(jgqzv_table_row{});
    for (int r = 0; r < t.row_count(); ++r) {
        for (int c = 0; c < t.col_count(); ++c) {
            int covering = -1;
            // The scan stops at the first covering range, so the earlier range in the array wins.
            for (int i = 0; i < int(t.ranges().size()) && covering < 0; ++i)
                if (t.ranges()[i].covers(r, c))
                    covering = i;
            EXPECT_EQ(t.find_range_containing(r, c), covering) << r << "," << c;
        }
    }
}

} // namespace

namespace {

// A row's ranges move when the row grows past its room: every range keeps its own text, font
// and style through inserts into earlier rows, merges and appended rows.
TEST(QzvTable, RangesKeepTheirTextsAndLooksWhenRowsGrow)
{
    // Each range's text is its own "row,col", and its format comes from (row + col) % 3. A range
    // carrying another's data therefore shows a mismatch.
    const auto label = [](int r, int c) { return QStringLiteral("%1,%2").arg(r).arg(c); };
    const int formats[] = {cell_format::left, cell_format::centred, cell_format::right};
    const report_font bold = report_font::from_points(QStringLiteral("黑体"), 140, 700);

    qzv_table t;
    t.set_size(0, 4);
    // Room is reserved for only 2 rows; six rows are then appended.
    t.reserve_rows(2);
    for (int r = 0; r < 6; ++r) {
        t.append_row(jgqzv_table_row{});
        for (int c = 0; c < t.col_count(); ++c) {
            // Column 1 gets the bold font and every cell gets a format. Each call writes where a
            // range starts and returns true.
            EXPECT_TRUE(t.write_range(r, c, label(r, c), c == 1 ? &bold : nullptr,
                                      [&](jgqzv_table_style& s) { s.format = formats[(r + c) % 3]; }));
        }
    }
    // Earlier rows grow past their room (a range beyond the last column each), a block merges
    // into its corner, and more rows follow.
    for (int r : {0, 2, 4, 2}) {
        jgqzv_table_range extra;
        extra.row = extra.end_row = r;
        extra.col = extra.end_col = t.col_count();
        extra.text = label(r, extra.col);
        extra.style.format = formats[(r + extra.col) % 3];
        extra.font = bold;
        t.insert_range(extra);
    }
    // After the merge, the range at (1, 1) must remain with its own text, font and format for the
    // whole block.
    EXPECT_EQ(t.merge_range(1, 1, 2, 2), 1);
    t.append_row(jgqzv_table_row{});
    // A write where no range starts reaches the range covering the cell.
    EXPECT_FALSE(t.write_range(2, 2, QStringLiteral("1,1"), nullptr, [](jgqzv_table_style&) {}));

    int extras = 0;
    for (const jgqzv_table_range& g : t.ranges()) {
        // Row 6, appended last, was never written.
        if (g.row == 6) {
            EXPECT_TRUE(g.text.isEmpty());
            continue;
        }
        EXPECT_EQ(g.text, label(g.row, g.col));
        EXPECT_EQ(g.style.format, formats[(g.row + g.col) % 3]) << g.row << "," << g.col;
        // Bold must appear exactly on column 1 and on the extras in column 4.
        EXPECT_EQ(g.font == bold, g.col == 1 || g.col == 4) << g.row << "," << g.col;
        extras += g.col == 4 ? 1 : 0;
    }
    EXPECT_EQ(extras, 4);
    EXPECT_EQ(t.range(t.find_range_containing(2, 2)).text, QStringLiteral("1,1"));
}

} // namespace

namespace {

// Copies the ranges so the two tables can be compared index by index.
std::vector<jgqzv_table_range> all_ranges(const qzv_table& t)
{
    std::vector<jgqzv_table_range> out;
    for (const jgqzv_table_range& g : t.ranges())
        out.push_back(g);
    return out;
}

// Compares the corners, text, font, style and kind of two ranges.
bool same_range(const jgqzv_table_range& a, const jgqzv_table_range& b)
{
    return a.row == b.row && a.col == b.col && a.end_row == b.end_row && a.end_col == b.end_col &&
           a.text == b.text && a.font == b.font && a.style == b.style && a.kind == b.kind;
}

// A builder's shortcuts (a look made once, a merged row appended in one step, a row's kinds set
// in one walk) leave the ranges the single steps leave, also where a range inserted by hand
// reaches into an appended row or shares a corner with a row's own range.
TEST(QzvTable, ShortcutsLeaveTheRangesOfTheSingleSteps)
{
    const report_font bold = report_font::from_points(QStringLiteral("黑体"), 140, 700);
    jgqzv_table_style framed;
    framed.format = cell_format::left;
    framed.set_frame_visible(false);
    framed.top.visible = 1;
    const cell_kind kinds[] = {cell_kind::date, cell_kind::number, cell_kind::text};

    qzv_table steps, shortcuts;
    // Both tables start alike. One range runs from (0, 2) to (3, 2), reaching into rows not yet
    // appended, and a second range is placed on corner (0, 1).
    for (qzv_table* t : {&steps, &shortcuts}) {
        t->set_size(1, 3);
        jgqzv_table_range tall; // from row 0 down into the third appended row
        tall.row = 0;
        tall.col = 2;
        tall.end_row = 3;
        tall.end_col = 2;
        tall.text = QStringLiteral("长");
        t->insert_range(tall);
        jgqzv_table_range twin; // a second range on the corner (0, 1)
        twin.row = twin.end_row = 0;
        twin.col = twin.end_col = 1;
        t->insert_range(twin);
    }
    // look_of binds the font and style to the table that made it. At the end, another table
    // refuses this look.
    const qzv_table::cell_look look = shortcuts.look_of(bold, framed);
    for (int r = 1; r <= 4; ++r) {
        jgqzv_table_row row;
        row.height = 10.0 * r;
        const QString text = QStringLiteral("合计%1").arg(r);
        steps.append_row(row);
        // The single steps are: append, merge the row over columns 0..2, then write text, font and
        // style into the merged range. append_merged_row does the same in one call with the
        // prepared look.
        steps.merge_range(r, 0, r, 2);
        steps.write_range(r, 0, text, &bold, [&](jgqzv_table_style& s) { s = framed; });
        shortcuts.append_merged_row(row, text, look);
    }
    steps.append_row(jgqzv_table_row{});
    shortcuts.append_row(jgqzv_table_row{});
    for (int c = 0; c < 3; ++c) {
        steps.write_range(5, c, QString::number(c), &bold, [&](jgqzv_table_style& s) { s = framed; });
        shortcuts.write_range(5, c, QString::number(c), look);
    }
    // Row 0 has two ranges starting at column 1, and the tall range at column 2.
    for (qzv_table* t : {&steps, &shortcuts})
        t->set_row_kinds(0, kinds);
    // The single steps' kinds: the first range starting at each column.
    for (int c = 0; c < 3; ++c)
        if (const int i = steps.find_cell(0, c); i >= 0) {
            jgqzv_table_range g = steps.range(i);
            ASSERT_EQ(g.kind, kinds[c]);
        }

    const auto expected = all_ranges(steps);
    const auto got = all_ranges(shortcuts);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(same_range(got[i], expected[i])) << i << ": " << got[i].row << "," << got[i].col;
    // The second range starting at (0, 1) must keep the text kind, not the number kind given to
    // column 1.
    EXPECT_EQ(shortcuts.range(shortcuts.find_cell(0, 1) + 1).kind, cell_kind::text)
        << "the second range on the corner keeps its kind";
    for (int r = 0; r < steps.row_count(); ++r) {
        EXPECT_EQ(shortcuts.row(r).height, steps.row(r).height);
        // Heights must match, and so must the covering range of each cell, including cells under
        // the tall range.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(shortcuts.find_range_containing(r, c), steps.find_range_containing(r, c)) << r << "," << c;
    }

    qzv_table other;
    other.set_size(1, 1);
    EXPECT_THROW(other.write_range(0, 0, QString(), look), report_error) << "a look of another table";
}

} // namespace

namespace {

// A document started from a title block is the block built anew, whatever it held before, and
// keeps its own page setup; rows appended after it land as they would after the block's steps.
TEST(QzvTable, StartedFromATitleBlockAsIfBuiltAnew)
{
    const auto build_block = [](qzv_table& t) {
        // The block is 2 by 3, with title rows 0..1, a merged title, an exact number on (1, 1),
        // and a set height and width.
        t.set_size(2, 3);
        t.set_title_rows(0, 1);
        t.merge_range(0, 0, 0, 2);
        t.set_cell_text(0, 0, QStringLiteral("标题"));
        t.set_cell_font(0, 0, report_font::from_points(QStringLiteral("黑体"), 180));
        t.set_cell_text(1, 1, QStringLiteral("0.33"));
        t.set_exact_number(1, 1, 0.333);
        t.set_row_height(1, 24.0);
        t.set_col_width(2, 90.0);
    };
    const auto add_lines = [](qzv_table& t) {
        for (int r = 0; r < 3; ++r) {
            t.append_row(jgqzv_table_row{});
            t.write_range(t.row_count() - 1, r, QString::number(r), nullptr,
                          [](jgqzv_table_style& s) { s.format = cell_format::right; });
        }
    };
    // expected is the block built directly, then given lines; started must end up the same.
    qzv_table block, expected, started;
    build_block(block);
    build_block(expected);
    add_lines(expected);

    jgpage_setup landscape;
    landscape.orientation = 2;
    // Before start_from, started holds other content and a landscape setup. This shows the content
    // is replaced and the setup kept.
    started.set_size(5, 5);
    started.set_cell_text(4, 4, QStringLiteral("旧"));
    started.set_page_setup(landscape);
    started.start_from(block, 3);
    add_lines(started);

    // Equal counts, and each range equal field by field, mean the old 5 by 5 grid and its text
    // leave nothing behind.
    ASSERT_EQ(started.range_count(), expected.range_count());
    for (int i = 0; i < expected.range_count(); ++i)
        EXPECT_TRUE(same_range(started.range(i), expected.range(i))) << i;
    EXPECT_EQ(started.title_first_row(), 0);
    EXPECT_EQ(started.title_last_row(), 1);
    EXPECT_EQ(started.row(1).height, 24.0);
    EXPECT_EQ(started.col(2).width, 90.0);
    ASSERT_NE(started.exact_number(1, 1), nullptr);
    EXPECT_EQ(started.page_setup().orientation, 2);
    // Landscape keeps the page width above the height.
    EXPECT_GT(started.page_width(), started.page_height()) << "its own paper, turned";
    // start_from leaves its source table unchanged.
    EXPECT_EQ(block.row_count(), 2) << "the block stays as it was";
}

} // namespace
