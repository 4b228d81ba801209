/*
 * Keeps one process-wide releaser, built on first use, whose worker thread lets go of the shared
 * pointers handed to it in the order given. add queues a value under the mutex and wakes the
 * worker. run takes values one at a time and lets each go with the mutex released; once the queue
 * has drained, it calls give_back_freed_heap if any queued value asked for it. wait blocks until
 * the queue is empty and the worker idle. The destructor sets m_quit, but the worker returns only
 * on an empty queue, so queued values are let go before it is joined.
 */
#include "platform/release_aside.h"

#include "platform/heap_policy.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

class releaser {
public:
    ~releaser()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(std::shared_ptr<void> value, bool give_back_heap)
    {
        bool handed = false;
        {
            std::lock_guard lock(m_mutex);
            // Started on first use, so no thread exists before the heap policy's restart.
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                }
            }
            if (m_thread.joinable()) {
                m_values.push_back(std::move(value));
                // The requests are merged: if any queued value asks, the worker trims once after
                // the queue drains.
                m_give_back = m_give_back || give_back_heap;
                handed = true;
            }
        }
        if (handed) {
            m_changed.notify_all();
            return;
        }
        // No thread to be had: let go here, the caller waiting.
        value.reset();
        if (give_back_heap)
            give_back_freed_heap();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_values.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_quit || !m_values.empty(); });
            if (m_values.empty())
                return;
            std::shared_ptr<void> value = std::move(m_values.front());
            m_values.pop_front();
            // busy covers the value being let go outside the lock, so wait() cannot return while
            // the queue is empty but that value still lives.
            m_busy = true;
            lock.unlock();
            value.reset();
            lock.lock();
            // Trimmed once the values that were waiting are all gone, not after each.
            if (m_values.empty() && std::exchange(m_give_back, false)) {
                lock.unlock();
                give_back_freed_heap();
                lock.lock();
            }
            // busy is cleared only once the queue is empty and any trim is done; every waiter is
            // then woken to check again.
            m_busy = !m_values.empty();
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<void>> m_values;
    bool m_give_back = false;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

releaser& the_releaser()
{
    // Built on the first call and destroyed when the program ends, when its destructor lets the
    // worker drain the queue and joins it.
    static releaser r;
    return r;
}

} // namespace

void release_aside(std::shared_ptr<void> value, bool give_back_heap)
{
    the_releaser().add(std::move(value), give_back_heap);
}

void wait_for_releases() { the_releaser().wait(); }
