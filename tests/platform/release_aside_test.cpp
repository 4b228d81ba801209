#include "platform/release_aside.h"

#include "support/no_threads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Tells, when it goes, which of the values it was and on which thread it went.
struct witness {
    struct seen {
        int number;
        std::thread::id thread;
    };
    struct log {
        std::mutex mutex;
        std::vector<seen> gone;
    };

    witness(int n, log* l) : number(n), to(l) {}
    witness(witness&& other) noexcept : number(other.number), to(std::exchange(other.to, nullptr)) {}
    witness& operator=(witness&&) = delete;
    ~witness()
    {
        if (!to)
            return;
        std::lock_guard lock(to->mutex);
        to->gone.push_back({number, std::this_thread::get_id()});
    }

    int number;
    log* to;
};

// With no thread to be had, a value is let go on the caller's thread, at once, instead of the
// program ending. First in this program, before the releasing thread has started.
TEST(ReleaseAside, WithNoThreadAValueGoesOnTheCallersThread)
{
    witness::log log;
    {
        const no_threads none;
        if (no_threads::thread_starts())
            GTEST_SKIP() << "this system starts a thread whatever stack it asks for";
        for (const bool give_back : {false, true})
            release_aside(witness(give_back ? 1 : 0, &log), give_back);
        std::lock_guard lock(log.mutex);
        ASSERT_EQ(log.gone.size(), 2u);
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(log.gone[std::size_t(n)].number, n);
            EXPECT_EQ(log.gone[std::size_t(n)].thread, std::this_thread::get_id());
        }
    }
    wait_for_releases();
}

// Values let go aside go on another thread than the caller's, in the order given, each once;
// the caller's own object is left empty at once, and waiting for the releases returns once
// every one of them is gone, whether the heap is given back after it or not.
TEST(ReleaseAside, ValuesGoOnAnotherThreadInTheirOrderAndTheWaitSeesThemGone)
{
    witness::log log;
    for (const bool give_back : {false, true}) {
        SCOPED_TRACE(give_back);
        log.gone.clear();
        std::vector<witness> values;
        for (int n = 0; n < 5; ++n)
            values.emplace_back(n, &log);
        for (witness& w : values)
            release_aside(std::move(w), give_back);
        for (const witness& w : values)
            EXPECT_EQ(w.to, nullptr) << "the caller's object is left empty";
        values.clear(); // their emptied shells tell nothing
        wait_for_releases();
        std::lock_guard lock(log.mutex);
        ASSERT_EQ(log.gone.size(), 5u);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(log.gone[std::size_t(n)].number, n);
            EXPECT_NE(log.gone[std::size_t(n)].thread, std::this_thread::get_id());
        }
    }
}

} // namespace
