// The shared report-view handlers on a real view: preview, page buttons, combos, print, a
// refused build, and a screenshot of the preview.
#include "report_samples.h"

#include "support/open_files.h"
#include "support/screen_test.h"
#include "support/shot_file.h"

#include "data/doc/result_text.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"
#include "platform/heap_policy.h"
#include "platform/sheet/file_opener.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/sorted_combo_box.h"
#include "platform/ui/template_helpers.h"
#include "reports/engine/qzv_page_set.h"
#include "reports/engine/report_error.h"
#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_combos.h"
#include "reports/engine/views/report_export.h"
#include "reports/engine/views/report_layouts.h"
#include "reports/engine/views/report_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>

#include <memory>

namespace {

// These are the ids of the 统计 and print buttons in the template below. The view binds them in its
// constructor, and the tests click them by id.
constexpr int query_button = 1050;
constexpr int print_button = 1064;

// Built once and shared by every view in this file. The tests drive the page controls by id: 1018
// goes to the first page, 1041 back one, 1040 on one, 1042 to the last, and 1044 to the page typed
// into 1045; 1043 reads ' / total'.
const ui::dialog_template& sample_template()
{
    using namespace ui::kinds;
    static const ui::dialog_template t = ui::make_template(
        900, QStringLiteral("物资出库台账"), 600, 300, QStringLiteral("宋体"), 9,
        {
            {-1, label, QStringLiteral("项目"), 7, 9, 20, 8},
            {1002, combo, {}, 30, 7, 80, 100, ui::style_drop_list | ui::style_sorted},
            {1006, combo, {}, 120, 7, 80, 100, ui::style_sorted},
            {1020, combo, {}, 210, 7, 80, 100, ui::style_sorted},
            {query_button, button, QStringLiteral("统计"), 300, 6, 40, 14},
            {print_button, button, QStringLiteral("打印当前页"), 345, 6, 50, 14},
            {1018, button, QStringLiteral("首页"), 7, 26, 30, 14},
            {1041, button, QStringLiteral("上页"), 40, 26, 30, 14},
            {1040, button, QStringLiteral("下页"), 73, 26, 30, 14},
            {1042, button, QStringLiteral("尾页"), 106, 26, 30, 14},
            {1045, edit, {}, 140, 26, 25, 14},
            {1043, label, QStringLiteral("/"), 168, 29, 25, 8},
            {1044, button, QStringLiteral("定位"), 195, 26, 30, 14},
            {1012, picker, {}, 240, 26, 60, 14},
            {1013, picker, {}, 305, 26, 60, 14},
            {1001, edit, {}, 370, 26, 50, 14},
            {1003, edit, {}, 425, 26, 50, 14},
            {1019, label, QStringLiteral("Custom1"), 7, 45, 500, 200},
        });
    return t;
}

// A single-table screen as a report screen builds it on the engine.
class sample_view : public report_view {
public:
    // The template and a single-table preview go to the base class, and both buttons are bound
    // here, before any initial update.
    explicit sample_view(ClarquentDoc& doc)
        : report_view(sample_template(), preview_kind::single_table), m_doc(doc)
    {
        on_button(query_button, [this] { query(); });
        on_button(print_button, [this] { on_print_current_page(); });
    }

    // Body rows the next 统计 builds; 0 leaves only the title and heading rows.
    int rows = 0;
    // When set, the build asks the model to merge from row 3 up to row 2. The model refuses, with
    // the message that ARefusedBuildIsShownAndTheViewGoesOn expects.
    bool faulty = false;
    // The table the preview shows. show_source hands it over in on_initial_update, and each 統计
    // rebuilds it in place.
    qzv_table model;

protected:
    void on_initial_update() override
    {
        // The base runs first, then the model is attached with the ledger page setup, so the page
        // controls read ' / 0' before any 统计. The three combos are filled from the document after
        // that.
        report_view::on_initial_update();
        show_source(&model, report::ledger_page_setup());
        report::fill_xiangmu_combo(m_doc, control<ui::sorted_combo_box>(1002), this);
        report::fill_shipin_type_combo(m_doc, control<ui::sorted_combo_box>(1006), this);
        report::fill_gonghuoshang_combo(m_doc, control<ui::sorted_combo_box>(1020), this);
    }

private:
    // A 统计 as every report screen runs it; the sample builds in place.
    void query()
    {
        // run_report takes three steps: a check that returns result_ok to go on, a build that is
        // given a work_progress, and a step after the build. NoProgressDialogOverTheClosingMessage
        // expects that last step not to run when the check returns a failure text or the build
        // throws.
        run_report(m_doc, {[] { return result_ok; },
                           [this](work_progress&) {
                               build_sample_ledger(model, rows);
                               if (faulty)
                                   model.merge_range(3, 0, 2, 0);
                           },
                           [] {}});
        // This runs after run_report returns, whether the build succeeded or not, so the preview
        // and page buttons follow the model as the build left it.
        refresh_pages();
    }

    ClarquentDoc& m_doc;
};

// Builds the set's documents as a 统计 of the view does.
void count_documents(report_view& v, ClarquentDoc& doc, qzv_page_set& set, int documents)
{
    // Each document gets one body row in three columns, and the tests count one page per document.
    v.run_report(doc, {[] { return result_ok; },
                       [&](work_progress&) {
                           for (int i = 0; i < documents; ++i)
                               build_sample_ledger(set.add_document(), 1, 3);
                       },
                       [&] { v.refresh_pages(); }});
}

class ReportView : public screen_test {
protected:
    // ASSERT_NO_FATAL_FAILURE stops the test when set_up_screens fails an assertion, so no view is
    // built on a failed setup.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(set_up_screens(conn)); }
    void TearDown() override { tear_down_screens(); }

    // The control must exist, because the pointer is used without a check.
    static bool enabled(QWidget* host, int id) { return ui::find_control<QWidget>(host, id)->isEnabled(); }
    // Reads the QLineEdit when the id names one, and otherwise the QLabel of that id, which must
    // exist.
    static QString text_of(QWidget* host, int id)
    {
        if (auto* e = ui::find_control<QLineEdit>(host, id))
            return e->text();
        return ui::find_control<QLabel>(host, id)->text();
    }

    ado::connection conn;
};

TEST_F(ReportView, PageButtonsFollowThePages)
{
    sample_view v(doc);
    v.initial_update();
    QWidget* f = v.form();
    // Before any 统计 the preview has no pages: it shows page 0, every page control is off, and the
    // edit reads 0.
    EXPECT_EQ(v.preview()->current_page(), 0);
    for (int id : {1018, 1041, 1040, 1042, 1044, 1045})
        EXPECT_FALSE(enabled(f, id)) << id;
    EXPECT_EQ(text_of(f, 1043), QStringLiteral(" / 0"));
    EXPECT_EQ(text_of(f, 1045), QStringLiteral("0"));

    // 5 * 37 = 185 body rows make five full pages. The view opens on page 1, where 1041 is off and
    // 1040 is on.
    v.rows = rows_for_pages(5);
    click(f, query_button);
    EXPECT_EQ(v.preview()->current_page(), 1);
    EXPECT_EQ(text_of(f, 1043), QStringLiteral(" / 5"));
    EXPECT_FALSE(enabled(f, 1041));
    EXPECT_TRUE(enabled(f, 1040));

    click(f, 1040);
    EXPECT_EQ(v.preview()->current_page(), 2);
    click(f, 1042);
    EXPECT_EQ(v.preview()->current_page(), 5);
    EXPECT_FALSE(enabled(f, 1040)) << "下页 on the last page";
    click(f, 1041);
    EXPECT_EQ(v.preview()->current_page(), 4);

    type(f, 1045, QStringLiteral("3"));
    click(f, 1044);
    EXPECT_EQ(v.preview()->current_page(), 3);
    // A non-number is refused: the page stays at 3 and the edit goes back to 3.
    type(f, 1045, QStringLiteral("abc"));
    click(f, 1044);
    EXPECT_EQ(v.preview()->current_page(), 3);
    EXPECT_EQ(text_of(f, 1045), QStringLiteral("3")) << "a refused entry disappears";
    click(f, 1018);
    EXPECT_EQ(v.preview()->current_page(), 1);

    // A new query with fewer pages than the page shown shows its last page.
    click(f, 1042);
    // 2 * 37 rows make two pages, built while page 5 is shown.
    v.rows = rows_for_pages(2);
    click(f, query_button);
    EXPECT_EQ(v.preview()->current_page(), 2);
    EXPECT_EQ(text_of(f, 1043), QStringLiteral(" / 2"));
    // None of the steps above raises a message.
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(ReportView, ARefusedBuildIsShownAndTheViewGoesOn)
{
    sample_view v(doc);
    v.initial_update();
    // Three rows fit on one page. The faulty build is refused and its message shown, and the next
    // good 统计 still reaches page 1.
    v.rows = 3;
    v.faulty = true;
    click(v.form(), query_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("start必须小于等于end")});
    v.faulty = false;
    click(v.form(), query_button);
    EXPECT_EQ(v.preview()->current_page(), 1);
}

TEST_F(ReportView, CombosHoldTheReferenceData)
{
    // Two projects, one category and one supplier are stored before the view exists, so
    // on_initial_update finds them.
    for (const char* name : {"西食堂", "东食堂"}) {
        jgxiangmu_info p;
        p.name = QString::fromUtf8(name);
        ASSERT_EQ(doc.add_xiangmu_info(&p), QStringLiteral("OK"));
    }
    jgshipin_type category;
    category.name = QStringLiteral("蔬菜");
    ASSERT_EQ(doc.add_shipin_type(&category), QStringLiteral("OK"));
    jggonghuoshang_info supplier;
    supplier.name = QStringLiteral("城东菜场");
    ASSERT_EQ(doc.add_gonghuoshang_info(&supplier), QStringLiteral("OK"));

    sample_view v(doc);
    v.initial_update();
    auto* projects = v.control<ui::sorted_combo_box>(1002);
    ASSERT_EQ(projects->count(), 2);
    EXPECT_EQ(projects->itemText(0), QStringLiteral("东食堂")) << "the combo sorts";
    // In the template only 1002 is a drop list, and only it starts with an item chosen; 1006 and
    // 1020 start with none.
    EXPECT_EQ(projects->currentIndex(), 0);
    auto* categories = v.control<ui::sorted_combo_box>(1006);
    EXPECT_EQ(categories->count(), 1);
    EXPECT_EQ(categories->currentIndex(), -1);
    auto* suppliers = v.control<ui::sorted_combo_box>(1020);
    ASSERT_EQ(suppliers->count(), 1);
    EXPECT_EQ(suppliers->currentIndex(), -1);
    EXPECT_GT(int(suppliers->item_data(0)), 0) << "the supplier id";
}

TEST_F(ReportView, PrintsThePageShown)
{
    sample_view v(doc);
    v.initial_update();
    // Printing writes page.pdf in the test folder.
    v.set_print_destination({dir.file(QStringLiteral("page.pdf"))});
    v.rows = rows_for_pages(3);
    click(v.form(), query_button);
    // The view is on the last of three pages, so the print button prints that page.
    click(v.form(), 1042);
    click(v.form(), print_button);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("page.pdf"))));
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(ReportView, ExportsTheTableUnderTheViewTitle)
{
    QStringList opened;
    // The opener is replaced so it catches the path the export hands over instead of starting a
    // program.
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    sample_view v(doc);
    v.initial_update();
    v.set_export_folder(dir.file(QStringLiteral("exports")));
    v.rows = 3;
    click(v.form(), query_button);
    v.on_export();
    // The opener is reset before the assertions, because a failed ASSERT returns at once and would
    // leave the catcher installed for later tests.
    sheet::set_file_opener({});
    ASSERT_EQ(opened.size(), 1);
    // The saved file takes the template's title 物资出库台账 with an .xlsx ending.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/物资出库台账.xlsx")));
    EXPECT_TRUE(take_messages().isEmpty());
}

// Before any 统计 there is nothing to export: it says so and saves nothing.
TEST_F(ReportView, AnExportBeforeAnyCountSaysThereIsNothingToExport)
{
    QStringList opened;
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    sample_view v(doc);
    v.initial_update();
    const QString folder = dir.file(QStringLiteral("exports"));
    v.set_export_folder(folder);
    // This is called before any 统计, so the model holds nothing to export.
    v.on_export();
    sheet::set_file_opener({});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("没有可导出的内容，请先统计。")});
    // Hidden files count too, so not even a hidden partial file may be left in the folder.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ReportView, PreviewShowsTheRealPage)
{
    sample_view v(doc);
    // The view is shown at a fixed size so the preview's geometry and the grab come from a real
    // window.
    v.resize(1100, 760);
    v.show();
    v.initial_update();
    v.rows = rows_for_pages(2);
    click(v.form(), query_button);
    // Lets the show and the layout take effect before the geometry is read.
    QApplication::processEvents();
    // The preview fills the view below its top-left corner, 5 pixels short of the right edge.
    const QRect preview = v.preview()->geometry();
    // QRect::right() is left + width - 1, hence the extra - 1. The preview ends 5 pixels short of
    // the viewport's right edge and 10 short of its bottom.
    EXPECT_EQ(preview.right(), v.viewport()->width() - 5 - 1);
    EXPECT_EQ(preview.bottom(), v.viewport()->height() - 10 - 1);

    const QImage shot = v.grab().toImage();
    // The screenshot is saved under the build folder named by STOREROOM_BINARY_DIR, in a subfolder
    // that mkpath creates if needed.
    const QString dir_path = QStringLiteral(STOREROOM_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir_path);
    ASSERT_TRUE(save_shot(shot, dir_path + QStringLiteral("/report_preview.png")));

    // Inside the page's margins the table's lines show: dark pixels in the preview.
    const QImage page = v.preview()->viewport()->grab().toImage();
    int dark = 0;
    // Scans x from 40 to 699 and y from 60 to 299, cut to the image size, and counts pixels with a
    // gray level under 100. More than 500 such pixels means table lines were drawn there.
    for (int y = 60; y < std::min(page.height(), 300); ++y)
        for (int x = 40; x < std::min(page.width(), 700); ++x)
            dark += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(dark, 500);
}

// A screen of the ledger layout: its initial update and data exchange come from the engine.
class ledger_view : public report_view {
public:
    // Like sample_view, except that its initial update and data exchange are the engine's ledger
    // functions, and it binds no buttons.
    explicit ledger_view(ClarquentDoc& doc)
        : report_view(sample_template(), preview_kind::single_table), m_doc(doc) {}
    qzv_table model;
    report::report_query_inputs inputs;

protected:
    void on_initial_update() override { report::ledger_initial_update(*this, m_doc, model); }
    void do_data_exchange(ui::data_exchange& dx) override
    {
        // update_data(true) runs this to fill inputs from the controls, as
        // LedgerLayoutInitialUpdateAndInputs checks.
        report::exchange_query_inputs(dx, inputs);
    }

private:
    ClarquentDoc& m_doc;
};

TEST_F(ReportView, LedgerLayoutInitialUpdateAndInputs)
{
    jgxiangmu_info p;
    p.name = QStringLiteral("东食堂");
    ASSERT_EQ(doc.add_xiangmu_info(&p), QStringLiteral("OK"));
    ledger_view v(doc);
    v.initial_update();
    // ledger_initial_update sets the ledger page setup on the model itself.
    EXPECT_EQ(v.model.page_setup().top_mm, 15.4);
    EXPECT_EQ(v.model.page_setup().left_mm, 9.0);
    // This is an A4 page at 96 dpi: 210 mm * 96 / 25.4 = 793.7 and 297 mm gives 1122.5, both cut
    // to whole pixels.
    EXPECT_EQ(v.preview()->total_size(), QSize(793, 1122));
    EXPECT_EQ(text_of(v.form(), 1043), QStringLiteral(" / 0"));
    // With only one project stored, it is chosen at once.
    EXPECT_EQ(v.control<ui::sorted_combo_box>(1002)->currentText(), QStringLiteral("东食堂"));

    type(v.form(), 1001, QStringLiteral("青禾农场"));
    type(v.form(), 1003, QStringLiteral("白菜"));
    // Controls go to inputs here: edit 1001 feeds qiye_name and edit 1003 feeds name.
    ASSERT_TRUE(v.update_data(true));
    EXPECT_EQ(v.inputs.qiye_name, QStringLiteral("青禾农场"));
    EXPECT_EQ(v.inputs.name, QStringLiteral("白菜"));
    // Day numbers are compared so the time of day does not matter; the start date defaults to
    // today.
    EXPECT_EQ(int(v.inputs.date_from.day_number()), int(ado::ole_date::now().day_number())) << "today";
}

TEST_F(ReportView, PageSetPreviewStartsEmpty)
{
    // A bare report_view, so the test attaches the source and refreshes the pages by hand.
    report_view v(sample_template(), report_view::preview_kind::page_set);
    qzv_page_set set;
    v.initial_update();
    v.show_source(&set, report::form_page_setup());
    // An empty set shows page 0.
    EXPECT_EQ(v.preview()->current_page(), 0);
    EXPECT_EQ(v.preview()->total_size(), QSize(793, 366));
    for (int i = 0; i < 3; ++i)
        build_sample_ledger(set.add_document(), 1, 3);
    // Three one-page documents give page 1 of 3 after the refresh.
    v.refresh_pages();
    EXPECT_EQ(v.preview()->current_page(), 1);
    EXPECT_EQ(text_of(v.form(), 1043), QStringLiteral(" / 3"));
    EXPECT_TRUE(v.preview()->set_zoom(1.45));
    // Zero and negative zooms are refused and leave the zoom at 1.45.
    EXPECT_FALSE(v.preview()->set_zoom(0));
    EXPECT_FALSE(v.preview()->set_zoom(-2));
    EXPECT_EQ(v.preview()->zoom(), 1.45);
    // Zooms out of range are accepted but clamped: 50 becomes 10 and 0.01 becomes 0.1.
    EXPECT_TRUE(v.preview()->set_zoom(50));
    EXPECT_EQ(v.preview()->zoom(), 10.0);
    EXPECT_TRUE(v.preview()->set_zoom(0.01));
    EXPECT_EQ(v.preview()->zoom(), 0.1);
}

// 取消 on the progress dialog of an export, pressed once the dialog shows: nothing is saved or
// opened, no part of the file is left in the folder, and the pages stay as they were.
TEST_F(ReportView, AnExportCancelledThroughItsProgressDialogLeavesNothing)
{
    QStringList opened;
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    report_view v(sample_template(), report_view::preview_kind::page_set);
    qzv_page_set set;
    v.initial_update();
    v.show_source(&set, report::form_page_setup());
    // Six documents make six pages, built the way a 统计 would build them.
    count_documents(v, doc, set, 6);
    const QString folder = dir.file(QStringLiteral("exports"));
    v.set_export_folder(folder);

    // A delay of 0 shows the progress dialog at once, so the timer below can find it.
    progress_dialog::set_shown_after(0);
    int seen_at = -1;
    QTimer presser;
    // A timer with a 0 interval fires whenever the export lets events through. The first time the
    // dialog is visible, it records the progress value and clicks the dialog's first push button,
    // checked to read 取消, once.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QProgressDialog* d = progress_dialog::current();
        if (d && d->isVisible() && seen_at < 0) {
            seen_at = d->value();
            auto* cancel = d->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
            cancel->click();
        }
    });
    presser.start(0);
    // The open file handles before and after the export must match, so the cancelled export must
    // close whatever it opened.
    const std::string files_before = open_files();
    v.on_export();
    const std::string files_after = open_files();
    presser.stop();
    // Restores the delay the other tests run with.
    progress_dialog::set_shown_after(500);
    sheet::set_file_opener({});

    EXPECT_EQ(files_after, files_before);
    EXPECT_GE(seen_at, 0) << "the dialog showed";
    // The cancel came before the last of the six pages.
    EXPECT_LT(seen_at, set.page_count());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The set keeps its six pages.
    EXPECT_EQ(set.page_count(), 6);
    EXPECT_TRUE(take_messages().isEmpty());

    // Without the cancel the same export completes.
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    // The same export, with no timer to cancel it, hands one file to the opener.
    v.on_export();
    sheet::set_file_opener({});
    EXPECT_EQ(opened.size(), 1);
}

// A report of one table shows its progress while the table is being written: 取消 stops the
// export there and nothing is saved.
TEST_F(ReportView, AOneTableExportCancelsWhileItsTableIsWritten)
{
    QStringList opened;
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    sample_view v(doc);
    v.initial_update();
    const QString folder = dir.file(QStringLiteral("exports"));
    v.set_export_folder(folder);
    // 6 * 37 rows make a single table of six pages.
    v.rows = rows_for_pages(6);
    click(v.form(), query_button);
    ASSERT_EQ(v.model.page_count(), 6);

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
    v.on_export();
    presser.stop();
    progress_dialog::set_shown_after(500);
    sheet::set_file_opener({});

    // A progress value from 1 to 5 when the dialog first showed means it appeared partway through
    // the six pages.
    EXPECT_GE(seen_at, 1);
    EXPECT_LT(seen_at, 6) << "shown before the table was written whole";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(take_messages().isEmpty());
}

// A message box runs its own event loop: whatever the work left behind (a dialog, a timer)
// shows up there. Every message of a quick export or 统计, and of one whose dialog had shown,
// opens with no progress dialog over it, and none appears afterwards.
TEST_F(ReportView, NoProgressDialogOverTheClosingMessage)
{
    // True while any top-level QProgressDialog is visible.
    const auto progress_shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                return true;
        return false;
    };
    QStringList said;
    QStringList under_progress;
    // Kept so it can be put back at the end.
    const ui::message_sink recorder = ui::installed_message_sink();
    ui::set_message_sink([&](const ui::message& m) {
        // Processing events here lets a dialog the work left pending show before progress_shown()
        // looks. answer_ok closes the message without a real box.
        QApplication::processEvents();
        said << m.text;
        if (progress_shown())
            under_progress << m.text;
        return ui::answer_ok;
    });
    // An opener that reports failure makes each finished export end in the message the two export
    // cases look for.
    sheet::set_file_opener([](const QString&) { return false; });

    report_view v(sample_template(), report_view::preview_kind::page_set);
    qzv_page_set set;
    v.initial_update();
    v.show_source(&set, report::form_page_setup());
    // Three documents to export.
    count_documents(v, doc, set, 3);
    v.set_export_folder(dir.file(QStringLiteral("exports")));
    int shown_count = 0;

    // Each case sets the dialog delay, runs its work, and names the text its one message must
    // contain.
    const struct {
        const char* what;
        int shown_after;
        std::function<void()> work;
        QString message;
    } cases[] = {
        {"a quick export", 500, [&] { v.on_export(); }, QStringLiteral("无法用默认程序打开它")},
        {"an export whose dialog showed", 0, [&] { v.on_export(); },
         QStringLiteral("无法用默认程序打开它")},
        {"a failed computation after a load", 0,
         [&] {
             // The check loads projects and then returns a failure text, which becomes the
             // message.
             v.run_report(doc, {[&] {
                                    std::vector<jgxiangmu_info> projects;
                                    (void)doc.load_xiangmu_info({}, projects);
                                    return QStringLiteral("读取失败");
                                },
                                [](work_progress&) {}, [&] { ++shown_count; }});
         },
         QStringLiteral("读取失败")},
        {"a refused build", 0,
         [&] {
             v.run_report(doc, {[] { return result_ok; },
                                [](work_progress& p) {
                                    // The build reports progress once and then throws; the
                                    // report_error's text becomes the message.
                                    p.advance(1, 2);
                                    throw report_error(QStringLiteral("无效的指针."));
                                },
                                [&] { ++shown_count; }});
         },
         QStringLiteral("无效的指针.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        progress_dialog::set_shown_after(c.shown_after);
        said.clear();
        under_progress.clear();
        c.work();
        progress_dialog::set_shown_after(500);
        // Exactly one message per case, with no progress dialog over it and none left after events
        // run.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(c.message)) << said[0].toStdString();
        EXPECT_TRUE(under_progress.isEmpty());
        QApplication::processEvents();
        EXPECT_FALSE(progress_shown());
        EXPECT_EQ(progress_dialog::current(), nullptr);
    }
    // The after-build step ran for neither failing case.
    EXPECT_EQ(shown_count, 0);
    sheet::set_file_opener({});
    ui::set_message_sink(recorder);
}

} // namespace

// A report screen closed after a long 统计 hands its pages' memory back to the system, which
// the heap policy keeps for the next build while the screen is open (nothing to measure under
// a sanitizer's allocator, which the C library's trim does not reach).
TEST_F(ReportView, ClosingGivesThePagesMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator";
#endif
    // Reads the second field of /proc/self/statm, the resident pages, and converts it to MiB using
    // 4096-byte pages: 25600 pages give 100. It returns 0 when the file cannot be read.
    const auto resident_mb = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0.0;
        return statm.readAll().split(' ').value(1).toDouble() * 4096 / (1 << 20);
    };
    // Applied before the view is built, so the 统计 below allocates under the policy.
    apply_heap_policy();
    auto v = std::make_unique<sample_view>(doc);
    v->initial_update();
    const double before = resident_mb();
    // 150000 body rows, about 4054 pages at the 37 body rows a ledger page holds.
    v->rows = 150000;
    click(v->form(), query_button);
    const double counted = resident_mb();
    // Destroying the view closes it; resident memory is read right after.
    v.reset();
    const double closed = resident_mb();
    // The C library's own thresholds again, for the tests after this one.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);

    ASSERT_GT(counted - before, 40) << "the pages take room";
    // Closing must give back more than three quarters of the growth. For example, with 200 MB
    // gained, closed may sit at most 50 MB above before.
    EXPECT_LT(closed - before, (counted - before) / 4)
        << "before " << before << " MB, counted " << counted << " MB, closed " << closed << " MB";
    EXPECT_TRUE(take_messages().isEmpty());
}
