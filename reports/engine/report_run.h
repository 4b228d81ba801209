#pragma once

#include "platform/work_progress.h"

#include <QString>

#include <functional>

// One 统计 of a report screen once its inputs are read and checked, in the steps the screens
// share (report_view::run_report): the loads and the computation, the new pages made aside,
// and the swap that shows them in place of the old ones.
struct report_run {
    // Loads and computes: result_ok, or the message that stopped it.
    std::function<QString()> compute;
    // Builds the new pages from what was computed, aside from those shown; reports its steps
    // to the progress and stops when it says so. May throw report_error.
    std::function<void(work_progress&)> build;
    // Puts the pages built aside in place of those shown.
    std::function<void()> show;
};
