#pragma once

#include <sql.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ado::odbc {

// The thread a session's driver calls wait for the server on while the session's own thread
// asks its work tick. Started with the first call and kept for the next: a save runs many short
// statements, and a thread started for each would cost more than some of them.
class watched_call {
public:
    watched_call() = default;
    ~watched_call();
    watched_call(const watched_call&) = delete;
    watched_call& operator=(const watched_call&) = delete;

    // Runs `call` on the thread and waits until it has returned, asking `go_on` every 20 ms;
    // the first time it says stop, `stop` is called (the wait goes on, still asking). What
    // `call` throws is thrown here, as is what `go_on` or `stop` first throws, once `call` has
    // returned. When no thread can be started, `call` runs on the caller's thread, unasked.
    SQLRETURN run(const std::function<SQLRETURN()>& call, const std::function<bool()>& go_on,
                  const std::function<void()>& stop);

private:
    void serve(); // the thread

    std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    const std::function<SQLRETURN()>* m_call = nullptr; // handed over, not yet taken
    bool m_done = false;
    SQLRETURN m_rc = SQL_ERROR;
    std::exception_ptr m_failure;
    bool m_quit = false;
    std::thread m_thread;
};

// Waits on `changed` until `done`, asking `ask` every 20 ms with the lock let go, so the window
// stays alive; what `ask` says or throws is not heard.
template <class Done>
void wait_asking(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Done done,
                 const std::function<bool()>& ask)
{
    while (!changed.wait_for(lock, std::chrono::milliseconds(20), done)) {
        lock.unlock();
        try {
            ask();
        } catch (...) {
        }
        lock.lock();
    }
}

// Runs `work` (which must not throw) on a thread of its own and waits for it, asking `ask`
// every 20 ms so the window stays alive; what `ask` says or throws is not heard: the work
// cannot be stopped, only waited for (the driver freeing a statement the server must answer).
// When no thread can be started, the work is done on the caller's thread, unasked.
void wait_alive(const std::function<void()>& work, const std::function<bool()>& ask);

} // namespace ado::odbc
