#include "data/doc/change_attempts.h"

#include <algorithm>
#include <random>
#include <thread>

namespace {

// Up to the conflicts met so far times the run that met the last (at least 10 ms): changes
// that take long on a loaded server spread out as far as they last.
std::chrono::microseconds conflict_pause(int conflicts, std::chrono::steady_clock::duration run)
{
    thread_local std::minstd_rand random{std::random_device{}()};
    const long long run_us = std::chrono::duration_cast<std::chrono::microseconds>(run).count();
    const long long step = std::clamp<long long>(run_us, 10000, 1000000);
    std::uniform_int_distribution<long long> spread(0, step * conflicts);
    return std::chrono::microseconds(spread(random));
}

} // namespace

bool change_attempts::again_after(const ado::database_error& error)
{
    if (error.transaction_conflict()) {
        if (++m_conflicts >= conflict_attempts)
            return false;
        std::this_thread::sleep_for(
            conflict_pause(m_conflicts, std::chrono::steady_clock::now() - m_run_began));
        m_run_began = std::chrono::steady_clock::now();
        ++m_runs;
        return true;
    }
    if (error.lock_wait_ended()) {
        if (!keep_waiting())
            return false;
        ++m_runs;
        return true;
    }
    return false;
}

bool change_attempts::keep_waiting()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_lock_waited) {
        m_lock_waited = true;
        m_give_up = now + lock_wait_limit;
    }
    if (now >= m_give_up)
        return false;
    if (!m_made_by)
        return true;
    if (!m_waiting)
        m_waiting = m_made_by();
    m_wait_stopped = m_waiting && !m_waiting->go_on();
    return !m_wait_stopped;
}
