// The two ledger screens on a real database: computing, paging, printing to PDF, exporting to
// .xlsx read back, failures, and the settlement day kept in the settings file.

#include "support/open_files.h"
#include "support/screen_test.h"
#include "support/xlsx_readback.h"
#include "support/shot_file.h"

#include "reports/accounts/detail_ledgers/views/tongji_mingxizhang_view.h"
#include "reports/accounts/detail_ledgers/views/tongji_yuemingxizhang_view.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/page_setup.h"

#include "data/doc/result_text.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/profile/profile_file.h"
#include "platform/sheet/file_opener.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/progress_dialog.h"

#include <QComboBox>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <memory>

using ado::ole_date;

namespace {

QString tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Every text of the sheet, joined.
QString sheet_texts(const QJsonObject& x)
{
    QStringList out;
    const QJsonObject cells = x[QStringLiteral("cells")].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        out << it.value().toObject()[QStringLiteral("value")].toVariant().toString();
    return out.join(u'|');
}

double font_size(const QJsonObject& x, const char* cell)
{
    return x[QStringLiteral("cells")][QString::fromLatin1(cell)][QStringLiteral("font")]
        [QStringLiteral("size")].toDouble();
}

class LedgerScreens : public screen_test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
        app_dir = dir.path();
        exports = dir.file(QStringLiteral("exports"));
        sheet::set_file_opener([this](const QString& file) {
            opened << file;
            return true;
        });
        for (const QString& name : {QStringLiteral("一年级"), QStringLiteral("一年级二部")}) {
            jgxiangmu_info p;
            p.name = name;
            ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        }
        lot(1, QStringLiteral("大米"), {2024, 3, 1, 9, 0, 0}, 10, 2.0);
        issue(1, 1, {2024, 3, 5, 9, 0, 0}, 4);
        for (int i = 0; i < 20; ++i)
            lot(10 + i, QStringLiteral("面粉"), {2024, 3, 10 + i % 15, 8, 0, 0}, 1, 4.35);
        issue(2, 10, {2024, 4, 2, 9, 0, 0}, 1);
        lot(40, QStringLiteral("大米"), {2024, 3, 12}, 5, 0.29, QStringLiteral("一年级二部"));
    }
    void TearDown() override
    {
        sheet::set_file_opener({});
        tear_down_screens();
    }

    void lot(int id, const QString& name, ole_date day, double num, double price,
             const QString& project = QStringLiteral("一年级"))
    {
        conn.execute(QStringLiteral("INSERT INTO shipin_ruku (ruku_id, name, danwei, guige, type, "
                                    "gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, "
                                    "kucun_num) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {std::int32_t(id), name, QStringLiteral("公斤"), QStringLiteral("袋装"),
                      QStringLiteral("粮油"), QStringLiteral("东城供货"), QStringLiteral("李四"), num,
                      price, project, day, num});
    }
    void issue(int id, int ruku_id, ole_date day, double num)
    {
        conn.execute(QStringLiteral("INSERT INTO shipin_chuku (chuku_id, ruku_id, name, guige, "
                                    "gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, "
                                    "chuku_riqi, chuku_num) SELECT ?, ruku_id, name, guige, "
                                    "gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, ?, ? "
                                    "FROM shipin_ruku WHERE ruku_id=?"),
                     {std::int32_t(id), day, num, std::int32_t(ruku_id)});
    }

    void compute(report_view& view, ole_date first, ole_date last, ole_date balance)
    {
        ui::data_exchange dx(view.form(), ui::data_exchange::to_controls);
        dx.date(1012, first);
        dx.date(1013, last);
        dx.date(1014, balance);
        click(view.form(), 1004);
    }

    static QString label(report_view& v, int id) { return v.control<QLabel>(id)->text(); }

    static void screenshot(QWidget& view, const QString& name)
    {
        view.resize(1400, 1000);
        view.show();
        const QString folder = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        save_shot(view.grab(), folder + u'/' + name);
    }

    QString the_export()
    {
        const QStringList files = QDir(exports).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        return files.size() == 1 ? QDir(exports).filePath(files.front()) : QString();
    }

    ado::connection conn;
    QString exports;
    QStringList opened;
};

} // namespace

TEST_F(LedgerScreens, DetailLedgerPagesPrintsAndExports)
{
    tongji_mingxizhang_view view(doc);
    view.initial_update();
    EXPECT_TRUE(take_messages().isEmpty());
    // The first project over today: a contents page with its title only, no ledger page.
    EXPECT_EQ(view.docs().ledger_page_count(), 0);
    // Landscape A4 at 96 dpi cut to 1122 x 793 pixels, then times the ledgers' zoom of 1.45.
    EXPECT_EQ(view.preview()->total_size(), QSize(1626, 1149));

    compute(view, {2024, 3, 10, 15, 0, 0}, {2024, 4, 30}, {2024, 3, 1});
    EXPECT_TRUE(take_messages().isEmpty());
    // 大米: no movement in the period, no page; 面粉: 21 rows, two pages; one contents page.
    ASSERT_EQ(view.docs().contents_page_count(), 1);
    ASSERT_EQ(view.docs().ledger_page_count(), 2);
    EXPECT_EQ(label(view, 1043), QStringLiteral(" / 3"));
    EXPECT_TRUE(view.first_day == ole_date(2024, 3, 10));
    click(view.form(), 1042);
    EXPECT_EQ(view.preview()->current_page(), 3);
    click(view.form(), 1018);
    click(view.form(), 1040);
    screenshot(view, QStringLiteral("detail_ledger_view.png"));

    const QString pdf = dir.file(QStringLiteral("page.pdf"));
    view.set_print_destination({pdf});
    click(view.form(), 1064);
    EXPECT_TRUE(tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .normalized(QString::NormalizationForm_KC)
                    .contains(QStringLiteral("面粉")));
    EXPECT_TRUE(take_messages().isEmpty());

    view.set_export_folder(exports);
    click(view.form(), 1065);
    EXPECT_TRUE(take_messages().isEmpty());
    const QString xlsx = the_export();
    ASSERT_FALSE(xlsx.isEmpty());
    EXPECT_EQ(opened, QStringList{xlsx});
    EXPECT_TRUE(xlsx.endsWith(QStringLiteral("/统计明细账.xlsx"))) << xlsx.toStdString();
    // The contents (rows 1 to 26, columns A to O) on the first sheet; the two ledger pages on
    // the next from A1, one below the other, each written 1.4 times as large as its grid: its
    // column G is 118 pixels, a data row 18 pixels, the title 18 points and every other text 5.
    const QJsonObject x = read_xlsx(xlsx);
    const QJsonObject pages = read_xlsx(xlsx, 1);
    EXPECT_TRUE(sheet_texts(x).contains(QStringLiteral("一年级明细账目录")));
    EXPECT_FALSE(sheet_texts(x).contains(QStringLiteral("进销存明细帐")));
    EXPECT_TRUE(sheet_texts(pages).contains(QStringLiteral("进销存明细帐")));
    EXPECT_EQ(pages[QStringLiteral("cells")][QStringLiteral("G11")][QStringLiteral("value")].toString(),
              QStringLiteral("李四"));
    EXPECT_NEAR(width_in_characters(pages[QStringLiteral("columns")][QStringLiteral("G")].toDouble()),
                118 * 0.16202286180853234, 1.0 / 7);
    EXPECT_NEAR(pages[QStringLiteral("rows")][QStringLiteral("11")].toDouble(), 18.4569735, 0.01);
    EXPECT_NEAR(font_size(pages, "J11"), 7.0, 1e-9);
    EXPECT_NEAR(font_size(pages, "C1"), 25.2, 1e-9);
    // A movement row's quantities and unit price are numbers shown as the page shows them; the
    // month, the day and the digit cells stay text as the form lays them out.
    const auto at = [&](const char* a1) {
        return pages[QStringLiteral("cells")][QString::fromLatin1(a1)].toObject();
    };
    for (const char* figure : {"J11", "K11", "AH11"}) {
        EXPECT_TRUE(at(figure)[QStringLiteral("value")].isDouble()) << figure;
        EXPECT_TRUE(at(figure)[QStringLiteral("format")].toString().startsWith(u'0')) << figure;
    }
    EXPECT_EQ(at("K11")[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    for (const char* kept : {"C11", "D11", "M11"})
        EXPECT_TRUE(at(kept)[QStringLiteral("value")].isString()) << kept;
    EXPECT_NEAR(font_size(x, "A1"), 20.0, 1e-9); // the contents keep the table export
    // The contents keep their own widths and heights: 科目 is 120 pixels wide, the title row 60.
    EXPECT_EQ(x[QStringLiteral("cells")][QStringLiteral("B2")][QStringLiteral("value")].toString(),
              QStringLiteral("科目"));
    EXPECT_NEAR(width_in_characters(x[QStringLiteral("columns")][QStringLiteral("B")].toDouble()),
                120 * 0.11573061557752311, 1.0 / 7);
    EXPECT_NEAR(x[QStringLiteral("rows")][QStringLiteral("1")].toDouble(), 60 * 0.7324195833333333, 0.01);
    // The contents' two-line heading wraps and heads its printed pages; the ledger pages have
    // no title rows.
    EXPECT_TRUE(x[QStringLiteral("cells")][QStringLiteral("C2")][QStringLiteral("wrap")].toBool());
    EXPECT_FALSE(x[QStringLiteral("print_titles")].isNull());
    EXPECT_TRUE(pages[QStringLiteral("print_titles")].isNull());

    // A failing load is shown once and the book stays.
    conn.execute(QStringLiteral("DROP TABLE shipin_chuku"));
    compute(view, {2024, 3, 10}, {2024, 4, 30}, {2024, 3, 1});
    const QStringList shown = take_messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ADO访问出错:")));
    EXPECT_EQ(view.docs().ledger_page_count(), 2);
}

TEST_F(LedgerScreens, MonthlyLedgerKeepsItsSettlementDay)
{
    const QString ini = settings_file_path();
    {
        tongji_yuemingxizhang_view view(doc);
        view.initial_update();
        EXPECT_EQ(view.control<QComboBox>(1007)->currentText(), QStringLiteral("31"));
        EXPECT_EQ(profile::get_string(ini, QStringLiteral("tongji"), QStringLiteral("jiesuanri")),
                  QStringLiteral("31"));
        auto* combo = view.control<QComboBox>(1007);
        combo->setCurrentIndex(combo->findText(QStringLiteral("25")));
        compute(view, {2024, 3, 1}, {2024, 4, 30}, {2024, 3, 1});
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(view.jiesuanri, 25);
        // 面粉: 20 stock-ins from 10 to 24 March and its totals, a stock-out on 2 April and its
        // totals: 25 rows, two pages. 大米: a stock-in on 1 March, a stock-out on 5 March and the
        // totals: one page.
        ASSERT_EQ(view.docs().ledger_page_count(), 3);
        EXPECT_EQ(view.docs().mulu[0].kemu, QStringLiteral("面粉"));
        EXPECT_EQ(view.docs().mulu[0].zhi_ye, 2);
        EXPECT_EQ(view.docs().book().pages[1].rows.size(), 6u);
        screenshot(view, QStringLiteral("monthly_ledger_view.png"));

        view.set_export_folder(exports);
        click(view.form(), 1065);
        EXPECT_TRUE(take_messages().isEmpty());
        const QJsonObject pages = read_xlsx(the_export(), 1);
        const QString texts = sheet_texts(pages);
        EXPECT_TRUE(texts.contains(QStringLiteral("本月合计")));
        EXPECT_TRUE(texts.contains(QStringLiteral("摘 要")));
        // The first stock-in's quantity, unit price and balance quantity are numbers.
        for (const char* figure : {"J11", "K11", "AH11"})
            EXPECT_TRUE(pages[QStringLiteral("cells")][QString::fromLatin1(figure)][QStringLiteral("value")].isDouble())
                << figure;
    }
    EXPECT_EQ(profile::get_string(ini, QStringLiteral("tongji"), QStringLiteral("jiesuanri")),
              QStringLiteral("25"));
    {
        tongji_yuemingxizhang_view again(doc);
        again.initial_update();
        EXPECT_EQ(again.control<QComboBox>(1007)->currentText(), QStringLiteral("25"));
    }
    ASSERT_TRUE(profile::write_string(ini, QStringLiteral("tongji"), QStringLiteral("jiesuanri"),
                                      QStringLiteral("40")));
    {
        tongji_yuemingxizhang_view too_late(doc);
        too_late.initial_update();
        EXPECT_EQ(too_late.control<QComboBox>(1007)->currentText(), QStringLiteral("31"));
        take_messages();
        // The settings file cannot be written: the book is shown, the failed write said.
        QFile::remove(ini);
        QDir().mkpath(ini);
        compute(too_late, {2024, 3, 1}, {2024, 4, 30}, {2024, 3, 1});
        EXPECT_EQ(take_messages(), QStringList{QStringLiteral("结算日没有保存到设置文件中。")});
        EXPECT_GE(too_late.docs().ledger_page_count(), 2);
    }
}

TEST_F(LedgerScreens, AFailedExportSaysSoOnceAndOpensNothing)
{
    tongji_mingxizhang_view view(doc);
    view.initial_update();
    compute(view, {2024, 3, 10}, {2024, 4, 30}, {2024, 3, 1});
    take_messages();
    // The export folder is a file: nothing can be saved there.
    QFile blocker(exports);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    view.set_export_folder(exports);
    click(view.form(), 1065);
    EXPECT_EQ(take_messages().size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

// 取消 on the progress of either ledger's export, pressed once the contents are written and
// before the ledger pages are: no file and no part of one is left in the folder, none stays
// open, nothing opens and nothing is said; the book stays, and the same export then saves.
TEST_F(LedgerScreens, AnExportCancelledMidwayLeavesNoFile)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<report_view>()> make;
    } screens[] = {
        {"统计明细账", [&] { return std::make_unique<tongji_mingxizhang_view>(doc); }},
        {"按月统计明细账", [&] { return std::make_unique<tongji_yuemingxizhang_view>(doc); }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        const std::unique_ptr<report_view> view = screen.make();
        view->initial_update();
        compute(*view, {2024, 3, 1}, {2024, 4, 30}, {2024, 3, 1});
        ASSERT_TRUE(take_messages().isEmpty());
        const int pages = view->preview()->source()->page_count();
        ASSERT_GE(pages, 3); // the contents and two ledger pages at least
        view->set_export_folder(exports);

        progress_dialog::set_shown_after(0);
        int seen_at = -1;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            QProgressDialog* d = progress_dialog::current();
            if (d && d->isVisible() && seen_at < 0) {
                seen_at = d->value();
                d->findChild<QPushButton*>()->click();
            }
        });
        presser.start(0);
        const std::string files_before = open_files();
        click(view->form(), 1065);
        const std::string files_after = open_files();
        presser.stop();
        progress_dialog::set_shown_after(500);

        EXPECT_EQ(seen_at, 1) << "stopped after the contents";
        EXPECT_EQ(files_after, files_before);
        EXPECT_TRUE(QDir(exports).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(view->preview()->source()->page_count(), pages);

        click(view->form(), 1065);
        const QString saved = the_export();
        EXPECT_FALSE(saved.isEmpty());
        EXPECT_EQ(opened, QStringList{saved});
        QFile::remove(saved);
        opened.clear();
    }
}
