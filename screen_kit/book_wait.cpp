#include "screen_kit/book_wait.h"

#include "data/clarquent_doc.h"

#include "platform/ui/progress_dialog.h"

#include <QApplication>

void wait_with_window_alive(ClarquentDoc& doc)
{
    doc.set_lock_wait([]() -> std::unique_ptr<work_progress> {
        // Over the dialog being confirmed, else the window in front.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        return std::make_unique<progress_dialog>(
            owner, QStringLiteral("数据库正被另一个程序写入,正在等待"));
    });
}
