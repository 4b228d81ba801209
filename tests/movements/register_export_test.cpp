/*
 * Drives the stock-in and stock-out register exports end to end and checks each written workbook
 * for its layout, figures, dates, file names, error reporting and progress cancelling. A fixture
 * stores an organisation name and points the desktop's documents folder into the test's own
 * folder. It also replaces the sheet file opener, so each export's path is recorded in `opened`
 * instead of being launched. Each test stores lots through the fixture, opens a `shipin_ruku_view`
 * or `shipin_chuku_view`, and clicks 1005 and 1064. It then reads the recorded file back as JSON
 * through `read_xlsx` and inspects cells by their A1 address.
 */
#include "movement_fixture.h"

#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "data/settings/app_globals.h"

#include "platform/profile/profile_file.h"
#include "platform/sheet/file_opener.h"
#include "platform/ui/progress_dialog.h"

#include "support/xlsx_readback.h"
#include "support/stored_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

using ado::ole_date;

// Looks a cell up under the readback's "cells" map; an address that was never written yields an
// empty object, so later lookups on it give null rather than failing.
QJsonObject cell_of(const QJsonObject& book, const QString& a1)
{
    return book[QStringLiteral("cells")].toObject()[a1].toObject();
}
// A cell's "value" member: a string or number, null for an empty cell, or an object for a date.
QJsonValue value_of(const QJsonObject& book, const QString& a1)
{
    return cell_of(book, a1)[QStringLiteral("value")];
}
// Only date cells hold an object with a "date" string, so a cell written as text or number gives
// an empty string here; the pre-1900 date test relies on this.
QString date_of(const QJsonObject& book, const QString& a1)
{
    return value_of(book, a1).toObject()[QStringLiteral("date")].toString();
}

// The documents folder is the desktop's: the tests point it into their own folder.
class RegisterExport : public movement_fixture {
protected:
    // The base fixture may skip the test; nothing here may run then, since `dir` and the settings
    // file belong to its setup.
    void SetUp() override
    {
        movement_fixture::SetUp();
        if (IsSkipped()) return;
        // The register title and file name start with this org_name read from the tongji section,
        // so every expected title below begins with it.
        ASSERT_TRUE(profile::write_string(settings_file_path(), QStringLiteral("tongji"),
                                          QStringLiteral("org_name"), QStringLiteral("城南中学")));
        // Kept so TearDown can put the variable back; Qt's standard paths read user-dirs.dirs from
        // this config folder.
        m_config = qgetenv("XDG_CONFIG_HOME");
        QDir().mkpath(dir.file(QStringLiteral("config")));
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        // Exports land under this folder, which the tests list and compare against `opened`.
        documents_at(dir.file(QStringLiteral("文档")));
        // Recording the path and returning true stands in for opening the file, so an export
        // counts as opened without starting any program.
        sheet::set_file_opener([this](const QString& file) {
            opened << file;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener is reset before the environment so no later test records into this fixture's
        // list.
        sheet::set_file_opener({});
        qputenv("XDG_CONFIG_HOME", m_config);
        movement_fixture::TearDown();
    }
    // Rewrites user-dirs.dirs with Truncate, so a second call replaces the documents folder set in
    // SetUp. A failed ASSERT only leaves this helper, not the test.
    void documents_at(const QString& folder)
    {
        QFile dirs(dir.file(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
    }

    // Paths passed to the file opener, in export order; an empty list means no export reached the
    // opening step.
    QStringList opened;

private:
    // The XDG_CONFIG_HOME value from before SetUp.
    QByteArray m_config;
};

// Checks the stock-in sheet's title, merged headings, fonts, row cells, borders, column widths and
// page setup.
TEST_F(RegisterExport, StockInRegisterReadsBackWithItsLayout)
{
    const jgshipin_ruku rice =
        stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    const jgshipin_ruku pork = stock_in(
        add_purchase(QStringLiteral("猪肉"), 30.5, 26.4, ole_date(2024, 9, 5)), ole_date(2024, 9, 6));
    stock_out(rice, 40, ole_date(2024, 9, 7));
    // Pork's production date is cleared so its C4 cell is checked as empty yet still
    // date-formatted.
    conn.execute(QStringLiteral("UPDATE shipin_ruku SET shengchan_riqi=NULL WHERE ruku_id=?"),
                 {ado::variant(std::int32_t(pork.ruku_id))});

    shipin_ruku_view view(doc);
    view.initial_update();
    // 一食堂 is chosen before the 1005 click, and the title later keeps it; the list then holds both
    // lots.
    choose(&view, 1002, QStringLiteral("一食堂"));
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 2);
    emit view.list()->column_clicked(3); // the sheet keeps the id order whatever the list shows
    choose(&view, 1002, QStringLiteral("二食堂")); // not queried: the title keeps 一食堂
    click(&view, 1064);
    EXPECT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(dir.file(QStringLiteral("文档")))) << opened[0].toStdString();

    const QJsonObject book = read_xlsx(opened[0]);
    EXPECT_EQ(value_of(book, "A1").toString(), QStringLiteral("城南中学食品采购索证与进货验收登记册(一食堂)"));
    EXPECT_EQ(cell_of(book, "A1")[QStringLiteral("font")].toObject(),
              QJsonObject({{"name", "宋体"}, {"size", 24}, {"bold", true}}));
    EXPECT_TRUE(cell_of(book, "A1")[QStringLiteral("shrink")].toBool());
    // A1:P1 spans the title and K2:M2 the 索证类型 group; every other column from A to P merges rows 2
    // and 3 of its heading.
    QJsonArray merges{"A1:P1", "K2:M2"};
    for (const char* c : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "N", "O", "P"})
        merges.append(QString::fromLatin1(c) + QStringLiteral("2:") + QString::fromLatin1(c) + u'3');
    QStringList want, got;
    for (const QJsonValue& m : merges)
        want << m.toString();
    for (const QJsonValue& m : book[QStringLiteral("merges")].toArray())
        got << m.toString();
    // Both lists are sorted so the merges are compared as a set, whatever order the workbook
    // stores them in.
    want.sort();
    got.sort();
    EXPECT_EQ(got, want);

    // Only the first cell of each merged heading holds text; all are bold at size 11, against the
    // title's 24.
    const std::pair<const char*, const char16_t*> headings[] = {
        {"A2", u"进货日期"}, {"B2", u"食品（原料）名称"}, {"C2", u"生产日期或批号"}, {"E2", u"数量"},
        {"H2", u"总金额"}, {"K2", u"索证类型"}, {"K3", u"供货商执照"}, {"L3", u"食品流通许可证"},
        {"M3", u"其它凭证"}, {"N2", u"产品保质截止日期"}, {"P2", u"验收人"}};
    for (const auto& [a1, text] : headings) {
        EXPECT_EQ(value_of(book, a1).toString(), QString::fromUtf16(text)) << a1;
        EXPECT_EQ(cell_of(book, a1)[QStringLiteral("font")].toObject(),
                  QJsonObject({{"name", "宋体"}, {"size", 11}, {"bold", true}}))
            << a1;
    }
    EXPECT_TRUE(cell_of(book, "B2")[QStringLiteral("wrap")].toBool());

    // Row 4 is the newest lot (pork), row 5 rice, whatever the list's order.
    EXPECT_EQ(date_of(book, "A4"), QStringLiteral("2024-09-05T00:00:00"));
    EXPECT_EQ(cell_of(book, "A4")[QStringLiteral("format")].toString(), QStringLiteral("yyyy-m-d"));
    EXPECT_TRUE(value_of(book, "C4").isNull()) << "a null production date";
    EXPECT_EQ(cell_of(book, "C4")[QStringLiteral("format")].toString(), QStringLiteral("yyyy-m-d"));
    EXPECT_EQ(value_of(book, "B4").toString(), QStringLiteral("猪肉"));
    EXPECT_EQ(value_of(book, "E4").toDouble(), 30.5) << "the purchase quantity";
    EXPECT_EQ(value_of(book, "G4").toDouble(), 26.4);
    // 30.5 × 26.4 = 805.2, compared with EXPECT_DOUBLE_EQ because the product is not exact in
    // binary.
    EXPECT_DOUBLE_EQ(value_of(book, "H4").toDouble(), 30.5 * 26.4);
    EXPECT_EQ(value_of(book, "I4").toString(), QStringLiteral("新城肉联厂"));
    EXPECT_EQ(value_of(book, "K4").toString(), QStringLiteral("JY3302"));
    EXPECT_EQ(date_of(book, "N4"), QStringLiteral("2024-09-12T00:00:00"));
    EXPECT_EQ(value_of(book, "O4").toString(), QStringLiteral("李采购"));
    EXPECT_EQ(value_of(book, "P4").toString(), QStringLiteral("张库管"));
    // E holds the purchased quantity: 100, though 40 were taken out on 7 September.
    EXPECT_EQ(value_of(book, "E5").toDouble(), 100) << "not the 60 left";
    EXPECT_EQ(date_of(book, "C5"), QStringLiteral("2024-08-30T00:00:00"));
    EXPECT_TRUE(cell_of(book, "E5")[QStringLiteral("shrink")].toBool());
    EXPECT_EQ(cell_of(book, "E5")[QStringLiteral("h")].toString(), QStringLiteral("center"));
    // Headings and the last data row (5) all have a thin bottom edge, at both the first and last
    // columns.
    for (const char* a1 : {"A2", "P3", "P5", "A5"})
        EXPECT_EQ(cell_of(book, a1)[QStringLiteral("borders")].toObject()[QStringLiteral("bottom")]
                      .toObject()[QStringLiteral("style")].toString(),
                  QStringLiteral("thin"))
            << a1;
    // Row 6 is past the data, so it is either unwritten or has no bottom border.
    EXPECT_TRUE(cell_of(book, "A6").isEmpty() ||
                cell_of(book, "A6")[QStringLiteral("borders")].toObject()[QStringLiteral("bottom")].isNull());

    const QJsonObject columns = book[QStringLiteral("columns")].toObject();
    // Widths are stored in the file's own unit; `width_in_characters` converts them, and a seventh
    // of a character is allowed either way.
    const std::pair<const char*, double> widths[] = {{"A", 8}, {"B", 10}, {"E", 5}, {"L", 8.25}, {"O", 7}};
    for (const auto& [letter, width] : widths)
        EXPECT_NEAR(width_in_characters(columns[QString::fromLatin1(letter)].toDouble()), width, 1.0 / 7)
            << letter;
    EXPECT_EQ(book[QStringLiteral("rows")].toObject()[QStringLiteral("1")].toDouble(), 33);
    EXPECT_EQ(book[QStringLiteral("freeze")].toString(), QStringLiteral("B2"));
    // The `$` signs are stripped so either absolute or plain references match rows 1 to 3.
    EXPECT_EQ(book[QStringLiteral("print_titles")].toString().remove(u'$'), QStringLiteral("1:3"));
    EXPECT_EQ(book[QStringLiteral("paper")].toVariant().toInt(), 9);
    EXPECT_EQ(book[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    // The 1.5 cm left margin is checked as inches: 1.5 / 2.54 ≈ 0.5906.
    EXPECT_NEAR(book[QStringLiteral("margins")].toObject()[QStringLiteral("left")].toDouble(), 1.5 / 2.54, 1e-9);
}

TEST_F(RegisterExport, StockOutRegisterValuesEveryRowAtItsStockOutPrice)
{
    jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5)), ole_date(2024, 9, 6));
    // The stock-out price is saved on the lot before the stock-out, so the register uses 28 rather
    // than the purchase price of 26.5.
    lot.chuku_price = 28;
    ASSERT_EQ(doc.modify_shipin_ruku(&lot, stored_row(doc, lot)), QStringLiteral("OK"));
    stock_out(lot, 12.5, ole_date(2024, 9, 8));

    shipin_chuku_view view(doc);
    view.initial_update();
    // Exporting before any query still writes a file: a title with empty brackets, headings, and
    // no data rows.
    click(&view, 1064);
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject empty = read_xlsx(opened[0]);
    EXPECT_EQ(value_of(empty, "A1").toString(), QStringLiteral("城南中学食品采购索证与进货验收登记册()"));
    EXPECT_TRUE(value_of(empty, "A4").isNull()) << "nothing listed before 查询";
    // With no data rows, row 4 has no border, while the heading's P3 still has its thin bottom
    // edge.
    EXPECT_TRUE(cell_of(empty, "A4")[QStringLiteral("borders")].toObject()[QStringLiteral("bottom")].isNull());
    EXPECT_EQ(cell_of(empty, "P3")[QStringLiteral("borders")].toObject()[QStringLiteral("bottom")]
                  .toObject()[QStringLiteral("style")].toString(),
              QStringLiteral("thin"));

    // After the query the lot's single stock-out fills row 4.
    click(&view, 1005);
    click(&view, 1064);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[1], opened[0]) << "every export a new file";
    const QJsonObject book = read_xlsx(opened[1]);
    EXPECT_EQ(value_of(book, "A2").toString(), QStringLiteral("出货日期"));
    EXPECT_EQ(value_of(book, "E2").toString(), QStringLiteral("出库数量"));
    EXPECT_EQ(date_of(book, "A4"), QStringLiteral("2024-09-08T00:00:00"));
    EXPECT_EQ(value_of(book, "E4").toDouble(), 12.5);
    EXPECT_EQ(value_of(book, "G4").toDouble(), 28);
    // 28 × 12.5 = 350.
    EXPECT_EQ(value_of(book, "H4").toDouble(), 28 * 12.5) << "单价 × 出库数量";
    EXPECT_EQ(value_of(book, "P4").toString(), QStringLiteral("张库管")) << "the stock-in person";
}

// The spreadsheet has no day numbers before 1900 and counts a 29 February 1900 that never was:
// a day before 1 March 1900 goes as text in the column's format, so every stored date reads
// back as its day (a number with its time of day from 1 March 1900 on).
TEST_F(RegisterExport, EveryStoredDateReadsBackAsStored)
{
    const jgshipin_ruku older =
        stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    const jgshipin_ruku newer =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.4, ole_date(2024, 9, 5)), ole_date(2024, 9, 6));
    // Each case writes one stored date straight into the table and names the cell it should appear
    // in. It also gives the text or date-time expected back.
    const struct {
        const jgshipin_ruku& lot;
        const char* column;
        const char* stored;
        const char* a1; // row 4 the newer lot
        const char* text; // read back as text, or else
        const char* date; // as a date and time
    } cases[] = {
        {older, "caigou_riqi", "1800-01-01 22:12:00", "A5", "1800-1-1", nullptr},
        {older, "shengchan_riqi", "1899-12-29 06:00:00", "C5", "1899-12-29", nullptr},
        {older, "baozhi_riqi", "1900-01-15 00:00:00", "N5", "1900-1-15", nullptr},
        {newer, "caigou_riqi", "1900-03-01 08:30:00", "A4", nullptr, "1900-03-01T08:30:00"},
        {newer, "shengchan_riqi", "1899-12-30 00:00:00", "C4", "1899-12-30", nullptr},
        {newer, "baozhi_riqi", "9999-12-31 00:00:00", "N4", nullptr, "9999-12-31T00:00:00"},
    };
    // Rows are updated directly, outside the document's save path, so any stored date can be
    // written.
    for (const auto& c : cases)
        conn.execute(QStringLiteral("UPDATE shipin_ruku SET %1=? WHERE ruku_id=?").arg(QString::fromLatin1(c.column)),
                     {ado::variant(QString::fromLatin1(c.stored)), ado::variant(std::int32_t(c.lot.ruku_id))});

    shipin_ruku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 2);
    click(&view, 1064);
    EXPECT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject book = read_xlsx(opened[0]);
    // Text cells must not carry a date object, and every cell, text or date, keeps the yyyy-m-d
    // format.
    for (const auto& c : cases) {
        if (c.text) {
            EXPECT_EQ(value_of(book, c.a1).toString(), QString::fromLatin1(c.text)) << c.stored;
            EXPECT_EQ(date_of(book, c.a1), QString()) << c.stored;
        } else {
            EXPECT_EQ(date_of(book, c.a1), QString::fromLatin1(c.date)) << c.stored;
        }
        EXPECT_EQ(cell_of(book, c.a1)[QStringLiteral("format")].toString(), QStringLiteral("yyyy-m-d")) << c.a1;
    }
}

// Each register has a file name of its own, with the project only when one was chosen; a
// 总金额 is the row's own 单价 × 数量, rounded to the fen under two decimals, the stock-out that
// empties its lot as every other (no share of the lot's tail), 数量 and 单价 are the stored
// figures, and a text holding a NUL (stored by an earlier program) goes whole.
TEST_F(RegisterExport, EachRegisterIsNamedAfterItselfAndKeepsItsFiguresAndTexts)
{
    jgshipin_ruku lot = stock_in(add_purchase(QStringLiteral("大米一级"), 2.5, 3.33, ole_date(2024, 9, 1)),
                                 ole_date(2024, 9, 2));
    // The pork lot is added second, so it gets the higher id and becomes row 4, leaving the rice
    // lot in row 5.
    stock_in(add_purchase(QStringLiteral("猪肉"), 33.005, 9.16, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    lot.chuku_price = 3.33;
    ASSERT_EQ(doc.modify_shipin_ruku(&lot, stored_row(doc, lot)), QStringLiteral("OK"));
    stock_out(lot, 1.25, ole_date(2024, 9, 3));
    // Two stock-outs of 1.25 take the whole 2.5, so the second one empties the lot.
    stock_out(lot, 1.25, ole_date(2024, 9, 4));
    // No save writes a NUL; an earlier program stored one.
    const QString name = QStringLiteral("大米") + QChar(0) + QStringLiteral("一级");
    // The name is changed in all three tables so the purchase, stock-in and stock-out rows all
    // carry the NUL.
    for (const char* table : {"shipin_caigou", "shipin_ruku", "shipin_chuku"})
        conn.execute(QStringLiteral("UPDATE %1 SET name=? WHERE name=?").arg(QString::fromLatin1(table)),
                     {ado::variant(name), ado::variant(QStringLiteral("大米一级"))});

    shipin_ruku_view stock_ins(doc);
    stock_ins.initial_update();
    click(&stock_ins, 1005);
    click(&stock_ins, 1064);
    shipin_chuku_view stock_outs(doc);
    stock_outs.initial_update();
    choose(&stock_outs, 1002, QStringLiteral("一食堂"));
    click(&stock_outs, 1005);
    click(&stock_outs, 1064);
    EXPECT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(opened.size(), 2);
    // No project was chosen in the stock-in view, so its name has no bracketed part; the stock-out
    // view chose 一食堂.
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), QStringLiteral("城南中学食品采购索证与进货验收登记册-入库.xlsx"));
    EXPECT_EQ(QFileInfo(opened[1]).fileName(), QStringLiteral("城南中学食品采购索证与进货验收登记册-出库(一食堂).xlsx"));

    const QJsonObject in = read_xlsx(opened[0]);
    EXPECT_EQ(value_of(in, "A1").toString(), QStringLiteral("城南中学食品采购索证与进货验收登记册()"));
    // The characters after the NUL are still there, so the text was not cut off at it.
    EXPECT_EQ(value_of(in, "B5").toString(), QStringLiteral("大米一级"));
    // 33.005 x 9.16 = 302.3258 and 2.5 x 3.33 = 8.325, each written as the ledgers show it.
    const struct {
        const char* a1;
        double figure;
    } stock_in_cells[] = {{"E4", 33.005}, {"G4", 9.16}, {"H4", 302.33}, {"E5", 2.5}, {"G5", 3.33}, {"H5", 8.33}};
    for (const auto& c : stock_in_cells)
        EXPECT_EQ(value_of(in, c.a1).toDouble(), c.figure) << c.a1;
    for (const char* a1 : {"H4", "H5"})
        EXPECT_EQ(cell_of(in, a1)[QStringLiteral("format")].toString(), QStringLiteral("0.00")) << a1;

    const QJsonObject out = read_xlsx(opened[1]);
    // 1.25 x 3.33 = 4.1625 for each of the two, the second emptying the lot.
    const std::pair<const char*, double> amounts[] = {{"H4", 4.16}, {"H5", 4.16}};
    for (const auto& [a1, amount] : amounts) {
        EXPECT_EQ(value_of(out, a1).toDouble(), amount) << a1;
        EXPECT_EQ(cell_of(out, a1)[QStringLiteral("format")].toString(), QStringLiteral("0.00")) << a1;
    }
}

// A stock-out price stored beyond what the dialogs take: the amount cannot be held, and the
// register says so rather than writing a number.
TEST_F(RegisterExport, AnAmountBeyondHoldingIsWrittenAsTheMark)
{
    jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5)), ole_date(2024, 9, 6));
    // This price is saved through `modify_shipin_ruku` past the dialogs' limits.
    lot.chuku_price = 1e20;
    ASSERT_EQ(doc.modify_shipin_ruku(&lot, stored_row(doc, lot)), QStringLiteral("OK"));
    stock_out(lot, 12.5, ole_date(2024, 9, 8));

    shipin_chuku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    click(&view, 1064);
    ASSERT_EQ(opened.size(), 1);
    // 1e20 × 12.5 = 1.25e21 for the amount, which the cell holds as the text "#" instead of a
    // number.
    EXPECT_EQ(value_of(read_xlsx(opened[0]), "H4").toString(), QStringLiteral("#"));
}

TEST_F(RegisterExport, AFolderThatCannotBeWrittenIsReportedAndNothingOpens)
{
    // A plain file takes the place where a folder would be needed, so the documents folder below
    // it cannot be created.
    QFile blocker(dir.file(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    documents_at(dir.file(QStringLiteral("not-a-folder/文档")));
    shipin_ruku_view view(doc);
    view.initial_update();
    // The export is clicked without a query; the failure comes from the folder, not from the rows.
    click(&view, 1064);
    EXPECT_TRUE(opened.isEmpty());
    // Exactly one message is reported, and it names the path that could not be made.
    ASSERT_EQ(sink->messages.size(), 1u);
    EXPECT_TRUE(sink->messages[0].text.contains(QStringLiteral("not-a-folder")))
        << sink->messages[0].text.toStdString();
}

// A long register goes to the file batch by batch under "正在导出": 取消 pressed when the dialog
// first shows, midway, leaves no file (nor part of one) and no message; left alone, the rows
// read back whole, their borders unbroken where one batch meets the next.
TEST_F(RegisterExport, ALongRegisterShowsProgressAndACancelLeavesNoFile)
{
    const jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("大米"), 100, 3.2, ole_date(2024, 9, 1)), ole_date(2024, 9, 2));
    // Every column except the id and num is copied, so each copy is the same lot apart from its
    // quantity.
    const QString copied = QStringLiteral(
        "caigou_id, shipin_id, name, danwei, guige, type, qiye_name, cunfangdi, ghs_id, gonghuoshang, "
        "ghs_lianxi, ghs_zhizhao, ghs_xukezheng, ghs_other_zheng, shengchan_riqi, shengchan_pihao, "
        "caigou_riqi, baozhi_riqi, price, pici, caigou_user, xiangmu, danjuhao, ruku_riqi, ruku_user, "
        "kucun_num, chuku_price");
    // The recursive query counts k from 1 to 240 and inserts one copy of the lot per k with num =
    // k, giving 241 rows in all.
    conn.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 240) "
                                "INSERT INTO shipin_ruku (%1, num) SELECT %1, k FROM shipin_ruku, n "
                                "WHERE ruku_id = ? ORDER BY k")
                     .arg(copied),
                 {ado::variant(std::int32_t(lot.ruku_id))});
    shipin_ruku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 241);

    const QDir documents(dir.file(QStringLiteral("文档")));
    // The first pass cancels and the second lets the export finish, so one file is expected in
    // total.
    for (const bool cancel : {true, false}) {
        // A zero delay makes the progress dialog show at once; the delay is put back to 500 after
        // each export.
        progress_dialog::set_shown_after(0);
        QString seen;
        // The timer fires while the export processes events, once the dialog is visible. It
        // records the label and, on the first pass, clicks the dialog's button.
        QTimer::singleShot(0, [&] {
            QProgressDialog* d = progress_dialog::current();
            if (!d || !d->isVisible())
                return;
            seen = d->labelText();
            if (cancel)
                d->findChild<QPushButton*>()->click();
        });
        click(&view, 1064);
        QCoreApplication::processEvents(); // a timer the export never let through fires now
        progress_dialog::set_shown_after(500);
        // The first label seen is 200 of 241, so progress is updated after a batch of 200 rows.
        EXPECT_EQ(seen, QStringLiteral("正在导出 (200 / 241)")) << cancel;
        EXPECT_TRUE(take_messages().isEmpty()) << cancel;
        EXPECT_EQ(opened.size(), cancel ? 0 : 1);
        EXPECT_EQ(documents.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  cancel ? 0 : 1)
            << documents.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
        // Cancelled or finished, the dialog is gone once the export returns.
        EXPECT_EQ(progress_dialog::current(), nullptr) << cancel;
    }
    ASSERT_EQ(opened.size(), 1);

    // Newest first: row 4 is the last copy (num 240), row 244 the lot copied.
    const QJsonObject book = read_xlsx(opened[0]);
    // Rows run newest first: row 4 is num 240, and row 203 (the 200th row) is num 41. Row 204
    // starts the next batch with 40, row 243 is num 1, and row 244 is the original 100.
    const std::pair<const char*, double> quantities[] = {
        {"E4", 240}, {"E203", 41}, {"E204", 40}, {"E243", 1}, {"E244", 100}};
    for (const auto& [a1, num] : quantities)
        EXPECT_EQ(value_of(book, a1).toDouble(), num) << a1;
    EXPECT_EQ(date_of(book, "A244"), QStringLiteral("2024-09-01T00:00:00"));
    // 100 × 3.2 = 320.
    EXPECT_DOUBLE_EQ(value_of(book, "H244").toDouble(), 320);
    EXPECT_EQ(cell_of(book, "H244")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    // These cells sit on each side of the row 203/204 batch boundary and at the last row; all four
    // sides must be thin.
    for (const char* a1 : {"A202", "P203", "A204", "P244"})
        for (const char* side : {"top", "bottom", "left", "right"})
            EXPECT_EQ(cell_of(book, a1)[QStringLiteral("borders")].toObject()[QString::fromLatin1(side)]
                          .toObject()[QStringLiteral("style")].toString(),
                      QStringLiteral("thin"))
                << a1 << " " << side;
    // Nothing is written past the 241 rows.
    EXPECT_TRUE(value_of(book, "A245").isNull());
    EXPECT_EQ(book[QStringLiteral("print_titles")].toString().remove(u'$'), QStringLiteral("1:3"));
}

// 取消 of the stock-out register's progress leaves no file.
TEST_F(RegisterExport, AStockOutRegisterCancelledLeavesNoFile)
{
    const jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, ole_date(2024, 9, 5)), ole_date(2024, 9, 6));
    stock_out(lot, 12.5, ole_date(2024, 9, 8));
    shipin_chuku_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);

    // With only one row, just the start of the label is checked.
    progress_dialog::set_shown_after(0);
    QString seen;
    QTimer::singleShot(0, [&] {
        if (QProgressDialog* d = progress_dialog::current()) {
            seen = d->labelText();
            d->findChild<QPushButton*>()->click();
        }
    });
    click(&view, 1064);
    // Lets a timer that never found a dialog fire now, while `seen` is still in scope.
    QCoreApplication::processEvents();
    progress_dialog::set_shown_after(500);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("正在导出"))) << seen.toStdString();
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // The documents folder stays empty, hidden files included, so no partial file remains after
    // the cancel.
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("文档"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
