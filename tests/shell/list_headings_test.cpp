#include "shell_fixture.h"

#include "data/settings/app_globals.h"
#include "shell/main_frame.h"
#include "shell/workspace_area.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// Every heading of every list in w fits its column as the screen set it: the text, measured in
// the header's font, plus the style's margins on both sides.
void expect_headings_fit(const QWidget& w, const QString& screen)
{
    const auto lists = w.findChildren<ui::CQzvListCtrl*>();
    EXPECT_FALSE(lists.isEmpty()) << screen.toStdString();
    for (const ui::CQzvListCtrl* list : lists) {
        const QHeaderView* header = list->header_ctrl();
        const QFontMetrics metrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < list->column_count(); ++c) {
            const QString heading = list->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_LE(metrics.horizontalAdvance(heading) + margins, list->column_width(c))
                << screen.toStdString() << ": " << heading.toStdString();
        }
    }
}

TEST(ListHeadings, NoHeadingOfTheMaintenanceUserAndLogScreensIsCut)
{
    const program_dir dir;
    connect_globals(dir);
    current_user.quanxian = 0xFFFFFFFFu;
    temp_dir home;
    CMainFrame frame(look_profile(home.file(QStringLiteral("profile.ini"))), 0xFFFFFFFFu, *data_doc);
    frame.resize(1280, 800);
    frame.show();
    // The category, material, unit, project, stock-out project, supplier, 规格 and
    // operation-log screens.
    for (const int command : {32789, 32775, 32790, 32793, 32877, 32878, 32881, 32796}) {
        frame.on_command(command);
        QCoreApplication::sendPostedEvents();
        const QMdiSubWindow* module = frame.workspace()->activeSubWindow();
        ASSERT_NE(module, nullptr) << command;
        expect_headings_fit(*module->widget(), module->windowTitle());
    }
    // The user-type and user dialogs.
    scripted_dialogs dialogs;
    for (int i = 0; i < 2; ++i) {
        dialogs.then([](QDialog& d) {
            expect_headings_fit(d, d.windowTitle());
            return ui::id_cancel;
        });
    }
    frame.on_command(32772);
    frame.on_command(32774);
    EXPECT_TRUE(dialogs.finished());
}

} // namespace
