#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/heap_policy.h"
#include "platform/ui/message_sink.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

// What every benchmark program shares: its output lines and a connection to a database file.
namespace bench {

inline void print_line(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

inline void open_file_database(ado::connection& conn, const QString& file)
{
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + ado::connection_string::quote_value(file));
}

// A message a screen shows is a failure of the benchmark, not something to wait on: it goes to
// stderr and is answered at once.
inline void messages_to_stderr()
{
    ui::set_message_sink([](const ui::message& m) {
        std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
        return ui::answer_ok;
    });
}

// Milliseconds that f takes; what it returns is freed after the clock stops.
template <class F>
double milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    const auto result = f();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// The same, with the number of records f returned.
template <class F>
double milliseconds(F&& f, std::size_t& rows)
{
    const auto start = std::chrono::steady_clock::now();
    const auto result = f();
    const auto stop = std::chrono::steady_clock::now();
    rows = result.size();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// The median of samples (the upper one of an even count).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program's heap policy, the restart with huge pages included: the first thing in every
// benchmark's main, as in the program's, since everything before it (an application object,
// its threads) runs twice.
inline void start_under_heap_policy()
{
    start_again_with_huge_pages();
    apply_heap_policy();
}

// Runs a benchmark's body and turns a failure into a message and exit code 1.
template <class F>
int run_reporting_errors(F&& body)
{
    try {
        return body();
    } catch (const ado::database_error& e) {
        std::fprintf(stderr, "database error: %s\n", e.description().toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

} // namespace bench
