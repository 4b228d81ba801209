#pragma once

#include <QString>

#include <functional>

// How a long load tells its caller how far it has come: rows read of the rows that match;
// false stops the load, which then returns result_stopped and leaves its output to be dropped.
using load_progress = std::function<bool(int done, int total)>;

// The result of a load its caller stopped: nothing failed, so nothing to tell.
inline const QString result_stopped = QStringLiteral("STOPPED");
