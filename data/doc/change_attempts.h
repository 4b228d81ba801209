#pragma once

#include "platform/ado/database_error.h"
#include "platform/work_progress.h"

#include <chrono>
#include <functional>
#include <memory>

// Whether a change whose transaction failed (and was rolled back) is run again. On a server
// several programs change the same rows at once:
// - the server gives a transaction up for another's made at the same time (a serialization
//   failure or a deadlock): run again, a few times, each after a pause of a random length, up
//   to as long as the run took times the conflicts so far, so that two changes that met do not
//   meet again at once, however slow the server;
// - a statement waited for a row another program holds locked as long as one step of the
//   server's lock timeout: run again as long as the lock wait goes on, up to lock_wait_limit in
//   all, asking the wait's progress between the steps (made at the first step, as a busy file
//   book's wait is; its 取消 ends the wait).
// Any other error ends the change.
class change_attempts {
public:
    using wait_progress = std::function<std::unique_ptr<work_progress>()>;

    static constexpr int conflict_attempts = 8;
    static constexpr std::chrono::milliseconds lock_wait_limit{10000};

    // made_by may be empty: the change then waits without asking.
    explicit change_attempts(const wait_progress& made_by) : m_made_by(made_by) {}

    bool again_after(const ado::database_error& error);

    // How often the change ran (1 for the first run).
    int runs() const { return m_runs; }
    // Whether the wait for a locked row ended by the progress's 取消.
    bool wait_stopped() const { return m_wait_stopped; }

private:
    bool keep_waiting();

    const wait_progress& m_made_by;
    std::unique_ptr<work_progress> m_waiting;
    std::chrono::steady_clock::time_point m_give_up{};
    std::chrono::steady_clock::time_point m_run_began = std::chrono::steady_clock::now();
    bool m_lock_waited = false;
    bool m_wait_stopped = false;
    int m_runs = 1;
    int m_conflicts = 0;
};
