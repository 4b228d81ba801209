// The ledger and form screens on a real database: 统计, the page buttons, printing to PDF, a
// failed load, the stock-in ledger's data export, and a picture of a page of each report saved
// in the build tree.
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/profile/profile_file.h"
#include "platform/sheet/file_opener.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/progress_dialog.h"
#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_printing.h"
#include "reports/movement_ledgers/screens/ledger_screen.h"
#include "reports/movement_ledgers/screens/meiri_taizhang_view.h"

#include "support/loads_cancel.h"
#include "support/print_readback.h"
#include "support/screen_test.h"
#include "support/text_fit_check.h"
#include "support/xlsx_readback.h"
#include "support/shot_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

using ado::ole_date;

namespace {

// Makes the folder for the saved pictures under the build tree and returns its path; mkpath also
// succeeds when the folder is already there, so every call can make it.
QString shot_dir()
{
    // STOREROOM_BINARY_DIR is a string literal macro, so the path is joined at compile time.
    const QString d = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots/ledgers");
    QDir().mkpath(d);
    return d;
}

// Page n of a source as a 96-dpi picture, and the screen itself.
void save_shots(const report_view& view, const QString& name, int page = 1)
{
    const page_source* source = view.preview()->source();
    ASSERT_NE(source, nullptr);
    const QSizeF size = source->page_size_px();
    // The image takes the page's size in pixels, and the page is drawn at scale 1.0, so one page
    // unit lands on one pixel.
    QImage img(int(size.width()), int(size.height()), QImage::Format_RGB32);
    // Format_RGB32 leaves the pixels unset, so the page is laid on white as paper would be.
    img.fill(Qt::white);
    {
        // The painter lives in its own block so it ends before the image is saved; saving while it
        // is still active would store a half-drawn page.
        QPainter p(&img);
        source->draw_page(page, p, 1.0);
    }
    EXPECT_TRUE(save_shot(img, shot_dir() + u'/' + name + QStringLiteral("_page.png")));
    // The preview's zooms and the plain page: no figure, date or heading is cut.
    for (const double zoom : {1.0, 1.45, 1.5})
        EXPECT_EQ(text_fit::cut_texts(*source, page, zoom), std::string()) << name.toStdString() << " at " << zoom;
    // grab() is not const, hence the cast on a view taken by const reference.
    EXPECT_TRUE(save_shot(const_cast<report_view&>(view).grab(), shot_dir() + u'/' + name +
                                                           QStringLiteral("_screen.png")));
}

// Runs a command-line tool and returns its standard output, or an empty string when it does not
// start, runs past 30 seconds or exits with a nonzero code.
QString tool_output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start also makes waitForFinished return false, so a missing tool gives
    // an empty string instead of a hang.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line that pdfinfo prints, for example "Pages:          5"
// gives 5.
int pdf_pages(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(tool_output(QStringLiteral("pdfinfo"), {file}));
    // -1 when the tool fails or prints no such line, so a comparison with any real page count
    // fails.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The characters a reader takes from the file, as they are (blanks and line ends left out).
QString pdf_text(const QString& file)
{
    // "-" sends pdftotext's text to standard output; taking out all whitespace lets a heading that
    // the file breaks across lines still match with contains().
    return tool_output(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

QString label_text(QWidget* host, int id)
{
    auto* l = ui::find_control<QLabel>(host, id);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// Fixture with a real database holding two projects and 30 purchases, each with one stock-in lot
// and one stock-out.
class LedgerScreens : public screen_test {
protected:
    void SetUp() override
    {
        // The assertion inside set_up_screens would only end that helper, so the check stops SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
        current_user.name = QStringLiteral("保管员");
        for (const QString& name : {QStringLiteral("一食堂"), QStringLiteral("一食堂教工")}) {
            jgxiangmu_info p{name, 100, 6.0};
            ASSERT_EQ(doc.add_xiangmu_info(&p), QStringLiteral("OK"));
        }
        // 30 purchases on two days, each taken into stock and partly issued.
        for (int i = 0; i < 30; ++i) {
            jgshipin_caigou p;
            // Odd i is rice and even i is oil; the export test checks the register's rows against
            // this same rule.
            p.name = i % 2 ? QStringLiteral("东北大米") : QStringLiteral("菜籽油");
            p.danwei = QStringLiteral("公斤");
            // 规格 texts with digits: a page draws them in a cell shrunk to fit.
            p.guige = QStringList{QStringLiteral("袋装"), QStringLiteral("250ml"), QStringLiteral("5kg"),
                                  QStringLiteral("500g"), QStringLiteral("20L"), QStringLiteral("1.8L")}[i % 6];
            // i % 3 == 0 (0, 3, 6, …) gives 蔬菜 and every other i gives 粮油.
            p.type = i % 3 ? QStringLiteral("粮油") : QStringLiteral("蔬菜");
            p.gonghuoshang = QStringLiteral("东城供货站");
            p.qiye_name = QStringLiteral("北方粮油");
            p.xiangmu = i == 29 ? QStringLiteral("一食堂教工") : QStringLiteral("一食堂");
            p.caigou_riqi = ole_date(2024, 3, 1 + i / 20, 8, i, 0);
            // Each quantity is 10 + i, so a row's quantity tells which purchase it came from; the
            // export test reads 10 + i back in column E.
            p.num = 10 + i;
            p.price = 2.5 + i * 0.01;
            ASSERT_EQ(doc.add_shipin_caigou(&p, 0), QStringLiteral("OK"));
            jgshipin_ruku lot;
            // The lot starts as a copy of the purchase and is taken in at the purchase's own time
            // with its whole quantity in stock.
            copy_caigou_to_ruku(lot, p);
            lot.ruku_riqi = p.caigou_riqi;
            lot.kucun_num = p.num;
            lot.chuku_price = p.price + 0.5;
            // The stock-out below reads caigou_id and ruku_id from the lot after this call.
            ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), QStringLiteral("OK"));
            jgshipin_chuku c;
            // Assigns only the jgshipin_info base part of the lot; the lines after it copy the
            // fields that base does not hold.
            static_cast<jgshipin_info&>(c) = lot;
            c.caigou_id = lot.caigou_id;
            c.xiangmu = lot.xiangmu;
            c.price = lot.price;
            c.num = lot.num;
            c.ruku_id = lot.ruku_id;
            c.kucun_num = lot.kucun_num;
            c.chuku_price = lot.chuku_price;
            // Every stock-out falls on 5 March, at hours 9 to 16 by i % 8, and each takes 3 units.
            c.chuku_riqi = ole_date(2024, 3, 5, 9 + i % 8, 0, 0);
            c.chuku_num = 3;
            // Odd i is 午餐 and even i is 午餐加菜; of 一食堂's i = 0 to 28, the 14 odd ones are 午餐, which
            // is the count the stock-out project test expects.
            c.ck_xiangmu = i % 2 ? QStringLiteral("午餐") : QStringLiteral("午餐加菜");
            ASSERT_EQ(doc.add_shipin_chuku(&c), QStringLiteral("OK"));
        }
    }
    void TearDown() override
    {
        // A test may leave a file opener that records into its own locals; clearing it keeps that
        // opener from outliving the test.
        sheet::set_file_opener({});
        tear_down_screens();
    }

    // Exports the view's report and reads the workbook back.
    QJsonObject exported(report_view& view, const QString& title)
    {
        // An empty object when no workbook came out, so later cell() calls read empty strings and
        // fail by value.
        const QString file = exported_file(view, title);
        return file.isEmpty() ? QJsonObject() : read_xlsx(file);
    }
    // Exports the view's report; the workbook's path, or nothing.
    QString exported_file(report_view& view, const QString& title)
    {
        EXPECT_EQ(view.windowTitle(), title);
        // The opener records the path instead of opening the workbook. It is installed only around
        // on_export and cleared right after, so exactly one path means exactly one workbook.
        QStringList opened;
        sheet::set_file_opener([&](const QString& file) {
            opened << file;
            return true;
        });
        view.set_export_folder(dir.file(QStringLiteral("exports")));
        view.on_export();
        sheet::set_file_opener({});
        if (opened.size() != 1) {
            ADD_FAILURE() << "no workbook opened";
            return {};
        }
        // The workbook has to be named after the screen's title, for example ".../采购台账.xlsx".
        EXPECT_TRUE(opened[0].endsWith(u'/' + title + QStringLiteral(".xlsx")))
            << opened[0].toStdString();
        return opened[0];
    }
    // Everything the workbook says of a cell.
    static QJsonObject look(const QJsonObject& x, const char* name)
    {
        // The whole cell object, so a test can check its value and its number format together.
        return x[QStringLiteral("cells")].toObject()[QString::fromLatin1(name)].toObject();
    }
    static QString cell(const QJsonObject& x, const char* name)
    {
        // The value as a string; a numeric or date value gives an empty string here, which is why
        // those are checked through look().
        return x[QStringLiteral("cells")]
            .toObject()[QString::fromLatin1(name)]
            .toObject()[QStringLiteral("value")]
            .toString();
    }

    std::unique_ptr<ledger_screen> open(const ledger_screen_kind& kind)
    {
        auto view = std::make_unique<ledger_screen>(kind, doc);
        view->resize(1200, 800);
        // initial_update runs before the dates are set; the ledger test then counts 1 March's
        // 08:00–08:19 purchases despite the 15:00 start, so the first day counts whole.
        view->initial_update();
        set_days(*view, ole_date(2024, 3, 1, 15, 0, 0), ole_date(2024, 3, 31));
        return view;
    }
    static void set_days(report_view& view, ole_date from, ole_date to)
    {
        ui::set_picker_value(*view.control<QDateTimeEdit>(1012), from);
        // Some screens have no control 1013; on those only the first date is set.
        if (auto* p = view.control<QDateTimeEdit>(1013))
            ui::set_picker_value(*p, to);
    }

    // Closing this connection in a test makes the next load fail.
    ado::connection conn;
};

TEST_F(LedgerScreens, PurchaseLedgerQueriesPagesPrintsAndKeepsItsPagesWhenALoadFails)
{
    auto view = open(caigou_taizhang_screen());
    // Before any query the page count reads " / 0".
    EXPECT_EQ(label_text(view->form(), 1043), QStringLiteral(" / 0"));
    click(view->form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    // 20 purchases on 1 March, 9 of the project on 2 March: two ledger pages.
    EXPECT_EQ(view->report().source().page_count(), 2);
    EXPECT_EQ(label_text(view->form(), 1043), QStringLiteral(" / 2"));
    EXPECT_EQ(view->preview()->current_page(), 1);
    // This click moves the preview from page 1 to page 2, and the shots are then taken of page 2.
    click(view->form(), 1042);
    EXPECT_EQ(view->preview()->current_page(), 2);
    save_shots(*view, QStringLiteral("caigou_taizhang"));

    const QString pdf = dir.file(QStringLiteral("ledger.pdf"));
    view->set_print_destination({pdf});
    click(view->form(), 1064);
    // Over 1000 bytes as a check that pages, not just an empty file, were written.
    EXPECT_TRUE(QFile(pdf).size() > 1000);

    // 导出报表: the ledger as a workbook, title, first line and the first page's footer.
    const QJsonObject x = exported(*view, QStringLiteral("采购台账"));
    // The heading joins the project name with the title.
    EXPECT_EQ(cell(x, "A1"), QStringLiteral("一食堂采购台账"));
    // Days are dates and figures numbers, shown as the page shows them.
    EXPECT_EQ(look(x, "A4")[QStringLiteral("value")][QStringLiteral("date")].toString(),
              QStringLiteral("2024-03-01T00:00:00"));
    EXPECT_EQ(look(x, "A4")[QStringLiteral("format")].toString(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_TRUE(look(x, "G4")[QStringLiteral("value")].isDouble());
    EXPECT_EQ(look(x, "G4")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    // Row 28 holds the first page's subtotal and row 30 its signature line.
    EXPECT_TRUE(cell(x, "A28").startsWith(QStringLiteral("  本页小计:￥")))
        << cell(x, "A28").toStdString();
    EXPECT_EQ(cell(x, "A30"),
              QStringLiteral("  操作人：          验收人：           保管人：          负责人："));
    EXPECT_EQ(x[QStringLiteral("print_titles")].toString(), QStringLiteral("$1:$3"));
    EXPECT_TRUE(take_messages().isEmpty());

    // With the connection closed, the query reports the disconnect and the two pages, still
    // showing page 2, stay.
    conn.close();
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("当前连接已断开,请重新连接。")});
    EXPECT_EQ(view->report().source().page_count(), 2);
    EXPECT_EQ(view->preview()->current_page(), 2);
}

// 取消 on the progress dialog of a 统计, pressed once the dialog shows: the pages of the last
// 统计 stay, and the next 统计 runs whole.
TEST_F(LedgerScreens, ABuildCancelledThroughItsProgressDialogKeepsThePreviousPages)
{
    auto view = open(caigou_taizhang_screen());
    // Only 2 March: its 9 purchases fill a single page.
    set_days(*view, ole_date(2024, 3, 2), ole_date(2024, 3, 31));
    click(view->form(), 1005);
    ASSERT_EQ(view->report().source().page_count(), 1);

    set_days(*view, ole_date(2024, 3, 1), ole_date(2024, 3, 31));
    // 0 shows the progress dialog at once; the timer at interval 0 fires on each pass of the event
    // loop during the build and presses the dialog's button the first time the dialog is visible.
    progress_dialog::set_shown_after(0);
    bool pressed = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QProgressDialog* d = progress_dialog::current();
        // pressed keeps later timeouts from pressing again once the build has been cancelled.
        if (d && d->isVisible() && !pressed) {
            pressed = true;
            if (auto* cancel = d->findChild<QPushButton*>())
                cancel->click();
        }
    });
    presser.start(0);
    click(view->form(), 1005);
    presser.stop();
    // Set back to 500 so later loads show their dialog only after that delay.
    progress_dialog::set_shown_after(500);

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(take_messages().isEmpty());
    // The one page from the 2 March query stays, and so does its " / 1".
    EXPECT_EQ(view->report().source().page_count(), 1);
    EXPECT_EQ(label_text(view->form(), 1043), QStringLiteral(" / 1"));

    click(view->form(), 1005);
    // Without a cancel, the same March period builds both pages.
    EXPECT_EQ(view->report().source().page_count(), 2);
}

// 取消 while a 统计 loads, on every ledger and form screen: the pages of the last 统计 stay
// (the new period's would differ), nothing is said, and the next 统计 runs whole.
TEST_F(LedgerScreens, CancelDuringTheLoadsKeepsThePreviousPages)
{
    // For each screen, an April query (a month with no records) fixes a page count to keep, and a
    // cancelled March query must leave it unchanged.
    for (const ledger_screen_kind* kind :
         {&caigou_dan_screen(), &caigou_taizhang_screen(), &ruku_taizhang_screen(),
          &chuku_taizhang_screen(), &caigou_sanlian_dan_screen(), &ruku_sanlian_dan_screen(),
          &chuku_sanlian_dan_screen(), &yue_ruku_dan_screen(), &yue_chuku_dan_screen()}) {
        SCOPED_TRACE(kind->title.toStdString());
        auto view = open(*kind);
        set_days(*view, ole_date(2024, 4, 1), ole_date(2024, 4, 30));
        click(view->form(), 1005);
        const int before = view->report().source().page_count();
        const QString count = label_text(view->form(), 1043);

        set_days(*view, ole_date(2024, 3, 1), ole_date(2024, 3, 31));
        {
            // loads_cancel lives only in this block, so it cancels only the click inside; the
            // click after the block runs unhindered.
            loads_cancel cancel;
            click(view->form(), 1005);
            EXPECT_TRUE(cancel.pressed);
        }
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(view->report().source().page_count(), before);
        // The preview must still draw the report's own source, not an older or half-built one.
        EXPECT_EQ(view->preview()->source(), &view->report().source());
        EXPECT_EQ(label_text(view->form(), 1043), count);

        click(view->form(), 1005);
        // The March pages differ from the empty April ones, showing that the whole load ran this
        // time.
        EXPECT_NE(view->report().source().page_count(), before);
        EXPECT_EQ(view->preview()->source(), &view->report().source());
    }
}

TEST_F(LedgerScreens, BeforeTheFirstQuery)
{
    // The purchase list shows its empty title block of the day its date fields show; the
    // others show no page.
    auto list = open(caigou_dan_screen());
    // The purchase list has one page before any query, while the form screen below has none.
    EXPECT_EQ(label_text(list->form(), 1043), QStringLiteral(" / 1"));
    const qzv_table& t = dynamic_cast<const qzv_table&>(list->report().source());
    // Cell (2, 5) is a column heading and cell (1, 0) the line with the period.
    EXPECT_EQ(t.range(t.find_cell(2, 5)).text, QStringLiteral("备注"));
    const QDate today = QDate::currentDate();
    const QString period = t.range(t.find_cell(1, 0)).text;
    // The second condition lets the check pass if midnight passed between the two calls to
    // currentDate.
    EXPECT_TRUE(period.contains(QStringLiteral("%1 年 %2 月 %3 日").arg(today.year()).arg(today.month()).arg(today.day())) ||
                today != QDate::currentDate())
        << period.toStdString();
    // An unset OLE date reads as a day in 1899, so the period must not contain that year.
    EXPECT_FALSE(period.contains(QStringLiteral("1899")));
    save_shots(*list, QStringLiteral("caigou_dan_empty"));
    auto forms = open(caigou_sanlian_dan_screen());
    EXPECT_EQ(label_text(forms->form(), 1043), QStringLiteral(" / 0"));
    EXPECT_EQ(forms->preview()->current_page(), 0);
    EXPECT_TRUE(take_messages().isEmpty());
}

// 统计采购单 refuses a first day after the last, as the account reports do, and keeps its pages.
TEST_F(LedgerScreens, ThePurchaseListRefusesAFirstDayAfterTheLast)
{
    auto view = open(caigou_dan_screen());
    set_days(*view, ole_date(2024, 3, 1), ole_date(2024, 3, 31));
    click(view->form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    const int pages = view->report().source().page_count();
    const qzv_table& t = dynamic_cast<const qzv_table&>(view->report().source());
    const QString period = t.range(t.find_cell(1, 0)).text;

    // 31 March to 1 March is refused with a message, and the page count and the period line are
    // kept.
    set_days(*view, ole_date(2024, 3, 31, 9, 0, 0), ole_date(2024, 3, 1, 18, 0, 0));
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("记录开始日期必须小于等于结束日期!")});
    EXPECT_EQ(view->report().source().page_count(), pages);
    const qzv_table& kept = dynamic_cast<const qzv_table&>(view->report().source());
    EXPECT_EQ(kept.range(kept.find_cell(1, 0)).text, period);

    // One day, whatever the times of day, is a period.
    set_days(*view, ole_date(2024, 3, 5, 18, 0, 0), ole_date(2024, 3, 5, 9, 0, 0));
    click(view->form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(LedgerScreens, AQueryNeedsAProject)
{
    // With every project deleted, the stock-out ledger refuses to query.
    run_sqlite(QStringLiteral("DELETE FROM xiangmu_info"));
    auto view = open(chuku_taizhang_screen());
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请选择一个项目.")});
}

TEST_F(LedgerScreens, EveryReportScreenBuildsItsPages)
{
    // Each row gives a screen, the name of its files, the pages it builds from the fixture's data,
    // and the title its PDF must contain.
    struct row {
        const ledger_screen_kind& kind;
        const char* name;
        int pages;
        const char16_t* title;
    } rows[] = {
        {caigou_dan_screen(), "caigou_dan", 3, u"一食堂采购单"},
        {caigou_taizhang_screen(), "caigou_taizhang", 2, u"一食堂采购台账"},
        {ruku_taizhang_screen(), "ruku_taizhang", 2, u"一食堂入库台账"},
        {chuku_taizhang_screen(), "chuku_taizhang", 2, u"一食堂出库台账"},
        {caigou_sanlian_dan_screen(), "caigou_sanlian_dan", 5, u"一食堂物资采购清单"},
        {ruku_sanlian_dan_screen(), "ruku_sanlian_dan", 5, u"一食堂物资入库清单"},
        {chuku_sanlian_dan_screen(), "chuku_sanlian_dan", 5, u"一食堂物资出库清单"},
        {yue_ruku_dan_screen(), "yue_ruku_dan", 2, u"一食堂物资月入库单"},
        {yue_chuku_dan_screen(), "yue_chuku_dan", 2, u"一食堂物资月出库单"},
    };
    QStringList workbooks, workbook_titles;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto view = open(r.kind);
        click(view->form(), 1005);
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(view->report().source().page_count(), r.pages);
        EXPECT_EQ(view->preview()->current_page(), 1);
        save_shots(*view, QString::fromLatin1(r.name));

        // The page shown, and every page through the batch dialog's defaults.
        const QString one = dir.file(QString::fromLatin1(r.name) + QStringLiteral("_one.pdf"));
        view->set_print_destination({one});
        click(view->form(), 1064);
        EXPECT_EQ(pdf_pages(one), 1);
        EXPECT_TRUE(pdf_text(one).contains(QString::fromUtf16(r.title)))
            << pdf_text(one).left(200).toStdString();
        const QString all = dir.file(QString::fromLatin1(r.name) + QStringLiteral("_all.pdf"));
        view->set_print_destination({all});
        // turns answers the next dialog that opens: the batch print dialog is accepted with its
        // defaults, which print every page.
        turns.push_back([](QDialog& d) {
            d.accept();
            return d.result();
        });
        click(view->form(), 1004);
        EXPECT_EQ(pdf_pages(all), r.pages);
        // Each page of the file holds every text its page draws, a last page of a few rows too,
        // and each once.
        EXPECT_EQ(print_readback::unread_texts(view->report().source(), all), QStringList());
        EXPECT_EQ(print_readback::repeated_texts(view->report().source(), all), QStringList());

        // Only screens with an export_id export a workbook; the rest are left out of the check
        // below.
        if (r.kind.export_id) {
            workbooks << exported_file(*view, r.kind.title);
            workbook_titles << QString::fromUtf16(r.title);
        }
        EXPECT_TRUE(take_messages().isEmpty());
    }
    // The workbooks read back in one go.
    const std::vector<QJsonObject> books = read_xlsx_files(workbooks);
    for (qsizetype i = 0; i < workbooks.size(); ++i)
        EXPECT_TRUE(cell(books[std::size_t(i)], "A1").endsWith(workbook_titles[i]))
            << workbooks[i].toStdString() << ": " << cell(books[std::size_t(i)], "A1").toStdString();
}

TEST_F(LedgerScreens, TheStockOutProjectMatchesExactly)
{
    for (const QString& name : {QStringLiteral("午餐"), QStringLiteral("午餐加菜")}) {
        // The two stock-out projects are added to the project list here; the fixture's stock-outs
        // already name them.
        jgchuku_xiangmu ck{-1, name, {}};
        ASSERT_EQ(doc.add_chuku_xiangmu(&ck), QStringLiteral("OK"));
    }
    auto view = open(chuku_taizhang_screen());
    auto* ck = view->control<QComboBox>(1007);
    ASSERT_NE(ck, nullptr);
    // No stock-out project is chosen at first (index -1).
    EXPECT_EQ(ck->currentIndex(), -1);
    ck->setCurrentIndex(ck->findText(QStringLiteral("午餐")));
    click(view->form(), 1005);
    // 14 of the project's 29 stock-outs are for 午餐; none of 午餐加菜 comes with them.
    const qzv_table& ledger = dynamic_cast<const qzv_table&>(view->report().source());
    // 3 heading rows plus 28 rows of table.
    EXPECT_EQ(ledger.row_count(), 3 + 28);
    // Row 3 + 13 is the fourteenth line and names 午餐 in column 8; the row after it is blank in
    // that column, so no 午餐加菜 line was matched by prefix.
    EXPECT_EQ(ledger.range(ledger.find_cell(3 + 13, 8)).text, QStringLiteral("午餐"));
    EXPECT_EQ(ledger.range(ledger.find_cell(3 + 14, 8)).text, QString());
}

// The PDF of a ledger holds the characters its pages draw: each maps back to itself, never to
// a radical or stroke the font draws alike (二 and ⼆, 食 and ⻝, 一 and ⼀), so a search for the
// title, the headings and the lines finds them.
TEST_F(LedgerScreens, APrintedLedgerReadsBackTheCharactersItsPagesDraw)
{
    // app_dir points into the test's own folder so the organisation name comes from the settings
    // file written there.
    app_dir = dir.path();
    ASSERT_TRUE(profile::write_string(settings_file_path(), QStringLiteral("tongji"),
                                      QStringLiteral("org_name"), QStringLiteral("红星中学")));
    // Each entry ends with the column to test, for example "shipin_caigou SET xiangmu" gives
    // "UPDATE shipin_caigou SET xiangmu='二食堂' WHERE xiangmu='一食堂'".
    for (const char* table : {"xiangmu_info SET name", "shipin_caigou SET xiangmu", "shipin_ruku SET xiangmu",
                              "shipin_chuku SET xiangmu"})
        run_sqlite(QStringLiteral("UPDATE %1='二食堂' WHERE %2='一食堂'")
                       .arg(QString::fromLatin1(table), QString::fromLatin1(table).section(u' ', -1)));
    auto view = open(chuku_taizhang_screen());
    // Control 1002 picks the project, here the renamed one.
    auto* project = view->control<QComboBox>(1002);
    project->setCurrentIndex(project->findText(QStringLiteral("二食堂")));
    click(view->form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    const page_source& pages = view->report().source();
    ASSERT_GT(pages.page_count(), 0);
    const QString pdf = dir.file(QStringLiteral("chuku_taizhang.pdf"));
    // Prints every page, from 1 to page_count, through the report printing code straight to the
    // file.
    ASSERT_EQ(report::print_page_range(pages, 1, pages.page_count(), {pdf}), QStringLiteral("OK"));
    const QString text = pdf_text(pdf);
    ASSERT_FALSE(text.isEmpty());
    // The title joins the organisation name from the settings with the project name and the report
    // title.
    EXPECT_TRUE(text.contains(QStringLiteral("红星中学二食堂出库台账"))) << text.left(100).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("金额")));
    // The headings and the first page's body read back whole, every character as itself.
    for (const QString& words : {QStringLiteral("出库项目"), QStringLiteral("供货商"), QStringLiteral("东北大米"),
                                 QStringLiteral("菜籽油"), QStringLiteral("本页小计"), QStringLiteral("当日合计"),
                                 QStringLiteral("合计金额大写"), QStringLiteral("操作人")})
        EXPECT_TRUE(text.contains(words)) << words.toStdString();
    // The pages draw no radical or stroke: any in the file is an ideograph read back wrong.
    QString look_alikes;
    // 0x2E80–0x2FDF covers the Unicode CJK radical blocks and 0x31C0–0x31EF the CJK strokes; no
    // page text uses them.
    for (const uint c : text.toUcs4())
        if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF))
            look_alikes += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    EXPECT_EQ(look_alikes, QString()) << look_alikes.toStdString();
    app_dir.clear();
}

// 导出数据 saves into the documents folder, which the test points into its own folder, and
// titles the register with the organisation name of the settings file there.
class StockInLedgerData : public LedgerScreens {
protected:
    void SetUp() override
    {
        LedgerScreens::SetUp();
        // When the base SetUp skipped the test, nothing here is set up, and TearDown still
        // restores XDG_CONFIG_HOME as it found it.
        if (IsSkipped()) return;
        // Whether XDG_CONFIG_HOME was set, and its value, so TearDown can restore it exactly.
        m_had_config = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        app_dir = dir.path();
        ASSERT_TRUE(profile::write_string(settings_file_path(), QStringLiteral("tongji"),
                                          QStringLiteral("org_name"), QStringLiteral("城南中学")));
        const QString config = dir.file(QStringLiteral("config"));
        QDir().mkpath(config);
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // user-dirs.dirs under XDG_CONFIG_HOME names the XDG documents folder that Qt's standard
        // paths report on Linux; here it is 文档 in the test's folder.
        dirs.write("XDG_DOCUMENTS_DIR=\"" + dir.file(QStringLiteral("文档")).toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // This opener stays in place for the whole test; the base TearDown clears it.
        sheet::set_file_opener([this](const QString& file) {
            opened << file;
            return true;
        });
    }
    void TearDown() override
    {
        if (m_had_config)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
        app_dir.clear();
        LedgerScreens::TearDown();
    }
    static QJsonValue value(const QJsonObject& book, const QString& a1)
    {
        // The raw value, so a missing cell tests as null instead of as an empty string.
        return book[QStringLiteral("cells")].toObject()[a1].toObject()[QStringLiteral("value")];
    }

    QStringList opened;

private:
    bool m_had_config = false;
    QByteArray m_config;
};

TEST_F(StockInLedgerData, ThePurchaseListNamesTheOrganisationBeforeTheFirstQuery)
{
    auto list = open(caigou_dan_screen());
    const qzv_table& t = dynamic_cast<const qzv_table&>(list->report().source());
    // The organisation name appears in the period line before any query.
    EXPECT_TRUE(t.range(t.find_cell(1, 0)).text.contains(QStringLiteral("单位：城南中学")))
        << t.range(t.find_cell(1, 0)).text.toStdString();
    // Control 1063 on the stock-in ledger is enabled.
    EXPECT_TRUE(ui::find_control<QWidget>(open(ruku_taizhang_screen())->form(), 1063)->isEnabled())
        << "the stock-in ledger's 导出数据 works";
}

TEST_F(StockInLedgerData, ExportsTheStockInRecordsOfTheLastQueryOnly)
{
    // The purchase and stock-out ledgers' 导出数据 does nothing.
    for (const ledger_screen_kind* kind : {&caigou_taizhang_screen(), &chuku_taizhang_screen()}) {
        auto other = open(*kind);
        click(other->form(), 1005);
        // Control 1026 on the purchase and stock-out ledgers is disabled, and clicking it opens no
        // file.
        const auto* data_export = ui::find_control<QWidget>(other->form(), 1026);
        ASSERT_NE(data_export, nullptr);
        EXPECT_FALSE(data_export->isEnabled()) << "shown as doing nothing";
        click(other->form(), 1026);
        EXPECT_TRUE(opened.isEmpty()) << kind->title.toStdString();
    }

    auto view = open(ruku_taizhang_screen());
    click(view->form(), 1063);
    // Before the first query there is nothing to export.
    EXPECT_TRUE(opened.isEmpty()) << "nothing before the first 统计";

    click(view->form(), 1005);
    click(view->form(), 1063);
    EXPECT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    // The workbook lands in the documents folder that the SetUp set up.
    EXPECT_TRUE(opened[0].startsWith(dir.file(QStringLiteral("文档")))) << opened[0].toStdString();
    const QJsonObject book = read_xlsx(opened[0]);
    EXPECT_EQ(value(book, QStringLiteral("A1")).toString(),
              QStringLiteral("城南中学食品采购索证与进货验收登记册(一食堂)"));
    // The project's 29 lots in the ledger's order, by stock-in time; the lot of 一食堂教工 is
    // not among them.
    for (int i = 0; i < 29; ++i) {
        const QString row = QString::number(4 + i);
        EXPECT_EQ(value(book, QStringLiteral("B") + row).toString(),
                  i % 2 ? QStringLiteral("东北大米") : QStringLiteral("菜籽油"))
            << row.toStdString();
        EXPECT_EQ(value(book, QStringLiteral("E") + row).toDouble(), double(10 + i))
            << row.toStdString();
    }
    EXPECT_TRUE(value(book, QStringLiteral("B33")).isNull());

    // A period without stock-in: the register without rows.
    set_days(*view, ole_date(2024, 4, 1), ole_date(2024, 4, 30));
    click(view->form(), 1005);
    click(view->form(), 1063);
    ASSERT_EQ(opened.size(), 2);
    const QJsonObject empty = read_xlsx(opened[1]);
    EXPECT_FALSE(value(empty, QStringLiteral("A1")).toString().isEmpty());
    EXPECT_TRUE(value(empty, QStringLiteral("B4")).isNull());

    // A failed 统计 keeps the pages shown but leaves nothing to export.
    conn.close();
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("当前连接已断开,请重新连接。")});
    click(view->form(), 1063);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(take_messages().isEmpty());
}

// Fixture for the daily ledger screen, with the same data and set-up as LedgerScreens.
class DailyLedgerScreen : public LedgerScreens {};

TEST_F(DailyLedgerScreen, StoresTheDayShowsItAgainAndKeepsThePagesUntilTheNextStatistics)
{
    meiri_taizhang_view view(doc);
    view.resize(1200, 800);
    view.initial_update();
    // 5 March is the day of all 30 stock-outs.
    ui::set_picker_value(*view.control<QDateTimeEdit>(1012), ole_date(2024, 3, 5, 10, 0, 0));
    // Control 1000 starts at 100.
    EXPECT_EQ(view.control<QLineEdit>(1000)->text(), QStringLiteral("100"));
    view.control<QPlainTextEdit>(1009)->setPlainText(QStringLiteral("米饭 青菜"));
    click(view.form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    // Control 1005 stores the day's fields as one meiri_taizhang row.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);
    // 29 lines plus heading rows: the 一食堂教工 stock-out is not among them.
    EXPECT_GT(view.page_model().row_count(), 30); // 29 stock-outs of the project, not 30
    EXPECT_EQ(view.session().ledger()->lines.size(), 29u);
    save_shots(view, QStringLiteral("meiri_taizhang"));
    const QString pdf = dir.file(QStringLiteral("day.pdf"));
    view.set_print_destination({pdf});
    click(view.form(), 1064);
    // Printing the page shown gives a one-page PDF, checked against that single page of the
    // source.
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(pdf_text(pdf).contains(QStringLiteral("一食堂日使用台账")));
    ASSERT_NE(view.preview()->source(), nullptr);
    EXPECT_EQ(print_readback::unread_texts(*view.preview()->source(), pdf, view.preview()->current_page(), 1),
              QStringList());
    EXPECT_EQ(print_readback::repeated_texts(*view.preview()->source(), pdf, view.preview()->current_page(), 1),
              QStringList());
    const QJsonObject x = exported(view, QStringLiteral("每日台账统计"));
    EXPECT_EQ(cell(x, "A1"), QStringLiteral("一食堂日使用台账"));
    // Row 32 holds the total and column G its sum as a number.
    EXPECT_EQ(cell(x, "A32"), QStringLiteral("合计"));
    EXPECT_TRUE(look(x, "G32")[QStringLiteral("value")].isDouble()) << "the day's total is a number";

    // Another day shows its own fields; the pages of the last 统计 stay until the next one.
    const int rows = view.page_model().row_count();
    // Another day clears the text field but keeps the pages and the 29 lines until the next query.
    ui::set_picker_value(*view.control<QDateTimeEdit>(1012), ole_date(2024, 3, 6));
    EXPECT_EQ(view.control<QPlainTextEdit>(1009)->toPlainText(), QString());
    EXPECT_EQ(view.page_model().row_count(), rows);
    EXPECT_EQ(view.session().ledger()->lines.size(), 29u);
    // Changing the project also leaves the pages as they were.
    view.control<QComboBox>(1002)->setCurrentIndex(1);
    EXPECT_EQ(view.page_model().row_count(), rows);
    view.control<QComboBox>(1002)->setCurrentIndex(0);
    // Back on 5 March, the stored text comes back from the database.
    ui::set_picker_value(*view.control<QDateTimeEdit>(1012), ole_date(2024, 3, 5));
    EXPECT_EQ(view.control<QPlainTextEdit>(1009)->toPlainText(), QStringLiteral("米饭 青菜"));

    // Checkbox 1021 disables field 1000, and the next query stores buzhu_qiyong as 0.
    view.control<QCheckBox>(1021)->click();
    EXPECT_FALSE(view.control<QLineEdit>(1000)->isEnabled());
    click(view.form(), 1005);
    EXPECT_EQ(view.session().record().buzhu_qiyong, 0);
    // The second query for the same day still leaves a single row.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);
}

TEST_F(DailyLedgerScreen, CancelDuringTheLoadsKeepsThePageAndStoresNothing)
{
    meiri_taizhang_view view(doc);
    view.initial_update();
    ui::set_picker_value(*view.control<QDateTimeEdit>(1012), ole_date(2024, 3, 5, 10, 0, 0));
    view.control<QPlainTextEdit>(1009)->setPlainText(QStringLiteral("米饭 青菜"));
    click(view.form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    const int rows = view.page_model().row_count();

    // The new text must not be stored when the load is cancelled.
    view.control<QPlainTextEdit>(1009)->setPlainText(QStringLiteral("面条"));
    {
        loads_cancel cancel;
        click(view.form(), 1005);
        EXPECT_TRUE(cancel.pressed);
    }
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(view.page_model().row_count(), rows);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE shipu='面条'")), 0u);
    // The session's record keeps the text of the last query that completed.
    EXPECT_EQ(view.session().record().shipu, QStringLiteral("米饭 青菜"));
}

TEST_F(DailyLedgerScreen, ARefusedFieldStopsTheStatisticsAndStoresNothing)
{
    meiri_taizhang_view view(doc);
    view.resize(1200, 800);
    view.initial_update();
    ui::set_picker_value(*view.control<QDateTimeEdit>(1012), ole_date(2024, 3, 5, 10, 0, 0));
    view.control<QPlainTextEdit>(1009)->setPlainText(QStringLiteral("米饭 青菜"));
    click(view.form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    const int rows = view.page_model().row_count();
    // Counts stored rows matching the given SQL condition.
    const auto stored = [&](const char* where) {
        return count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE ") + QString::fromUtf8(where));
    };
    ASSERT_EQ(stored("shipu='米饭 青菜' AND yinggai_renshu=100"), 1u);

    view.control<QPlainTextEdit>(1009)->setPlainText(QStringLiteral("面条"));
    // "12a" is not an integer, so the query stops with a message before anything is stored, and
    // the pages stay.
    view.control<QLineEdit>(1000)->setText(QStringLiteral("12a"));
    click(view.form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请输入一个整数。")});
    EXPECT_EQ(stored("shipu='米饭 青菜' AND yinggai_renshu=100"), 1u) << "nothing stored";
    EXPECT_EQ(stored("1=1"), 1u);
    EXPECT_EQ(view.page_model().row_count(), rows) << "the pages are kept";

    view.control<QLineEdit>(1000)->setText(QStringLiteral("12"));
    // 1e20 is above the bound of 100000000, so it is refused by value even though it parses as a
    // number.
    view.control<QLineEdit>(1003)->setText(QStringLiteral("1e20"));
    click(view.form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("每人每天补助 (元)必须小于等于100000000。")});
    EXPECT_EQ(stored("shipu='面条'"), 0u) << "a subsidy beyond the bound is not stored";
    EXPECT_EQ(view.page_model().row_count(), rows);

    // With valid fields, the new text and 12 are stored.
    view.control<QLineEdit>(1003)->setText(QStringLiteral("5"));
    click(view.form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(stored("shipu='面条' AND yinggai_renshu=12"), 1u);

    // The screen's own check of the project comes before the range of the subsidy.
    view.control<QLineEdit>(1003)->setText(QStringLiteral("1e20"));
    view.control<QComboBox>(1002)->setCurrentIndex(-1);
    click(view.form(), 1005);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请选择一个项目.")});
}
