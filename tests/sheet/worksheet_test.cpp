/*
 * Exercises worksheet through its public verbs and checks what it stores: values and styles per
 * cell, column widths and row heights, merges, borders shared with neighbouring cells, the first
 * fault recorded, and style sharing between cells that look alike. Cells are addressed either by
 * A1-style strings or by 1-based row and column numbers given to find, which returns null for a
 * cell never stored. A cell's style field is an index that style resolves, and style_at hides that
 * lookup behind a default for absent cells.
 */
#include "platform/sheet/worksheet.h"

#include <gtest/gtest.h>

using namespace sheet;

namespace {

// Returns the style of the stored cell at a 1-based row and column, or a default-constructed style
// when the sheet holds no cell there, so checks on untouched cells compare against defaults
// instead of dereferencing null.
const cell_style& style_at(const worksheet& s, int row, int column)
{
    static const cell_style none;
    const cell* c = s.find(row, column);
    return c ? s.style(c->style) : none;
}

// thin is a thin black line; no_line is a default border, which the checks below expect wherever
// no line was drawn or one was taken away.
const border thin{line_style::thin, qRgb(0, 0, 0)};
const border no_line{};

} // namespace

TEST(Worksheet, LaterCallsOverrideEarlierOnes)
{
    worksheet s;
    s.set_value("A1:B2", QStringLiteral("text"));
    s.set_value("B2", 2.5);
    // A2 is cleared but stays stored: the check below dereferences find(2, 1) directly and expects
    // an empty (monostate) value.
    s.clear_value("A2");
    s.set_font_name("A1:B2", QStringLiteral("黑体"));
    s.set_font_name("A1", QStringLiteral("宋体"));
    s.set_bold("A1:B1", true);
    s.set_bold("B1", false);
    s.set_column_width("A1:C1", 8);
    // Widths are kept per column, so B5 only changes column 2: A1:C1 gives columns 1, 2 and 3 a
    // width of 8, then B5 makes column 2 10, giving {1: 8, 2: 10, 3: 8}.
    s.set_column_width("B5", 10);
    s.set_row_height("A1:A2", 20);
    s.set_row_height("A2", 33);

    EXPECT_EQ(std::get<QString>(s.find(1, 1)->value), QStringLiteral("text"));
    EXPECT_EQ(std::get<double>(s.find(2, 2)->value), 2.5);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.find(2, 1)->value));
    EXPECT_EQ(style_at(s, 1, 1).font_name, QStringLiteral("宋体"));
    EXPECT_EQ(style_at(s, 2, 2).font_name, QStringLiteral("黑体"));
    EXPECT_TRUE(style_at(s, 1, 1).bold);
    EXPECT_FALSE(style_at(s, 1, 2).bold);
    EXPECT_EQ(s.column_widths(), (std::map<int, double>{{1, 8}, {2, 10}, {3, 8}}));
    EXPECT_EQ(s.row_heights(), (std::map<int, double>{{1, 20}, {2, 33}}));
    EXPECT_TRUE(s.fault().isEmpty());
}

TEST(Worksheet, AMergeReplacesTheMergesItOverlaps)
{
    worksheet s;
    s.merge("A1:P1");
    s.merge("A2:A3");
    s.merge("B2:B3");
    s.merge("A3:B4"); // overlaps both column merges
    s.merge("C5");    // one cell: nothing to merge
    // A3:B4 takes out both A2:A3 and B2:B3, A1:P1 touches neither and stays, and the one-cell C5
    // adds nothing, leaving two merges in this order.
    EXPECT_EQ(s.merges(), (std::vector<cell_range>{"A1:P1", "A3:B4"}));
}

TEST(Worksheet, BordersShareTheEdgeBetweenNeighbours)
{
    worksheet s;
    s.set_borders("B2:C3", thin);
    // Every edge inside and around the block, and the facing sides of the cells around it.
    for (int row = 2; row <= 3; ++row)
        for (int column = 2; column <= 3; ++column)
            for (const border& b : style_at(s, row, column).borders)
                EXPECT_EQ(b, thin) << row << ',' << column;
    // Each cell just outside the block gets only its side facing the block: B1 its bottom, A2 its
    // right, C4 its top and D3 its left.
    EXPECT_EQ(style_at(s, 1, 2).borders[side_index(edge::bottom)], thin);
    EXPECT_EQ(style_at(s, 2, 1).borders[side_index(edge::right)], thin);
    EXPECT_EQ(style_at(s, 4, 3).borders[side_index(edge::top)], thin);
    EXPECT_EQ(style_at(s, 3, 4).borders[side_index(edge::left)], thin);
    // B1's far side is not touched, so it keeps the default border.
    EXPECT_EQ(style_at(s, 1, 2).borders[side_index(edge::top)], no_line);

    // Taking away the left edge of C2:C3 takes away the right edge of B2:B3: one line.
    s.set_border("C2:C3", edge::left, no_line);
    // Clearing C2:C3's left edge also clears B2's right edge, the same line seen from the other
    // cell, while C3's top, shared with C2's bottom, stays thin.
    EXPECT_EQ(style_at(s, 2, 2).borders[side_index(edge::right)], no_line);
    EXPECT_EQ(style_at(s, 3, 3).borders[side_index(edge::left)], no_line);
    EXPECT_EQ(style_at(s, 3, 3).borders[side_index(edge::top)], thin);

    // At the sheet's border there is no neighbour, and no fault.
    s.set_borders("A1", thin);
    // A1's top and left have no neighbour cell to update, and drawing them must not record a
    // fault.
    EXPECT_TRUE(s.fault().isEmpty());
}

TEST(Worksheet, RefusesBadBlocksAndSizesAndKeepsTheFirstFault)
{
    worksheet s;
    s.set_value("A1", 1.0);
    s.set_value(cell_range(0, 1), 2.0);            // row 0: offsets gone wrong
    s.set_font_size("A1", -3);                      // kept out, not the first fault
    s.set_value("ZZZZ1", QStringLiteral("x"));
    // Only the first fault is kept, and its text names the refused range, row 0 of column 1; the
    // later calls leave it as it is, and the refused call changed nothing, so A1 still holds 1.0.
    EXPECT_EQ(s.fault(), QStringLiteral("单元格区域无效：R0C1:R0C1"));
    EXPECT_EQ(std::get<double>(s.find(1, 1)->value), 1.0);
    // The refused negative size is not stored, so A1 keeps the default size of 0.
    EXPECT_EQ(style_at(s, 1, 1).font_size, 0);

    worksheet sizes;
    // A NaN width is refused with a fault; a fresh sheet is used so this fault is the first one.
    sizes.set_column_width("A1", std::nan(""));
    EXPECT_FALSE(sizes.fault().isEmpty());
    worksheet numbers;
    // An infinite value is refused as well, and no cell is created for it.
    numbers.set_value("A1", HUGE_VAL);
    EXPECT_FALSE(numbers.fault().isEmpty());
    EXPECT_EQ(numbers.find(1, 1), nullptr);
}

TEST(Worksheet, CellsWithTheSameLookShareOneStyle)
{
    worksheet s;
    // Spans 40000 rows of 16 columns, so 640000 cells end up in three looks: rows 1 to 3 centred
    // only, B4:P40000 centred and shrunk, and A4:A40000 centred, shrunk and formatted; the checks
    // compare style indices, which match only when cells share one style.
    s.set_horizontal_alignment("A1:P40000", h_align::center);
    s.set_shrink_to_fit("A4:P40000", true);
    s.set_number_format("A4:A40000", QStringLiteral("yyyy-m-d"));
    EXPECT_EQ(s.find(1, 1)->style, s.find(3, 16)->style);
    EXPECT_EQ(s.find(4, 2)->style, s.find(40000, 16)->style);
    EXPECT_EQ(s.find(4, 1)->style, s.find(40000, 1)->style);
    EXPECT_NE(s.find(4, 1)->style, s.find(4, 2)->style);
}

// Cells that start alike and are then given different arguments of one verb each keep their
// own: what a verb made of a style is remembered per argument (every font, size, format, side
// and line), and a copy of the sheet goes on from the copied cells.
TEST(Worksheet, EachArgumentOfAVerbGivesItsOwnStyle)
{
    const border red{line_style::thin, qRgb(255, 0, 0)};
    const border blue{line_style::thin, qRgb(0, 0, 255)};
    const border none{line_style::none};
    const struct {
        const char* what;
        std::function<void(worksheet&, const cell_range&)> verb;
        std::function<bool(const cell_style&)> holds;
    } cases[] = {
        {"宋体", [](worksheet& s, const cell_range& c) { s.set_font_name(c, QStringLiteral("宋体")); },
         [](const cell_style& s) { return s.font_name == QStringLiteral("宋体"); }},
        {"黑体", [](worksheet& s, const cell_range& c) { s.set_font_name(c, QStringLiteral("黑体")); },
         [](const cell_style& s) { return s.font_name == QStringLiteral("黑体"); }},
        {"9 points", [](worksheet& s, const cell_range& c) { s.set_font_size(c, 9); },
         [](const cell_style& s) { return s.font_size == 9; }},
        {"9.1 points", [](worksheet& s, const cell_range& c) { s.set_font_size(c, 9.1); },
         [](const cell_style& s) { return s.font_size == 9.1; }},
        {"0.00", [](worksheet& s, const cell_range& c) { s.set_number_format(c, QStringLiteral("0.00")); },
         [](const cell_style& s) { return s.number_format == QStringLiteral("0.00"); }},
        {"0.0", [](worksheet& s, const cell_range& c) { s.set_number_format(c, QStringLiteral("0.0")); },
         [](const cell_style& s) { return s.number_format == QStringLiteral("0.0"); }},
        {"red left", [&](worksheet& s, const cell_range& c) { s.set_border(c, edge::left, red); },
         [&](const cell_style& s) { return s.borders[side_index(edge::left)] == red; }},
        {"red top", [&](worksheet& s, const cell_range& c) { s.set_border(c, edge::top, red); },
         [&](const cell_style& s) {
             // The red top case must not also carry the red left line that the case before it got
             // from the same starting style.
             return s.borders[side_index(edge::top)] == red && s.borders[side_index(edge::left)] == none;
         }},
        {"blue top", [&](worksheet& s, const cell_range& c) { s.set_border(c, edge::top, blue); },
         [&](const cell_style& s) { return s.borders[side_index(edge::top)] == blue; }},
        {"all blue", [&](worksheet& s, const cell_range& c) { s.set_borders(c, blue); },
         [&](const cell_style& s) { return s.borders == std::array<border, 4>{blue, blue, blue, blue}; }},
        {"bold", [](worksheet& s, const cell_range& c) { s.set_bold(c, true); },
         [](const cell_style& s) { return s.bold; }},
        {"centred", [](worksheet& s, const cell_range& c) { s.set_horizontal_alignment(c, h_align::center); },
         [](const cell_style& s) { return s.horizontal == h_align::center; }},
        {"right", [](worksheet& s, const cell_range& c) { s.set_horizontal_alignment(c, h_align::right); },
         [](const cell_style& s) { return s.horizontal == h_align::right; }},
        {"top", [](worksheet& s, const cell_range& c) { s.set_vertical_alignment(c, v_align::top); },
         [](const cell_style& s) { return s.vertical == v_align::top; }},
        {"wrapped", [](worksheet& s, const cell_range& c) { s.set_wrap_text(c, true); },
         [](const cell_style& s) { return s.wrap_text && !s.shrink_to_fit; }},
        {"shrunk", [](worksheet& s, const cell_range& c) { s.set_shrink_to_fit(c, true); },
         [](const cell_style& s) { return s.shrink_to_fit && !s.wrap_text; }},
    };
    // Every cell of a column (one every third row, apart from the borders each case draws)
    // starts from the same font; each row of cells is then given one case, twice over.
    worksheet s;
    const int count = int(std::size(cases));
    // Gives rows 1 to 6 * count (96 with the sixteen cases) of column 1 the same size-11 style, so
    // every case starts from one shared style.
    s.set_font_size({1, 1, 6 * count, 1}, 11);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < count; ++i)
            cases[i].verb(s, cell_range(3 * (count * round + i) + 2, 1));
    // The copy is checked alongside the original, so copying must carry both the cells and the
    // styles their indices refer to.
    const worksheet copy = s;
    for (const worksheet* sheet : std::initializer_list<const worksheet*>{&s, &copy})
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < count; ++i) {
                const cell* c = sheet->find(3 * (count * round + i) + 2, 1);
                // Ends the test before dereferencing a cell that was never stored.
                ASSERT_NE(c, nullptr);
                EXPECT_TRUE(cases[i].holds(sheet->style(c->style))) << cases[i].what << " " << round;
            }
}
