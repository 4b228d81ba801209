// Every report screen as the main frame opens it, before its first 统计.
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "platform/sheet/file_opener.h"
#include "reports/engine/views/report_view.h"
#include "shell/look_profile.h"
#include "shell/main_frame.h"
#include "shell/module_table.h"
#include "shell/workspace_area.h"

#include "support/open_files.h"
#include "ui/recording_sink.h"

#include <QAbstractButton>
#include <QDir>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// The screen's 导出 (导 出, 导出报表) button.
QAbstractButton* export_button(QWidget& view)
{
    // Spaces are removed before comparing, so 导 出 matches too. Disabled buttons are skipped, and
    // the first match is returned.
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (const QString text = b->text().remove(u' ');
            b->isEnabled() && (text == QStringLiteral("导出") || text == QStringLiteral("导出报表")))
            return b;
    // A screen without an enabled export button gives null and is not tried.
    return nullptr;
}

} // namespace

// Before any 统计 a report holds only its blank form, or the empty book its opening computed:
// 导出 says so, saves nothing and holds no file open, on every report screen alike.
TEST(ReportScreens, AnExportBeforeAnyCountSaysThereIsNothingAndLeavesNothing)
{
    const program_dir dir;
    dir.execute(QStringLiteral("INSERT INTO xiangmu_info (name) VALUES ('一食堂')"));
    connect_globals(dir);
    current_user.quanxian = 0xFFFFFFFFu;
    recording_sink sink;
    QStringList opened;
    // The opener records instead of opening, and the list must still be empty at the end: no
    // export got as far as opening a file.
    sheet::set_file_opener([&](const QString& file) {
        opened << file;
        return true;
    });
    temp_dir home;
    CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, *data_doc);
    frame.resize(1280, 800);
    frame.show();
    const QString folder = home.file(QStringLiteral("exports"));

    QStringList tried;
    for (const module_entry& m : module_table()) {
        if (!m.make_view)
            continue;
        frame.on_command(m.command_ids[0]);
        QMdiSubWindow* module = frame.workspace()->activeSubWindow();
        ASSERT_NE(module, nullptr) << m.title.toStdString();
        auto* view = qobject_cast<report_view*>(module->widget());
        // The report view is either the frame's widget itself or one of its descendants.
        if (!view)
            view = module->widget()->findChild<report_view*>();
        if (QAbstractButton* button = view ? export_button(*view) : nullptr) {
            // The folder lies under this test's home, so its emptiness reflects only these
            // exports.
            view->set_export_folder(folder);
            sink.messages.clear();
            // The process's open files before the click are compared with those after, so a handle
            // left open by the failed export shows up.
            const std::string before = open_files();
            button->click();
            EXPECT_EQ(open_files(), before) << m.title.toStdString();
            // Exactly one message per click; it is cleared before each screen.
            ASSERT_EQ(sink.messages.size(), 1u) << m.title.toStdString();
            EXPECT_EQ(sink.messages[0].text, QStringLiteral("没有可导出的内容，请先统计。"))
                << m.title.toStdString();
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << m.title.toStdString();
            tried << m.title;
        }
        // Closing each module makes the next command open a new frame, which then becomes the
        // active child.
        module->close();
    }
    sheet::set_file_opener({});
    EXPECT_TRUE(opened.isEmpty());
    // These five screens must have been tried, so a report screen that loses its export button
    // cannot pass unnoticed.
    for (const char* title : {"统计明细账", "统计总账", "每日台账统计", "统计采购单", "物资盘点"})
        EXPECT_TRUE(tried.contains(QString::fromUtf8(title))) << title;
}
