/*
 * Checks cell_range in both directions: parse() turns A1 addresses into row/column blocks, and
 * column_letters() and a1() turn blocks back into text; intersects() is checked on one overlapping
 * and one disjoint pair. The parse test is table-driven, with a default-constructed cell_range
 * standing for a text that must be refused.
 */
#include "platform/sheet/cell_range.h"

#include <gtest/gtest.h>

using sheet::cell_range;

TEST(CellRange, ParsesA1AddressesAndRefusesOthers)
{
    struct row {
        const char* text;
        // Blocks are written as first row, first column, last row, last column; a single cell as
        // row, column.
        cell_range expected; // invalid = refused
    };
    const row rows[] = {
        {"A1", {1, 1}},
        {"b2", {2, 2}},
        {"A1:P1", {1, 1, 1, 16}},
        {"$A$1:$P$3", {1, 1, 3, 16}},
        {"P3:A1", {1, 1, 3, 16}}, // corners in any order span the same block
        {" K2:M2 ", {2, 11, 2, 13}},
        {"XFD1048576", {1048576, 16384}},
        {"", {}},
        {"A", {}},
        {"1A", {}},
        {"A0", {}},
        {"A1:", {}},
        {"A1:B", {}},
        {"XFE1", {}},      // one column past the sheet
        {"A1048577", {}},  // one row past the sheet
        {"A1:B2:C3", {}},
        {"A-1", {}},
        {"AAAAA1", {}},
        {"A99999999999", {}},
    };
    // Validity is compared for every text, but equality only for accepted ones, since a refused
    // text has no block to compare.
    for (const auto& r : rows) {
        const cell_range parsed = cell_range::parse(QString::fromUtf8(r.text));
        EXPECT_EQ(parsed.is_valid(), r.expected.is_valid()) << r.text;
        if (r.expected.is_valid()) {
            EXPECT_EQ(parsed, r.expected) << r.text;
        }
    }
}

TEST(CellRange, NamesColumnsAndBlocksInA1Form)
{
    // Pairs sit on the places where the letters roll over: 26 is Z and 27 is AA, 52 is AZ and 53
    // is BA, 702 (26 + 26 x 26) is ZZ and 703 is AAA, and 16384 is XFD, the last column.
    const std::pair<int, const char*> columns[] = {{1, "A"},    {16, "P"},   {26, "Z"},
                                                   {27, "AA"},  {52, "AZ"},  {53, "BA"},
                                                   {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : columns) {
        EXPECT_EQ(sheet::column_letters(column), QString::fromLatin1(letters));
        // Each column is also parsed back in row 7, so naming and parsing agree.
        EXPECT_EQ(cell_range::parse(QString::fromLatin1(letters) + u'7'), cell_range(7, column));
    }
    // Corners given last-first are printed first-corner-first.
    EXPECT_EQ(cell_range(3, 16, 2, 1).a1(), QStringLiteral("A2:P3"));
    EXPECT_EQ(cell_range(2, 2).a1(), QStringLiteral("B2"));
    // An invalid block still names its corners, for the message.
    EXPECT_EQ(cell_range(0, 1, 3, 16).a1(), QStringLiteral("R0C1:R3C16"));
    // The blocks share cell B2; the second pair leaves a gap, because the other block starts at
    // row 3.
    EXPECT_TRUE(cell_range(1, 1, 2, 2).intersects(cell_range(2, 2, 5, 5)));
    EXPECT_FALSE(cell_range(1, 1, 2, 2).intersects(cell_range(3, 1, 5, 5)));
}
