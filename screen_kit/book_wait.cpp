/*
 * Makes factories of progress dialogs labelled with a wait message, and installs two on the
 * document: one for waits on another program's write lock, one for saves.
 */
#include "screen_kit/book_wait.h"

#include "data/clarquent_doc.h"

#include "platform/ui/progress_dialog.h"

#include <QApplication>

namespace {

// Over the dialog being confirmed, else the window in front.
ClarquentDoc::wait_progress progress_labelled(const QString& label)
{
    // The owner is looked up each time the factory runs, so the dialog opens over whatever is
    // modal or active then.
    return [label]() -> std::unique_ptr<work_progress> {
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        return std::make_unique<progress_dialog>(owner, label);
    };
}

} // namespace

std::function<std::unique_ptr<work_progress>()> book_lock_wait()
{
    return progress_labelled(QStringLiteral("数据库正被另一个程序写入,正在等待"));
}

void wait_with_window_alive(ClarquentDoc& doc)
{
    doc.set_lock_wait(book_lock_wait());
    doc.set_save_progress(progress_labelled(QStringLiteral("正在保存,请稍候")));
}
