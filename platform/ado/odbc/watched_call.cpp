#include "platform/ado/odbc/watched_call.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace ado::odbc {

watched_call::~watched_call()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

SQLRETURN watched_call::run(const std::function<SQLRETURN()>& call,
                            const std::function<bool()>& go_on, const std::function<void()>& stop)
{
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { serve(); });
        } catch (const std::system_error&) {
            // No thread to be had: the call runs here, unwatched, as it would without a tick.
            lock.unlock();
            return call();
        }
    }
    m_call = &call;
    m_done = false;
    m_changed.notify_all();
    // Never left before the call has returned: it runs on what the caller holds. Once stopped,
    // the check is still asked (its answer no longer heard): a server slow to end the call must
    // not freeze the window meanwhile.
    bool stopped = false;
    std::exception_ptr asked_failure;
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return m_done; })) {
        lock.unlock();
        try {
            if (!go_on() && !stopped) {
                stopped = true;
                stop();
            }
        } catch (...) {
            if (!stopped) {
                stopped = true;
                asked_failure = std::current_exception();
            }
        }
        lock.lock();
    }
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (asked_failure)
        std::rethrow_exception(asked_failure);
    return m_rc;
}

void watched_call::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_call; });
        if (m_quit)
            return;
        const std::function<SQLRETURN()>& call = *std::exchange(m_call, nullptr);
        lock.unlock();
        SQLRETURN rc = SQL_ERROR;
        std::exception_ptr failure;
        try {
            rc = call();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_rc = rc;
        m_failure = failure;
        m_done = true;
        m_changed.notify_all();
    }
}

void wait_alive(const std::function<void()>& work, const std::function<bool()>& ask)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            {
                const std::lock_guard lock(mutex);
                done = true;
            }
            changed.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here, the window waiting.
        work();
        return;
    }
    std::unique_lock lock(mutex);
    wait_asking(lock, changed, [&] { return done; }, ask);
    lock.unlock();
    worker.join();
}

} // namespace ado::odbc
