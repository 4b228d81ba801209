#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"

#include <QString>

#include <chrono>
#include <cstdio>

// What every benchmark program shares: its output lines and a connection to a database file.
namespace bench {

inline void print_line(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

inline void open_file_database(ado::connection& conn, const QString& file)
{
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + ado::connection_string::quote_value(file));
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

} // namespace bench
