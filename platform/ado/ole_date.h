#pragma once

#include <QString>
#include <QStringView>

namespace ado {

// A point in time as a day number counted from 1899-12-30 00:00 (the fraction is the time of
// day), with a status. Negative day numbers keep a positive time fraction: -1.25 is
// 1899-12-29 06:00.
class ole_date {
public:
    enum date_status { valid = 0, invalid = 1, null = 2 };

    struct parts {
        int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
        int day_of_week = 0; // 0 = Sunday
    };

    ole_date() = default; // day 0.0, valid
    explicit ole_date(double day_number, date_status status = valid)
        : m_dt(day_number), m_status(status) {}
    ole_date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static ole_date now();               // local time, whole seconds
    static ole_date null_date() { return ole_date(0.0, null); }
    static ole_date invalid_date() { return ole_date(0.0, invalid); }

    double day_number() const { return m_dt; }
    date_status status() const { return m_status; }
    bool is_valid() const { return m_status == valid; }

    // Sets the calendar parts; out-of-range parts (year outside 100..9999, month 13, second 60)
    // make the date invalid.
    bool set_date_time(int year, int month, int day, int hour, int minute, int second);
    // Calendar parts rounded to the nearest second; false (and default parts) when not valid or
    // outside the supported range.
    bool get_parts(parts& out) const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int day_of_week() const; // 1 = Sunday .. 7 = Saturday, 0 when not valid

    // strftime-like subset: %Y %m %d %H %M %S %y %%; other characters are copied. An invalid
    // date formats as "Invalid DateTime", a null one as the empty text.
    QString format(QStringView pattern) const;
    // "YYYY-MM-DD HH:MM:SS", the form dates are stored in by the file database.
    QString iso_text() const;

    // Accepts "YYYY-MM-DD", "YYYY/MM/DD", "YYYY.MM.DD", each optionally followed by
    // " HH:MM" or " HH:MM:SS" (one or more blanks or a 'T'), and "HH:MM[:SS]" alone (a time on
    // day 0). Anything else gives an invalid date.
    static ole_date parse(QStringView text);
    // Fast path for stored texts, same grammar, on UTF-8/Latin-1 bytes.
    static ole_date parse(const char* text, int length);

    ole_date date_only() const; // the same day at 00:00:00

    // The class library's comparisons: ordering holds only between two valid dates.
    friend bool operator==(const ole_date& a, const ole_date& b)
    {
        return a.m_status == b.m_status && a.m_dt == b.m_dt;
    }
    friend bool operator<(const ole_date& a, const ole_date& b)
    {
        return a.is_valid() && b.is_valid() && a.m_dt < b.m_dt;
    }
    friend bool operator>(const ole_date& a, const ole_date& b) { return b < a; }

private:
    double m_dt = 0.0;
    date_status m_status = valid;
};

// Day number of a calendar date (no range check).
double day_number_of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace ado
