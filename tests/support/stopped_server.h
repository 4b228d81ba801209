#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

// A server process that stops answering (stopped, as a machine that hangs) until the test
// resumes it, from the check the program asks while it waits (after so many asks, not after so
// much time: a loaded machine asks as often). Should nothing resume it, it goes on by itself
// after a long while, so a program that never asks fails its test instead of hanging it.
class stopped_server {
public:
    explicit stopped_server(int pid) : m_pid(pid)
    {
        ::kill(m_pid, SIGSTOP);
        m_safety = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_resumed; })) {
                m_by_itself = true;
                m_resumed = true;
                ::kill(m_pid, SIGCONT);
            }
        });
    }
    ~stopped_server()
    {
        resume();
        m_safety.join();
    }
    stopped_server(const stopped_server&) = delete;
    stopped_server& operator=(const stopped_server&) = delete;

    void resume()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_resumed) {
                m_resumed = true;
                ::kill(m_pid, SIGCONT);
            }
        }
        m_changed.notify_all();
    }
    bool resumed() const
    {
        const std::lock_guard lock(m_mutex);
        return m_resumed;
    }
    // Nothing the test did resumed it: the program never asked while it waited.
    bool resumed_by_itself() const
    {
        const std::lock_guard lock(m_mutex);
        return m_by_itself;
    }

private:
    int m_pid;
    mutable std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    bool m_resumed = false;
    bool m_by_itself = false;
    std::thread m_safety;
};
