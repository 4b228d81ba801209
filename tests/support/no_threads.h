#pragma once

#include <pthread.h>

#include <cstddef>
#include <system_error>
#include <thread>

// While it lives, no new thread of this process can be started (std::thread throws
// std::system_error), as when the system has none left to give: each would need a stack larger
// than the address space.
class no_threads {
public:
    no_threads()
    {
        m_saved = pthread_getattr_default_np(&m_before) == 0;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, std::size_t(1) << 60);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    ~no_threads()
    {
        if (m_saved) {
            pthread_setattr_default_np(&m_before);
            pthread_attr_destroy(&m_before);
        }
    }
    no_threads(const no_threads&) = delete;
    no_threads& operator=(const no_threads&) = delete;

    // Whether a thread can still be started (a system that gives every thread its stack).
    static bool thread_starts()
    {
        try {
            std::thread([] {}).join();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

private:
    pthread_attr_t m_before;
    bool m_saved = false;
};
