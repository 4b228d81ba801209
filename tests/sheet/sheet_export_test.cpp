/*
 * Runs the xlsx exporter end to end: worksheets are built through worksheet calls, written by
 * export_sheet in one go or by sheet_file in parts, and read back into JSON by read_xlsx so cells,
 * merges, columns, rows and page setup can be compared. The fixture swaps the file opener for a
 * recorder, so the tests see which saved file would be opened and can make opening fail. The
 * remaining tests follow the failure paths: folders that cannot be made or written, texts too long
 * for the format, a full disk, file-size limits hit in a forked child, part files left by killed
 * exports, and check_xlsx run on damaged workbooks and on zips built by hand.
 */
#include "platform/sheet/file_opener.h"
#include "platform/sheet/sheet_export.h"
#include "platform/sheet/worksheet.h"
#include "platform/sheet/xlsx_check.h"
#include "platform/sheet/xlsx_file.h"

#include "support/open_files.h"
#include "support/temp_dir.h"
#include "support/xlsx_readback.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sheet;

namespace {

// Records what would have been opened; answers as told.
class opener_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder reads open_succeeds each time it is called, so a test can set it to false
        // before exporting.
        set_file_opener([this](const QString& file) {
            opened.append(file);
            return open_succeeds;
        });
    }
    // The recorder captures this, so an empty function takes its place before the fixture goes
    // away.
    void TearDown() override { set_file_opener({}); }

    QStringList files_in(const QString& folder) const
    {
        // Hidden files are listed too, so a dot-named part file left behind counts as a leftover;
        // sorting by name keeps comparisons stable.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QStringList opened;
    bool open_succeeds = true;
    // Each test gets its own fresh folder to export into.
    temp_dir dir;
};

using SheetExport = opener_fixture;

// A register laid out the way the movement exports lay theirs out.
worksheet register_sheet()
{
    const char* headings[] = {"进货日期", "名称", "数量", "单价", "总金额"};
    const double widths[] = {8, 10, 5, 8.25, 5};
    worksheet s;
    s.freeze_panes("B2");
    for (int c = 1; c <= 5; ++c) {
        // Each heading is merged over rows 2 and 3 of its own column.
        const cell_range block(2, c, 3, c);
        s.merge(block);
        s.set_column_width(block, widths[c - 1]);
        s.set_horizontal_alignment(block, h_align::center);
        s.set_vertical_alignment(block, v_align::center);
        s.set_wrap_text(block, true);
        s.set_value(block, QString::fromUtf8(headings[c - 1]));
    }
    s.set_font_name("A2:E3", QStringLiteral("宋体"));
    s.set_bold("A2:E3", true);
    s.set_font_size("A2:E3", 11);
    s.merge("A1:E1");
    s.set_horizontal_alignment("A1:E1", h_align::center);
    s.set_vertical_alignment("A1:E1", v_align::center);
    s.set_value("A1:E1", QStringLiteral("某单位登记册(食堂)"));
    s.set_font_name("A1:E1", QStringLiteral("宋体"));
    s.set_bold("A1:E1", true);
    s.set_font_size("A1:E1", 24);
    s.set_shrink_to_fit("A1:E1", true);

    struct record {
        double date; // 0: a null date
        const char* name;
        double quantity, price;
    };
    // A date of 0 marks a record whose date cell stays empty but still gets the date format and
    // the frame.
    const record records[] = {{46004.0, "大米", 12.5, 3.1}, {0, "食用油", 2, 65}};
    // row is raised before each record, so the two records land on rows 4 and 5, and row ends at
    // 5, the frame's last row.
    int row = 3;
    for (const record& r : records) {
        ++row;
        for (int c = 1; c <= 5; ++c) {
            s.set_horizontal_alignment({row, c}, h_align::center);
            s.set_vertical_alignment({row, c}, v_align::center);
            s.set_shrink_to_fit({row, c}, true);
        }
        s.set_number_format({row, 1}, QStringLiteral("yyyy-m-d"));
        if (r.date != 0)
            s.set_value({row, 1}, r.date);
        s.set_value({row, 2}, QString::fromUtf8(r.name));
        s.set_value({row, 3}, r.quantity);
        s.set_value({row, 4}, r.price);
        s.set_value({row, 5}, r.quantity * r.price);
    }
    s.set_print_title_rows(1, 3);
    s.set_paper_size(paper_a4);
    s.set_orientation(orientation::landscape);
    const double margin = centimeters_to_points(1.5);
    s.set_margins({margin, margin, margin, margin});
    // The frame spans rows 2 to 5 and columns 1 to 5; the title row sits outside it.
    s.set_borders({2, 1, row, 5}, {line_style::thin, colour_from_bgr(0)});
    s.set_row_height("A1", 33);
    return s;
}

// Yields an empty object when the book has no entry for that cell.
QJsonObject cell_of(const QJsonObject& book, const char* a1)
{
    return book[QStringLiteral("cells")].toObject()[QString::fromLatin1(a1)].toObject();
}

} // namespace

TEST_F(SheetExport, WritesARegisterThatReadsBackCellForCell)
{
    const export_result r = export_sheet(register_sheet(), QStringLiteral("登记册"), dir.path());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.file, dir.file(QStringLiteral("登记册.xlsx")));
    EXPECT_EQ(opened, QStringList{r.file});
    // Because files_in includes hidden files, this also shows that no temporary part file is left.
    EXPECT_EQ(files_in(dir.path()), QStringList{QStringLiteral("登记册.xlsx")}); // no leftovers

    const QJsonObject book = read_xlsx(r.file);
    EXPECT_EQ(book[QStringLiteral("merges")].toArray(),
              QJsonArray({"A1:E1", "A2:A3", "B2:B3", "C2:C3", "D2:D3", "E2:E3"}));

    const QJsonObject title = cell_of(book, "A1");
    EXPECT_EQ(title[QStringLiteral("value")].toString(), QStringLiteral("某单位登记册(食堂)"));
    EXPECT_EQ(title[QStringLiteral("font")].toObject(),
              QJsonObject({{"name", "宋体"}, {"size", 24}, {"bold", true}}));
    EXPECT_EQ(title[QStringLiteral("h")].toString(), QStringLiteral("center"));
    EXPECT_EQ(title[QStringLiteral("v")].toString(), QStringLiteral("center"));
    EXPECT_TRUE(title[QStringLiteral("shrink")].toBool());
    EXPECT_FALSE(title[QStringLiteral("wrap")].toBool());
    // The title row has no border of its own; its bottom edge is the header's top edge.
    const QJsonObject title_borders = title[QStringLiteral("borders")].toObject();
    EXPECT_TRUE(title_borders[QStringLiteral("left")].isNull());
    // The frame starting at row 2 puts a thin black edge on A1's bottom side.
    EXPECT_EQ(title_borders[QStringLiteral("bottom")].toObject(),
              QJsonObject({{"style", "thin"}, {"color", "FF000000"}}));

    const QJsonObject heading = cell_of(book, "D2");
    EXPECT_EQ(heading[QStringLiteral("value")].toString(), QStringLiteral("单价"));
    EXPECT_EQ(heading[QStringLiteral("font")].toObject(),
              QJsonObject({{"name", "宋体"}, {"size", 11}, {"bold", true}}));
    EXPECT_TRUE(heading[QStringLiteral("wrap")].toBool());
    // The hidden half of a merged heading keeps its outer borders and shows nothing.
    const QJsonObject lower = cell_of(book, "D3");
    EXPECT_TRUE(lower[QStringLiteral("value")].isNull());
    for (const char* side : {"left", "bottom", "right"})
        EXPECT_EQ(lower[QStringLiteral("borders")]
                      .toObject()[QString::fromLatin1(side)]
                      .toObject()[QStringLiteral("style")]
                      .toString(),
                  QStringLiteral("thin"))
            << side;

    const QJsonObject date = cell_of(book, "A4");
    // read_xlsx reports a number under a date format as an object holding a date string.
    EXPECT_EQ(date[QStringLiteral("value")].toObject()[QStringLiteral("date")].toString(),
              QStringLiteral("2025-12-13T00:00:00"));
    EXPECT_EQ(date[QStringLiteral("format")].toString(), QStringLiteral("yyyy-m-d"));
    // A null date: no value, but the format and the frame.
    const QJsonObject null_date = cell_of(book, "A5");
    EXPECT_TRUE(null_date[QStringLiteral("value")].isNull());
    EXPECT_EQ(null_date[QStringLiteral("format")].toString(), QStringLiteral("yyyy-m-d"));
    EXPECT_EQ(null_date[QStringLiteral("borders")]
                  .toObject()[QStringLiteral("bottom")]
                  .toObject()[QStringLiteral("style")]
                  .toString(),
              QStringLiteral("thin"));
    // Numbers stay numbers in the general format, unrounded.
    const QJsonObject amount = cell_of(book, "E4");
    // Exact equality works because the test computes the same double product the sheet was given,
    // so the value must come back unrounded.
    EXPECT_EQ(amount[QStringLiteral("value")].toDouble(), 12.5 * 3.1);
    EXPECT_EQ(amount[QStringLiteral("format")].toString(), QStringLiteral("General"));
    EXPECT_EQ(cell_of(book, "B5")[QStringLiteral("value")].toString(), QStringLiteral("食用油"));
    // Outside the frame: only the facing edge of the row below.
    EXPECT_TRUE(cell_of(book, "F4")[QStringLiteral("borders")]
                    .toObject()[QStringLiteral("right")]
                    .isNull());

    const QJsonObject columns = book[QStringLiteral("columns")].toObject();
    const std::pair<const char*, double> widths[] = {
        {"A", 8}, {"B", 10}, {"C", 5}, {"D", 8.25}, {"E", 5}};
    // Widths are compared to within a seventh of a character after width_in_characters converts
    // the stored width.
    for (const auto& [letter, width] : widths)
        EXPECT_NEAR(width_in_characters(columns[QString::fromLatin1(letter)].toDouble()), width,
                    1.0 / 7)
            << letter;
    EXPECT_EQ(book[QStringLiteral("rows")].toObject()[QStringLiteral("1")].toDouble(), 33);

    EXPECT_EQ(book[QStringLiteral("freeze")].toString(), QStringLiteral("B2"));
    // Any $ markers are removed, so absolute and relative forms of rows 1 to 3 both pass.
    EXPECT_EQ(book[QStringLiteral("print_titles")].toString().remove(u'$'), QStringLiteral("1:3"));
    // paper_a4 reads back as paper code 9.
    EXPECT_EQ(book[QStringLiteral("paper")].toVariant().toInt(), 9);
    EXPECT_EQ(book[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    const QJsonObject margins = book[QStringLiteral("margins")].toObject();
    for (const char* side : {"left", "right", "top", "bottom"})
        EXPECT_NEAR(margins[QString::fromLatin1(side)].toDouble(), 1.5 / 2.54, 1e-9) << side;
}

// A sheet sent to its file in parts (a part ending inside the merged headings, and one row
// alone) reads back cell for cell as the same sheet saved at once, and the parts written
// are dropped from the sheet.
TEST_F(SheetExport, ASheetWrittenInPartsReadsBackAsTheSheetSavedAtOnce)
{
    const export_result whole = export_sheet(register_sheet(), QStringLiteral("whole"), dir.path());
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();

    worksheet s = register_sheet();
    sheet_file file(QStringLiteral("parts"), dir.path());
    // Writing through row 2 drops rows 1 and 2 from s but keeps row 3, the lower half of the
    // merged headings.
    ASSERT_TRUE(file.write_rows(s, 2));
    EXPECT_EQ(s.find(2, 1), nullptr);
    EXPECT_NE(s.find(3, 1), nullptr);
    // Through row 4 this time; finish then writes row 5 and whatever else s still holds.
    ASSERT_TRUE(file.write_rows(s, 4));
    EXPECT_EQ(s.find(4, 2), nullptr);
    const export_result parts = file.finish(s);
    ASSERT_TRUE(parts.ok()) << parts.error.toStdString();

    EXPECT_EQ(read_xlsx(parts.file), read_xlsx(whole.file));
    // One opening for the whole file and one for the file written in parts.
    EXPECT_EQ(opened.size(), 2);
}

// An export given up before its end leaves nothing in the folder and opens nothing.
TEST_F(SheetExport, AnUnfinishedFileIsRemoved)
{
    {
        worksheet s = register_sheet();
        // The sheet_file is destroyed without finish, which must remove the partial file.
        sheet_file file(QStringLiteral("given up"), dir.path());
        ASSERT_TRUE(file.write_rows(s, 3));
    }
    EXPECT_TRUE(files_in(dir.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A file closed on a thread of its own while the caller is asked whether to go on: saved and
// opened as any other, or, stopped, removed with nothing opened.
TEST_F(SheetExport, AFileClosedAsideIsSavedOrGivenUpAsTheCallerSays)
{
    // Both runs use the same title; the stopped run's file is removed, so only the saved one
    // remains.
    for (const bool go_on : {true, false}) {
        worksheet s = register_sheet();
        sheet_file file(QStringLiteral("aside"), dir.path());
        ASSERT_TRUE(file.write_rows(s, 3));
        int asked = 0;
        const export_result r = file.finish(s, [&] {
            ++asked;
            return go_on;
        });
        // The callback is called at least once while the file closes on its own thread, and its
        // answer decides the ending.
        EXPECT_GE(asked, 1) << go_on;
        EXPECT_EQ(r.stopped, !go_on);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        // A stopped export still reports ok, with no error, but names no file.
        EXPECT_EQ(r.file.isEmpty(), !go_on);
    }
    EXPECT_EQ(files_in(dir.path()), QStringList{QStringLiteral("aside.xlsx")});
    ASSERT_EQ(opened.size(), 1);
    // The saved file matches a fresh whole-sheet export; that export runs only after the folder
    // and opener checks above.
    EXPECT_EQ(read_xlsx(opened[0]), read_xlsx(export_sheet(register_sheet(), QStringLiteral("whole"), dir.path()).file));
}

TEST_F(SheetExport, LaterCallsOverrideEarlierOnesInTheFile)
{
    worksheet s;
    // The text is set over A1:C1, then B1 gets a number that replaces its text but keeps the
    // 12-point size.
    s.set_value("A1:C1", QStringLiteral("first"));
    s.set_value("B1", 7.0);
    s.set_font_size("A1:C1", 12);
    s.set_font_size("C1", 18);
    s.merge("A2:B2");
    // The new merge overlaps A2:B2 and replaces it, so only A2:A3 is left.
    s.merge("A2:A3"); // replaces A2:B2
    s.set_column_width("A1", 20);
    s.set_column_width("A1", 4);
    s.set_horizontal_alignment("A1:C1", h_align::right);
    // Setting general on A1 makes read_xlsx report no horizontal alignment for it, while B1 and C1
    // stay right-aligned.
    s.set_horizontal_alignment("A1", h_align::general);
    s.set_borders("A1:C1", {line_style::thin, qRgb(0xff, 0, 0)});
    // An empty border clears the bottom edge and leaves the thin red top edge.
    s.set_border("A1:C1", edge::bottom, {});
    s.set_paper_size(paper_a4);
    s.set_paper_size(8);
    s.set_orientation(orientation::landscape);
    s.set_orientation(orientation::portrait);

    const export_result r = export_sheet(s, QStringLiteral("override"), dir.path());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QJsonObject book = read_xlsx(r.file);
    EXPECT_EQ(cell_of(book, "A1")[QStringLiteral("value")].toString(), QStringLiteral("first"));
    EXPECT_EQ(cell_of(book, "B1")[QStringLiteral("value")].toDouble(), 7.0);
    EXPECT_EQ(
        cell_of(book, "B1")[QStringLiteral("font")].toObject()[QStringLiteral("size")].toDouble(),
        12);
    EXPECT_EQ(
        cell_of(book, "C1")[QStringLiteral("font")].toObject()[QStringLiteral("size")].toDouble(),
        18);
    EXPECT_TRUE(cell_of(book, "A1")[QStringLiteral("h")].isNull());
    EXPECT_EQ(cell_of(book, "C1")[QStringLiteral("h")].toString(), QStringLiteral("right"));
    const QJsonObject borders = cell_of(book, "B1")[QStringLiteral("borders")].toObject();
    EXPECT_EQ(borders[QStringLiteral("top")].toObject(),
              QJsonObject({{"style", "thin"}, {"color", "FFFF0000"}}));
    EXPECT_TRUE(borders[QStringLiteral("bottom")].isNull());
    EXPECT_EQ(book[QStringLiteral("merges")].toArray(), QJsonArray({"A2:A3"}));
    EXPECT_NEAR(width_in_characters(
                    book[QStringLiteral("columns")].toObject()[QStringLiteral("A")].toDouble()),
                4, 1.0 / 7);
    EXPECT_EQ(book[QStringLiteral("paper")].toVariant().toInt(), 8);
    EXPECT_EQ(book[QStringLiteral("orientation")].toString(), QStringLiteral("portrait"));
}

TEST_F(SheetExport, NeverReplacesAFileAndKeepsTheNameInsideTheFolder)
{
    worksheet s;
    s.set_value("A1", 1.0);
    // None of the folders on this path exist yet.
    const QString folder = dir.file(QStringLiteral("not/yet/there")); // created on the way
    const export_result first = export_sheet(s, QStringLiteral("表"), folder);
    const export_result second = export_sheet(s, QStringLiteral("表"), folder);
    ASSERT_TRUE(first.ok() && second.ok()) << second.error.toStdString();
    EXPECT_EQ(QFileInfo(first.file).fileName(), QStringLiteral("表.xlsx"));
    // A second export with the same title gets " (2)" and leaves the first file in place.
    EXPECT_EQ(QFileInfo(second.file).fileName(), QStringLiteral("表 (2).xlsx"));

    // A title built from outside text names a file in the folder, never a path.
    const export_result odd = export_sheet(s, QStringLiteral("../../x/食堂\n(2025)."), folder);
    ASSERT_TRUE(odd.ok()) << odd.error.toStdString();
    // Per this expectation, leading and trailing dots are dropped and the slashes and the newline
    // become underscores, so the name stays inside the folder.
    EXPECT_EQ(QFileInfo(odd.file).fileName(), QStringLiteral("_.._x_食堂_(2025).xlsx"));
    EXPECT_EQ(QFileInfo(odd.file).absolutePath(), QDir(folder).absolutePath());
    // Only spaces and dots are left after trimming, so the export falls back to its default name.
    EXPECT_EQ(QFileInfo(export_sheet(s, QStringLiteral(" . "), folder).file).fileName(),
              QStringLiteral("导出.xlsx"));
    // Four files: the first and second exports, the cleaned name and the fallback name.
    EXPECT_EQ(files_in(folder).size(), 4);
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(SheetExport, AFolderThatCannotBeWrittenGivesItsMessageAndOpensNothing)
{
    worksheet s;
    s.set_value("A1", 1.0);

    // A folder that cannot be created: its path runs through a file.
    QFile blocker(dir.file(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString under_file = dir.file(QStringLiteral("file/exports"));
    export_result r = export_sheet(s, QStringLiteral("x"), under_file);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_EQ(r.error, QStringLiteral("导出失败：无法创建文件夹“%1”。").arg(under_file));

    // A folder that exists but refuses new files (root writes anywhere, so it gets /sys).
    QString read_only = dir.file(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(read_only));
    // Owner read and execute only; root ignores permission bits, so the test uses /sys instead, a
    // folder that refuses new files.
    QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0)
        read_only = QStringLiteral("/sys");
    r = export_sheet(s, QStringLiteral("x"), read_only);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.file.isEmpty());
    // The reason in the user's words, as the full disk's, never the system's English.
    const QStringList refusals = {QStringLiteral("没有在此文件夹中写入文件的权限。"),
                                  QStringLiteral("此文件夹所在的磁盘是只读的。")};
    // The first line names the folder; section(u'\n', 1) takes the second line, which must be one
    // of the two localized reasons.
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("导出失败：无法写入“%1”。\n").arg(read_only))
                && refusals.contains(r.error.section(u'\n', 1)))
        << r.error.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SheetExport, AFailedWriteLeavesNothingBehind)
{
    // The file format refuses texts past 32767 characters; the export stops at that cell.
    worksheet s;
    s.set_value("A1", 1.0);
    // 40000 characters is past the 32767-character limit, so the export fails at C7.
    s.set_value("C7", QString(40000, u'x'));
    const export_result r = export_sheet(s, QStringLiteral("x"), dir.path());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("C7"))) << r.error.toStdString();
    EXPECT_TRUE(files_in(dir.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // A sheet that refused a call is not written at all.
    worksheet faulty;
    // Column 0 is not a valid column; the sheet keeps the refused call, and export reports it in
    // R1C1 form without writing a file.
    faulty.merge(cell_range(2, 0, 3, 0));
    const export_result f = export_sheet(faulty, QStringLiteral("x"), dir.path());
    EXPECT_EQ(f.error, QStringLiteral("导出失败：单元格区域无效：R2C0:R3C0"));
    EXPECT_TRUE(files_in(dir.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // save_xlsx returns an empty string on success; a path into a missing folder must return a
    // message.
    EXPECT_FALSE(save_xlsx(s, dir.file(QStringLiteral("missing/x.xlsx"))).isEmpty());
}

TEST_F(SheetExport, TheFileTakesTheUsersFileMode)
{
    worksheet s;
    s.set_value("A1", 1.0);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(002)}) {
        // The mask is put back right after the export, before any ASSERT can leave the loop with
        // it still set.
        const mode_t before = ::umask(mask);
        const export_result r = export_sheet(s, QStringLiteral("模式"), dir.path());
        ::umask(before);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(r.file).constData(), &st), 0);
        // 0666 minus the mask: 022 gives 0644, 027 gives 0640 and 002 gives 0664.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_F(SheetExport, PartFilesOfExportsKilledWhileSavingGoAtTheNextExport)
{
    const QString folder = dir.file(QStringLiteral("parts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes a two-byte file with the given name into the folder.
    const auto make = [&](const QString& name) {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("PK") == 2;
    };
    // Per this expectation, the removed part files are hidden names of the form title, dash, six
    // characters, ".part", for any title; the others are locked, not hidden, lack the dash and six
    // characters, or carry eight characters.
    const QStringList stale = {QStringLiteral(".报表-Ab12Cd.part"), QStringLiteral(".别的报表-ZZZZZZ.part")};
    const QStringList others = {QStringLiteral(".报表-Held00.part"), QStringLiteral("notes.part"),
                                QStringLiteral(".x.part"), QStringLiteral(".报表-toolong1.part")};
    for (const QString& name : stale + others)
        ASSERT_TRUE(make(name)) << name.toStdString();
    // An export still writing holds its part file locked.
    const QByteArray held = QFile::encodeName(QDir(folder).filePath(others[0]));
    const int fd = ::open(held.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An exclusive flock stands in for an export still writing; the cleanup must leave a locked
    // part file where it is.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    worksheet s;
    s.set_value("A1", 1.0);
    const export_result r = export_sheet(s, QStringLiteral("报表"), folder);
    ::close(fd);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    QStringList expected = others;
    expected << QStringLiteral("报表.xlsx");
    expected.sort();
    QStringList left = files_in(folder);
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(SheetExport, AFullDiskSaysSoInOurWords)
{
    // Writes to /dev/full fail with "no space left", which the message must report in the
    // program's own words.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    worksheet s;
    for (int row = 1; row <= 200; ++row)
        s.set_value({row, 1}, QStringLiteral("第%1行").arg(row));
    EXPECT_EQ(save_xlsx(s, QStringLiteral("/dev/full")), QStringLiteral("磁盘空间不足，文件没有写完。"));
}

// Runs an export in a child process under a file-size limit, SIGXFSZ ignored as the program
// ignores it from its start; what the child says: the export's message, and then whether the
// files it held open are those it held before.
std::string export_under_limit(rlim_t limit, const std::function<export_result()>& export_job)
{
    // The child reports through a pipe, because its memory and its recorded openings are not
    // shared with this process.
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(pipe_ends[0]);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size_limit{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size_limit);
        // The open descriptors are listed before and after, so anything the export leaves open
        // shows up as a difference.
        const std::string before = open_files();
        const export_result r = export_job();
        const std::string after = open_files();
        const QString said = (r.ok() ? QStringLiteral("ok ") + r.file : r.error)
                             + (after == before ? QStringLiteral("\nnothing left open")
                                                : QStringLiteral("\nleft open:\n") + QString::fromStdString(after));
        const QByteArray bytes = said.toUtf8();
        // _exit ends the child without atexit handlers or test-framework teardown running a second
        // time.
        [[maybe_unused]] const auto written = ::write(pipe_ends[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe_ends[0]);
    int status = 0;
    // A child killed by a signal, or one that cannot be waited for, counts as a failure with its
    // own message.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the child did not end by itself";
    return said.toStdString();
}

// Under a file-size limit the export fails with its reason, leaves no file and holds none open,
// whether the limit cuts the rows' temporary data (which the zip would not reach), the
// workbook itself, or the workbook while worksheets wait to go in (which the library does not
// close when it gives up).
TEST_F(SheetExport, AFileSizeLimitFailsTheExportAndLeavesNothing)
{
    worksheet s;
    // 1500 rows of five text cells make enough data for the 64 KiB and 4 KiB limits below to cut
    // the export.
    for (int row = 1; row <= 1500; ++row)
        for (int c = 1; c <= 5; ++c)
            s.set_value({row, c}, QStringLiteral("第%1行第%2列的一段文字").arg(row).arg(c));
    const auto whole_sheet = [&] { return export_sheet(s, QStringLiteral("盘点"), dir.path()); };
    // Four worksheets of text that hardly compresses: each one's rows fit under the limit, the
    // second one's part takes the workbook past it.
    const auto four_sheets = [&] {
        // A fixed seed gives the same text on every run; 64 symbols starting at '0' give text that
        // hardly compresses.
        std::mt19937 random(7);
        std::vector<worksheet> sheets(4);
        for (worksheet& w : sheets)
            for (int row = 1; row <= 200; ++row)
                for (int c = 1; c <= 5; ++c) {
                    QString text(400, u' ');
                    for (QChar& ch : text)
                        ch = QChar(u'0' + int(random() % 64));
                    w.set_value({row, c}, text);
                }
        sheet_file file(QStringLiteral("盘点"), dir.path());
        // add_sheet is called before every worksheet after the first, so the file gets four
        // worksheets, filled in order by finish.
        std::vector<const worksheet*> parts;
        for (const worksheet& w : sheets) {
            if (!parts.empty())
                file.add_sheet();
            parts.push_back(&w);
        }
        return file.finish(parts);
    };
    const struct {
        rlim_t limit;
        std::function<export_result()> job;
        const char* what;
    } limits[] = {{64 * 1024, whole_sheet, "rows' temporary data"},
                  {4 * 1024, whole_sheet, "workbook"},
                  {560 * 1024, four_sheets, "workbook with worksheets waiting"}};
    for (const auto& l : limits) {
        // The child must report the size-limit message for the folder, and nothing left open.
        EXPECT_EQ(export_under_limit(l.limit, l.job),
                  QStringLiteral("导出失败：无法写入“%1”。\n文件超出了允许的大小，文件没有写完。\n"
                                 "nothing left open")
                      .arg(dir.path())
                      .toStdString())
            << l.what;
        // Run in the child, the export must still remove its file from the shared folder.
        EXPECT_TRUE(files_in(dir.path()).isEmpty()) << l.what;
    }
    EXPECT_TRUE(opened.isEmpty());
}

// Saved, refused, failed or given up: an export holds no file open afterwards (the library's
// temporary files included) and leaves nothing in its folder but the file it saved.
TEST_F(SheetExport, EveryEndingClosesWhatTheExportOpened)
{
    worksheet too_long;
    too_long.set_value("A1", 1.0);
    too_long.set_value("C7", QString(40000, u'x'));
    const worksheet empty;
    const struct {
        const char* what;
        std::function<export_result()> job;
        bool saved;
    } endings[] = {
        {"saved", [&] { return export_sheet(register_sheet(), QStringLiteral("x"), dir.path()); }, true},
        {"saved with a worksheet that got no rows",
         [&] {
             const worksheet s = register_sheet();
             sheet_file file(QStringLiteral("x"), dir.path());
             file.add_sheet();
             return file.finish({&s, &empty});
         },
         true},
        {"refused before any row (nothing to export)",
         [&] {
             // The file is dropped before any row is written.
             sheet_file file(QStringLiteral("x"), dir.path());
             return export_result{};
         },
         false},
        {"a cell the format refuses",
         [&] { return export_sheet(too_long, QStringLiteral("x"), dir.path()); }, false},
        {"given up while rows are written",
         [&] {
             worksheet s = register_sheet();
             sheet_file file(QStringLiteral("x"), dir.path());
             file.write_rows(s, 3);
             return export_result{};
         },
         false},
        {"stopped while the file closes",
         [&] {
             worksheet s = register_sheet();
             sheet_file file(QStringLiteral("x"), dir.path());
             file.write_rows(s, 3);
             return file.finish(s, [] { return false; });
         },
         false},
    };
    // Each ending is compared on its own descriptors, and x.xlsx is removed afterwards so the next
    // saved ending gets the same name.
    for (const auto& e : endings) {
        const std::string before = open_files();
        const export_result r = e.job();
        EXPECT_EQ(open_files(), before) << e.what;
        EXPECT_EQ(files_in(dir.path()), e.saved ? QStringList{QStringLiteral("x.xlsx")} : QStringList())
            << e.what;
        EXPECT_EQ(!r.file.isEmpty(), e.saved) << e.what;
        QFile::remove(dir.file(QStringLiteral("x.xlsx")));
    }
}

// A workbook cut short, or with a damaged member, is told from a whole one.
TEST_F(SheetExport, TheCheckTellsAWholeWorkbookFromADamagedOne)
{
    worksheet s;
    for (int row = 1; row <= 300; ++row)
        s.set_value({row, 1}, QStringLiteral("第%1行").arg(row));
    const QString whole = dir.file(QStringLiteral("whole.xlsx"));
    ASSERT_EQ(save_xlsx(s, whole), QString());
    EXPECT_EQ(check_xlsx(whole), QString());

    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto damaged = [&](QByteArray b) {
        const QString path = dir.file(QStringLiteral("damaged.xlsx"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b);
        out.close();
        return check_xlsx(path);
    };
    QByteArray flipped = bytes;
    // The member's name appears first in its local header, just before its data, so 40 bytes
    // further on lands in that member's bytes; XOR with 0x55 changes the byte.
    const qsizetype sheet_data = bytes.indexOf("xl/worksheets/sheet1.xml") + 40;
    flipped[sheet_data] = char(flipped[sheet_data] ^ 0x55);
    // Half the file, the file minus its last byte, the flipped copy and an empty file must all
    // fail the check.
    for (const QByteArray& b : {bytes.left(bytes.size() / 2), bytes.left(bytes.size() - 1), flipped,
                                QByteArray()})
        EXPECT_FALSE(damaged(b).isEmpty()) << b.size();
}

namespace {

// Bitwise CRC-32 in the reflected form zip uses: start at all ones, shift right through the
// reversed polynomial for each bit, invert at the end.
std::uint32_t crc_of(const QByteArray& data)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Appends the low bytes first, for example 0x1234 with two bytes gives 0x34 then 0x12.
void put_le(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A zip of stored members whose sizes and checksums are right, whatever they hold.
QByteArray stored_zip(const std::vector<std::pair<QByteArray, QByteArray>>& members)
{
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : members) {
        // The offset of each local header is noted for its entry in the central directory.
        const auto offset = std::uint32_t(out.size());
        const std::uint32_t crc = crc_of(data);
        put_le(out, 0x04034b50, 4);
        put_le(out, 20, 2);
        put_le(out, 0, 2); // flags
        // Method 0 stores the data as it is, so the compressed and uncompressed sizes below are
        // both the data's size.
        put_le(out, 0, 2); // stored
        put_le(out, 0, 4); // time and date
        put_le(out, crc, 4);
        put_le(out, std::uint32_t(data.size()), 4);
        put_le(out, std::uint32_t(data.size()), 4);
        put_le(out, std::uint32_t(name.size()), 2);
        put_le(out, 0, 2);
        out += name;
        out += data;
        // Each member's central directory entry repeats its checksum, sizes and name and points
        // back to its local header.
        put_le(directory, 0x02014b50, 4);
        put_le(directory, 20, 2);
        put_le(directory, 20, 2);
        put_le(directory, 0, 2);
        put_le(directory, 0, 2);
        put_le(directory, 0, 4);
        put_le(directory, crc, 4);
        put_le(directory, std::uint32_t(data.size()), 4);
        put_le(directory, std::uint32_t(data.size()), 4);
        put_le(directory, std::uint32_t(name.size()), 2);
        put_le(directory, 0, 2); // extra
        put_le(directory, 0, 2); // comment
        put_le(directory, 0, 2); // disk
        put_le(directory, 0, 2); // internal attributes
        put_le(directory, 0, 4); // external attributes
        put_le(directory, offset, 4);
        directory += name;
    }
    // The central directory follows the last member's data; the end record gives its size and
    // offset.
    const auto directory_at = std::uint32_t(out.size());
    out += directory;
    put_le(out, 0x06054b50, 4);
    put_le(out, 0, 4);
    // The member count appears twice, for this disk and in total.
    put_le(out, std::uint32_t(members.size()), 2);
    put_le(out, std::uint32_t(members.size()), 2);
    put_le(out, std::uint32_t(directory.size()), 4);
    put_le(out, directory_at, 4);
    put_le(out, 0, 2);
    return out;
}

} // namespace

// A member whose size and checksum are right but whose XML is not a whole document (rows cut
// short on their way into the file) fails the check too.
TEST_F(SheetExport, TheCheckReadsEveryXmlPartToItsEnd)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray whole =
        head + "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>第1行 &amp; "
               "x</t></is></c></row></sheetData></worksheet>";
    const struct {
        const char* what;
        QByteArray sheet;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"cut inside a row", whole.left(whole.indexOf("</c>")), false},
        {"cut before its end tag", whole.left(whole.size() - 1), false},
        {"an end tag of another element", QByteArray(whole).replace("</row>", "</rox>"), false},
        {"an unknown entity", QByteArray(whole).replace("&amp;", "&bogus;"), false},
        {"more after the document", whole + "<row/>", false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("parts.xlsx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The zip itself is valid, so only the worksheet's XML can make the check fail.
        out.write(stored_zip({{"[Content_Types].xml", head + "<Types/>"},
                              {"xl/workbook.xml", head + "<workbook/>"},
                              {"xl/worksheets/sheet1.xml", c.sheet}}));
        out.close();
        EXPECT_EQ(check_xlsx(path).isEmpty(), c.whole) << c.what;
    }
}

TEST_F(SheetExport, AFileThatCannotBeOpenedIsStillSavedAndNamed)
{
    // The opener reports failure, but the file must still be saved, and the message names it.
    open_succeeds = false;
    worksheet s;
    s.set_value("A1", QStringLiteral("x"));
    const export_result r = export_sheet(s, QStringLiteral("报表"), dir.path());
    EXPECT_EQ(r.file, dir.file(QStringLiteral("报表.xlsx")));
    EXPECT_EQ(r.error, QStringLiteral("文件已保存为“%1”，但无法用默认程序打开它。").arg(r.file));
    EXPECT_EQ(read_xlsx(r.file)[QStringLiteral("cells")]
                  .toObject()[QStringLiteral("A1")]
                  .toObject()[QStringLiteral("value")]
                  .toString(),
              QStringLiteral("x"));
}
