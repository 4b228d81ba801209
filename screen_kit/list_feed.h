#pragma once

#include "platform/ui/input_fence.h"
#include "platform/ui/progress_dialog.h"
#include "platform/work_progress.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace ui {
class CQzvListCtrl;
}

// The go-on check of a list's load that shows the rows as they are read. Asked between the
// load's batches, it hands the list the rows read since it last did (rows_read: how many the
// load's list holds now, in the order shown, each added after the others), lets the window
// repaint and take the user's scrolling and picking in the list, and says stop after 取消,
// when the list is emptied at once, whatever the load still waits for before it stops.
// The first rows go to the list at the first batch; later ones every fifth of a second, so a
// long load does not spend its time announcing rows, while the window takes its events every
// few tens of milliseconds. Meanwhile the rest of the window
// takes no input (ui::input_fence) and "正在查询" shows after half a second, without keeping
// the list from the user. Closed (finish, or when this goes) before any message box.
// first_rows, when given, runs once, when the first rows read go to the list (before they do).
class list_feed : public work_progress {
public:
    list_feed(ui::CQzvListCtrl& list, QWidget* owner, std::function<int()> rows_read,
              std::function<void()> first_rows = {});
    list_feed(const list_feed&) = delete;
    list_feed& operator=(const list_feed&) = delete;

    bool advance(int done, int total) override;
    bool go_on() override;
    bool cancelled() const { return m_progress.cancelled(); }
    void finish() { m_progress.finish(); }

private:
    ui::CQzvListCtrl& m_list;
    std::function<int()> m_rows_read;
    std::function<void()> m_first_rows;
    progress_dialog m_progress;
    ui::input_fence m_fence;
    QElapsedTimer m_since_events;
    QElapsedTimer m_since_rows;
};
