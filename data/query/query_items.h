#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

#include <cstdint>

// One condition of a filter each. op: 1 " = ", 2 " > ", 3 " < ", 4 " >= ", 5 " <= ",
// 7 " LIKE " (text only: the value matched anywhere), any other " = ". A condition takes part
// only when enabled is non-zero. column names a column of the loaded table; it comes from code,
// never from what a user typed.

struct jgquery_text_item {
    QString column;
    QString value;
    int op = 1;
    int enabled = 0;
};

struct jgquery_int_item {
    QString column;
    int value = 0;
    int op = 1;
    int enabled = 0;
};

// A row's key: 64 bits, as every key is held.
struct jgquery_key_item {
    QString column;
    std::int64_t value = 0;
    int op = 1;
    int enabled = 0;
};

struct jgquery_double_item {
    QString column;
    double value = 0.0;
    int op = 1;
    int enabled = 0;
};

// Compared by whole calendar days.
struct jgquery_date_item {
    QString column;
    ado::ole_date date;
    int op = 1;
    int enabled = 0;
};

// mode 8: inside the range, both ends included; mode 9: outside; any other mode: no condition.
struct jgquery_date_range_item {
    QString column;
    ado::ole_date from;
    ado::ole_date to;
    int mode = 8;
    int enabled = 0;
};

// The one way filters are written: each condition built whole, enabled unless `on` is false.
namespace conditions {

inline jgquery_text_item text(const QString& column, const QString& value, int op, bool on = true)
{
    return {column, value, op, on ? 1 : 0};
}

// A text matched anywhere, on when one was typed.
inline jgquery_text_item contains(const QString& column, const QString& typed)
{
    return text(column, typed, 7, !typed.isEmpty());
}

inline jgquery_int_item whole(const QString& column, int value, int op, bool on = true)
{
    return {column, value, op, on ? 1 : 0};
}

inline jgquery_key_item key(const QString& column, std::int64_t value, int op, bool on = true)
{
    return {column, value, op, on ? 1 : 0};
}

inline jgquery_double_item number(const QString& column, double value, int op, bool on = true)
{
    return {column, value, op, on ? 1 : 0};
}

// Compared by whole calendar days.
inline jgquery_date_item date(const QString& column, const ado::ole_date& value, int op,
                              bool on = true)
{
    return {column, value, op, on ? 1 : 0};
}

// Whole days from `from` to `to`, both included (mode 8).
inline jgquery_date_range_item days(const QString& column, const ado::ole_date& from,
                                    const ado::ole_date& to, bool on = true)
{
    return {column, from, to, 8, on ? 1 : 0};
}

} // namespace conditions
