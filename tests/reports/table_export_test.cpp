// Tables written into a worksheet: the sheet as the spreadsheet layer holds it, and the saved
// file read back with openpyxl.
#include "report_samples.h"

#include "support/screen_test.h"
#include "support/xlsx_readback.h"

#include "platform/sheet/file_opener.h"
#include "platform/sheet/worksheet.h"
#include "reports/engine/qzv_page_set.h"
#include "reports/engine/views/report_export.h"

#include <QDir>
#include <QJsonArray>

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 3 x 6 title block as the ledgers make it: the title merged across row 0.
void build_title_block(qzv_table& t)
{
    // Three rows by six columns, with row 0 merged into one range. On export it reads back as the
    // single merge A1:F1.
    t.set_size(3, 6);
    t.merge_range(0, 0, 0, 5);
    t.set_cell_text(0, 0, QStringLiteral("物资入库台账"));
    // The size 180 is in tenths of a point: the saved file reads it back as 18.
    t.set_cell_font(0, 0, report_font::from_points(QStringLiteral("黑体"), 180));
    jgqzv_table_style title = t.get_cell_style(0, 0);
    // Hiding the title's frame is why A1 reads back with no top border, while cells left unstyled,
    // such as A2, keep thin borders.
    title.set_frame_visible(false);
    t.set_cell_style(0, 0, title);
    // Title rows 0 to 2 come out in the saved file as the print titles "$1:$3", counted from the
    // sheet's first row.
    t.set_title_rows(0, 2);
    // The widths 130 and 100 pixels read back as about 15.045 and 11.573 characters. The heights
    // 33 and 26 pixels read back as about 24.17 and 19.04 points.
    t.set_col_width(0, 130);
    t.set_col_width(1, 100);
    t.set_row_height(0, 33);
    t.set_row_height(1, 26);
    // There is one format per header cell of row 1. Left reads back as no horizontal alignment or
    // "general", centred as "center" and right as "right".
    const int formats[] = {cell_format::left, cell_format::centred, cell_format::right};
    for (int c = 0; c < 3; ++c) {
        t.set_cell_text(1, c, QStringLiteral("列%1").arg(c));
        jgqzv_table_style s = t.get_cell_style(1, c);
        s.format = formats[c];
        // Only column 1 turns shrinking off, so B2 reads back without shrink and A2 and C2 with
        // it.
        s.shrink_to_fit = c == 1 ? 0 : 1;
        t.set_cell_style(1, c, s);
    }
    // The ampersand must survive the file's markup unchanged, as the check on A3 shows.
    t.set_cell_text(2, 0, QStringLiteral("R&D 0012"));
}

TEST(TableExport, OffsetsAndRefusals)
{
    sheet::worksheet ws;
    qzv_table empty;
    int row = 4, col = 7;
    // An empty table writes nothing and returns 0. It leaves row and col as they were, so the
    // sheet has no cell at (1, 1).
    EXPECT_EQ(empty.export_to_excel(&ws, row, col), 0);
    EXPECT_EQ(row, 4) << "an empty table leaves the offsets";
    EXPECT_EQ(col, 7);
    EXPECT_EQ(ws.find(1, 1), nullptr);

    qzv_table t;
    build_title_block(t);
    row = 0;
    col = -3; // count as 1 and 1
    // Starting from row 1 and column 1, the 3 by 6 block fills rows 1 to 3 and columns 1 to 6. The
    // offsets then move past it plus one spare line: row 1 + 3 + 1 = 5, column 1 + 6 + 1 = 8.
    EXPECT_EQ(t.export_to_excel(&ws, row, col), 0);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 8);
    ASSERT_EQ(ws.merges().size(), 1u);
    // The merge of row 0 over columns 0 to 5 lands at A1:F1, so table positions are placed from
    // the 1-based start.
    EXPECT_EQ(ws.merges()[0], sheet::cell_range("A1:F1"));

    try {
        // A null worksheet is refused by throwing report_error, not by a return code.
        t.export_to_excel(nullptr, row, col);
        ADD_FAILURE() << "no throw";
    } catch (const report_error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("无效的指针."));
    }
}

// Print titles count from the sheet's first row whatever the offsets, as the spreadsheet's
// "$%d:$%d" of the title rows; the last table written sets them.
TEST(TableExport, PrintTitlesFromTheSheetsFirstRow)
{
    struct title_case {
        const char* why;
        int first, last;
        int row_offset;
        std::optional<std::pair<int, int>> expected;
    };
    const std::vector<title_case> cases = {
        {"rows 0 to 2 at the top", 0, 2, 1, std::pair{1, 3}},
        {"a table written lower down still names rows 1 to 3", 0, 2, 20, std::pair{1, 3}},
        {"title rows 1 to 2", 1, 2, 5, std::pair{2, 3}},
        {"a reversed pair names the same rows", 2, 0, 1, std::pair{1, 3}},
        {"no title rows, no print titles", -1, -1, 1, std::nullopt},
        {"a first row only is none", 0, -1, 1, std::nullopt},
    };
    // Each case uses a fresh worksheet and table, so print titles from one case cannot carry into
    // the next.
    for (const auto& c : cases) {
        sheet::worksheet ws;
        qzv_table t;
        build_title_block(t);
        // This overrides the 0 to 2 set by build_title_block. The reversed pair (2, 0) must name
        // rows 1 to 3 as if given in order.
        t.set_title_rows(c.first, c.last);
        int row = c.row_offset, col = 1;
        ASSERT_EQ(t.export_to_excel(&ws, row, col), 0) << c.why;
        EXPECT_EQ(ws.print_title_rows(), c.expected) << c.why;
    }

    // Two tables one below the other: the second one's titles replace the first one's.
    sheet::worksheet ws;
    qzv_table first, second;
    build_title_block(first);
    build_title_block(second);
    second.set_title_rows(1, 1);
    int row = 1, col = 1;
    ASSERT_EQ(first.export_to_excel(&ws, row, col), 0);
    // Column goes back to 1 because the first export moved it to 8. Row stays at 5, so the second
    // table lands below the first. Its table row 1 still gives sheet row 2 in the print titles,
    // not a row near 5.
    col = 1;
    ASSERT_EQ(second.export_to_excel(&ws, row, col), 0);
    EXPECT_EQ(ws.print_title_rows(), (std::pair{2, 2}));
}

class TableExportFile : public screen_test {
protected:
    void SetUp() override
    {
        // Screens are set up on the fixture's connection first. ASSERT_NO_FATAL_FAILURE stops
        // SetUp if that setup fails an assertion.
        ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
        // The opener only records each path and reports success. An export here therefore starts
        // no other program, and its path can be read back from opened.
        sheet::set_file_opener([this](const QString& file) {
            opened << file;
            return true;
        });
    }
    void TearDown() override
    {
        // Setting an empty opener removes the one installed in SetUp before the screens are torn
        // down, so no later test calls a lambda that holds this fixture.
        sheet::set_file_opener({});
        tear_down_screens();
    }
    // Exports go to an "exports" folder below the base fixture's dir. The failure test lists this
    // folder for leftover workbooks.
    QString folder() const { return dir.file(QStringLiteral("exports")); }

    ado::connection conn;
    QStringList opened;
};

TEST_F(TableExportFile, PropertiesReadBack)
{
    qzv_table t;
    build_title_block(t);
    // Passes a null third argument and the folder as the fourth. A true result plus one opened
    // path ending in the name and ".xlsx" shows one workbook was saved.
    ASSERT_TRUE(report::export_tables({&t}, QStringLiteral("入库台账"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("入库台账.xlsx")));
    const QJsonObject x = read_xlsx(opened[0]);
    const QJsonObject cells = x[QStringLiteral("cells")].toObject();

    EXPECT_EQ(x[QStringLiteral("merges")].toArray(), QJsonArray{QStringLiteral("A1:F1")});
    const QJsonObject a1 = cells[QStringLiteral("A1")].toObject();
    EXPECT_EQ(a1[QStringLiteral("value")].toString(), QStringLiteral("物资入库台账"));
    EXPECT_EQ(a1[QStringLiteral("font")].toObject()[QStringLiteral("name")].toString(), QStringLiteral("黑体"));
    EXPECT_EQ(a1[QStringLiteral("font")].toObject()[QStringLiteral("size")].toDouble(), 18);
    EXPECT_TRUE(a1[QStringLiteral("borders")].toObject()[QStringLiteral("top")].isNull()) << "invisible borders";

    const QJsonObject a2 = cells[QStringLiteral("A2")].toObject();
    // A2 was given no font, so these are the values the export writes for a cell without one.
    EXPECT_EQ(a2[QStringLiteral("font")].toObject()[QStringLiteral("name")].toString(), QStringLiteral("宋体"));
    EXPECT_EQ(a2[QStringLiteral("font")].toObject()[QStringLiteral("size")].toDouble(), 12);
    // A left-aligned cell may read back with no alignment or as "general"; both are accepted.
    EXPECT_TRUE(a2[QStringLiteral("h")].isNull() || a2[QStringLiteral("h")].toString() == QStringLiteral("general"));
    EXPECT_TRUE(a2[QStringLiteral("shrink")].toBool());
    EXPECT_EQ(a2[QStringLiteral("borders")].toObject()[QStringLiteral("left")].toObject()[QStringLiteral("style")].toString(),
              QStringLiteral("thin"));
    const QJsonObject b2 = cells[QStringLiteral("B2")].toObject();
    EXPECT_EQ(b2[QStringLiteral("h")].toString(), QStringLiteral("center"));
    EXPECT_FALSE(b2[QStringLiteral("shrink")].toBool());
    EXPECT_EQ(cells[QStringLiteral("C2")].toObject()[QStringLiteral("h")].toString(), QStringLiteral("right"));
    EXPECT_EQ(cells[QStringLiteral("A3")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("R&D 0012"));

    const QJsonObject columns = x[QStringLiteral("columns")].toObject();
    // Widths are checked to within a seventh of a character, and heights to within a hundredth of
    // a point.
    EXPECT_NEAR(width_in_characters(columns[QStringLiteral("A")].toDouble()), 15.045, 1.0 / 7);
    EXPECT_NEAR(width_in_characters(columns[QStringLiteral("B")].toDouble()), 11.573, 1.0 / 7);
    const QJsonObject rows = x[QStringLiteral("rows")].toObject();
    EXPECT_NEAR(rows[QStringLiteral("1")].toDouble(), 24.17, 0.01);
    EXPECT_NEAR(rows[QStringLiteral("2")].toDouble(), 19.04, 0.01);
    EXPECT_EQ(x[QStringLiteral("print_titles")].toString(), QStringLiteral("$1:$3"));
    // A successful export leaves no message behind.
    EXPECT_TRUE(take_messages().isEmpty());
}

// Every table goes below the one before; a table of other columns gets its own columns to the
// right, so every table keeps its widths and heights.
TEST_F(TableExportFile, TablesOfOneLayoutStackAndOthersGetTheirOwnSheet)
{
    qzv_page_set set;
    // There are three documents: the first and third are the same title block, and the second is a
    // 2 by 2 table with other widths.
    build_title_block(set.add_document());
    qzv_table& other = set.add_document();
    other.set_size(2, 2);
    other.set_cell_text(0, 0, QStringLiteral("第二张"));
    other.set_row_height(0, 40);
    other.set_col_width(0, 30);
    build_title_block(set.add_document());
    ASSERT_TRUE(report::export_report(set, QStringLiteral("月入库单"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject x = read_xlsx(opened[0]);
    // The two title blocks share the first sheet; the 2 by 2 table goes to a second sheet.
    EXPECT_EQ(x[QStringLiteral("sheets")].toArray().size(), 2);
    const QJsonObject cells = x[QStringLiteral("cells")].toObject();
    // The first table fills A1:F3; the third, of its layout, one empty row below it.
    EXPECT_EQ(cells[QStringLiteral("A5")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("物资入库台账"));
    // H5 stays empty, so the third table is stacked below the first, not beside it.
    EXPECT_TRUE(cells[QStringLiteral("H5")].toObject()[QStringLiteral("value")].isNull());
    const QJsonObject columns = x[QStringLiteral("columns")].toObject();
    // These factors are the ones behind the numbers in PropertiesReadBack. 130 pixels times
    // 0.1157… gives 15.045 characters, and 33 pixels times 0.7324… gives 24.17 points.
    EXPECT_NEAR(width_in_characters(columns[QStringLiteral("A")].toDouble()), 130 * 0.11573061557752311, 1.0 / 7)
        << "the first table keeps its widths";
    const QJsonObject rows = x[QStringLiteral("rows")].toObject();
    // Row 5, where the third table starts, gets the same 33-pixel height as row 1, so the stacked
    // table keeps its own heights.
    EXPECT_NEAR(rows[QStringLiteral("5")].toDouble(), 33 * 0.7324195833333333, 0.01);
    EXPECT_NEAR(rows[QStringLiteral("1")].toDouble(), 33 * 0.7324195833333333, 0.01);
    EXPECT_EQ(x[QStringLiteral("print_titles")].toString(), QStringLiteral("$1:$3")) << "headed alike";

    // The other layout from A1 of the next sheet, with its own widths and heights.
    const QJsonObject y = read_xlsx(opened[0], 1);
    EXPECT_EQ(y[QStringLiteral("cells")][QStringLiteral("A1")][QStringLiteral("value")].toString(),
              QStringLiteral("第二张"));
    EXPECT_NEAR(width_in_characters(y[QStringLiteral("columns")][QStringLiteral("A")].toDouble()),
                30 * 0.11573061557752311, 1.0 / 7);
    EXPECT_NEAR(y[QStringLiteral("rows")][QStringLiteral("1")].toDouble(), 40 * 0.7324195833333333, 0.01);
    // The 2 by 2 table has no title rows, so its sheet has no print titles.
    EXPECT_TRUE(y[QStringLiteral("print_titles")].isNull());
}

TEST_F(TableExportFile, PrintTitlesStayWhereEveryTableIsHeadedAlike)
{
    qzv_page_set set;
    build_title_block(set.add_document());
    build_title_block(set.add_document());
    ASSERT_TRUE(report::export_report(set, QStringLiteral("物资盘点"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 1);
    // The workbook is named after the report and saved inside the export folder.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/物资盘点.xlsx")));
    EXPECT_EQ(read_xlsx(opened[0])[QStringLiteral("print_titles")].toString(), QStringLiteral("$1:$3"));

    qzv_page_set differing;
    build_title_block(differing.add_document());
    qzv_table& second = differing.add_document();
    build_title_block(second);
    second.set_cell_text(0, 0, QStringLiteral("另一张"));
    // Exported again under the same name into the same folder, the workbook gets " (2)" before the
    // extension instead of replacing the first file.
    ASSERT_TRUE(report::export_report(differing, QStringLiteral("物资盘点"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/物资盘点 (2).xlsx")));
    // With row 0's text different, only rows 1 and 2 of the two tables are alike, so just those
    // repeat, as "$2:$3".
    EXPECT_EQ(read_xlsx(opened[1])[QStringLiteral("print_titles")].toString(), QStringLiteral("$2:$3"))
        << "the column headings under titles of their own";

    // Only the last run of rows that head both repeats; none when the other has no title rows.
    const struct {
        int changed_row; // -1: the other table has no title rows
        const char* titles;
    } cases[] = {{1, "$3:$3"}, {2, "$1:$2"}, {-1, nullptr}};
    // Worked cases: a change in row 1 leaves rows 0 and 2 alike, and only the last run, row 2,
    // repeats as "$3:$3". A change in row 2 leaves the run 0 to 1, which gives "$1:$2".
    for (const auto& c : cases) {
        qzv_page_set pages;
        build_title_block(pages.add_document());
        qzv_table& other = pages.add_document();
        build_title_block(other);
        if (c.changed_row < 0)
            other.set_title_rows(-1, -1);
        else
            other.set_cell_text(c.changed_row, 0, QStringLiteral("另一列"));
        ASSERT_TRUE(report::export_report(pages, QStringLiteral("物资盘点"), nullptr, folder()));
        // opened.back() is the newest workbook, because each export appends its path and repeated
        // names get a numbered suffix.
        const QJsonValue titles = read_xlsx(opened.back())[QStringLiteral("print_titles")];
        if (c.titles)
            EXPECT_EQ(titles.toString(), QString::fromLatin1(c.titles)) << c.changed_row;
        else
            EXPECT_TRUE(titles.isNull()) << c.changed_row;
    }
}

TEST_F(TableExportFile, FiguresAreNumbersDaysAreDatesAndBrokenHeadingsWrap)
{
    qzv_table t;
    t.set_size(3, 4);
    // A heading broken by "\r\n" must read back with wrap on and shrink off. The one-line heading
    // in B1 keeps shrink.
    t.set_cell_text(0, 0, QStringLiteral("购买\r\n日期"));
    t.set_cell_text(0, 1, QStringLiteral("数量"));
    const cell_kind kinds[] = {cell_kind::date, cell_kind::number, cell_kind::number, cell_kind::text};
    const QString texts[2][4] = {{QStringLiteral("2024-09-30"), QStringLiteral("5"), QStringLiteral("1118.50"),
                                  QStringLiteral("0012")},
                                 {QStringLiteral("合计"), QString(), QStringLiteral("-3.05"), QString()}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            t.set_cell_text(r + 1, c, texts[r][c]);
        // Only rows 1 and 2 get kinds; row 0 keeps the headings as they were set.
        t.set_row_kinds(r + 1, kinds);
    }
    ASSERT_TRUE(report::export_tables({&t}, QStringLiteral("入库台账"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject cells = read_xlsx(opened[0])[QStringLiteral("cells")].toObject();
    const auto at = [&](const char* a1) { return cells[QString::fromLatin1(a1)].toObject(); };
    // A text of the date kind becomes a datetime value at midnight, formatted yyyy-mm-dd.
    EXPECT_EQ(at("A2")[QStringLiteral("value")].toObject()[QStringLiteral("date")].toString(),
              QStringLiteral("2024-09-30T00:00:00"));
    EXPECT_EQ(at("A2")[QStringLiteral("format")].toString(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(at("B2")[QStringLiteral("value")].toDouble(-1), 5.0);
    EXPECT_EQ(at("B2")[QStringLiteral("format")].toString(), QStringLiteral("0"));
    EXPECT_EQ(at("C2")[QStringLiteral("value")].toDouble(-1), 1118.5);
    EXPECT_EQ(at("C2")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(at("C3")[QStringLiteral("value")].toDouble(), -3.05);
    // Column D has the text kind, so the leading zeros of "0012" stay.
    EXPECT_EQ(at("D2")[QStringLiteral("value")].toString(), QStringLiteral("0012")) << "a code stays text";
    // A3 is in the date column, but its text is not a date, so it is written as text.
    EXPECT_EQ(at("A3")[QStringLiteral("value")].toString(), QStringLiteral("合计"));
    EXPECT_TRUE(at("A1")[QStringLiteral("wrap")].toBool()) << "a heading of two lines";
    EXPECT_FALSE(at("A1")[QStringLiteral("shrink")].toBool());
    EXPECT_FALSE(at("B1")[QStringLiteral("wrap")].toBool());
    EXPECT_TRUE(at("B1")[QStringLiteral("shrink")].toBool());
}

// A report of one table goes to the file page by page as it is written: the same workbook as
// the table written whole, with blocks merged across the pages and rows of their own heights.
TEST_F(TableExportFile, AOneTableReportWrittenByPagesIsTheTableWrittenWhole)
{
    qzv_table t;
    // build_sample_ledger and rows_for_pages come from report_samples.h. Under the ledger page
    // setup, these rows must fill exactly 3 pages.
    build_sample_ledger(t, rows_for_pages(3));
    t.set_page_setup(report::ledger_page_setup());
    ASSERT_EQ(t.page_count(), 3);
    // These are two long vertical merges. The by-pages export must write them as the export of the
    // whole table does.
    t.merge_range(30, 0, 45, 0);
    t.merge_range(70, 1, rows_for_pages(3) + 1, 2);
    // Table rows 40 and 41 are sheet rows 41 and 42. Sheet row 41 is checked alone before the
    // whole workbook is compared.
    t.set_row_height(40, 50);
    t.set_row_height(41, 12);
    // export_report with this one table writes it page by page; export_tables writes the same
    // table whole. Both run under one name, so opened holds two paths.
    ASSERT_TRUE(report::export_report(t, QStringLiteral("出库台账"), nullptr, folder()));
    ASSERT_TRUE(report::export_tables({&t}, QStringLiteral("出库台账"), nullptr, folder()));
    ASSERT_EQ(opened.size(), 2);
    const QJsonObject by_pages = read_xlsx(opened[0]);
    const QJsonObject whole = read_xlsx(opened[1]);
    EXPECT_EQ(by_pages[QStringLiteral("merges")].toArray().size(), 3);
    EXPECT_EQ(by_pages[QStringLiteral("rows")].toObject()[QStringLiteral("41")].toDouble(),
              whole[QStringLiteral("rows")].toObject()[QStringLiteral("41")].toDouble());
    // The whole JSON must match, including cells, merges, widths and heights.
    EXPECT_EQ(by_pages, whole);
}

TEST_F(TableExportFile, AFailedExportSaysSoOnceAndOpensNothing)
{
    qzv_table t;
    build_title_block(t);
    // Column 2's width of -5 makes the export fail, even though a second, sound table follows.
    t.set_col_width(2, -5); // a width the sheet refuses
    qzv_table second;
    build_title_block(second);
    // There are two tables but one message, so the failure is reported once for the whole export.
    // Nothing is opened, and no workbook is left in the folder.
    EXPECT_FALSE(report::export_tables({&t, &second}, QStringLiteral("坏表"), nullptr, folder()));
    EXPECT_TRUE(opened.isEmpty());
    const QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("导出失败"))) << messages[0].toStdString();
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.xlsx")}).isEmpty());
}

} // namespace
