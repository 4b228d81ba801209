#include "screen_kit/list_feed.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <QCoreApplication>

#include <utility>

namespace {

// How often the window takes its events during a load, and how often the rows read meanwhile go
// to the list (each time the view lays out every row's place again).
constexpr int events_every_ms = 40;
constexpr int rows_every_ms = 200;

} // namespace

list_feed::list_feed(ui::CQzvListCtrl& list, QWidget* owner, std::function<int()> rows_read,
                     std::function<void()> first_rows)
    : m_list(list), m_rows_read(std::move(rows_read)), m_first_rows(std::move(first_rows)),
      m_progress(owner, QStringLiteral("正在查询")),
      m_fence(&list)
{
    m_progress.leave_owner_usable();
    m_since_events.start();
    m_since_rows.start();
}

bool list_feed::advance(int done, int total)
{
    return m_progress.advance(done, total);
}

bool list_feed::go_on()
{
    const bool stopped = m_progress.cancelled();
    const bool first_rows = !stopped && m_list.item_count() == 0 && m_rows_read() > 0;
    if (first_rows && m_first_rows)
        std::exchange(m_first_rows, {})();
    if (!stopped && (first_rows || m_since_rows.elapsed() >= rows_every_ms)) {
        m_list.append_source_items(m_rows_read());
        m_since_rows.start();
    }
    if (first_rows || m_since_events.elapsed() >= events_every_ms) {
        QCoreApplication::processEvents();
        m_since_events.start();
    }
    if (m_progress.go_on())
        return true;
    // 取消 empties the list at once: the load may still wait for the server to end its
    // exchange under way (the window taking its events meanwhile) before it stops.
    if (!stopped)
        m_list.delete_all_items();
    return false;
}
