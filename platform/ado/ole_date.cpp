/*
 * Converts between calendar dates and day numbers counted from 1899-12-30, and parses and formats
 * date texts. set_date_time checks every part's range and computes the number as days_from_civil
 * minus epoch_offset. get_parts reverses this with civil_from_days after rounding to the second,
 * and each part accessor, format and date_only go through it. parse_text serves both parse
 * overloads through scanner, reads the accepted grammar and hands the parts to set_date_time, so
 * that call's range checks decide whether a parsed text is valid.
 */
#include "platform/ado/ole_date.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <cmath>

namespace ado {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr long long days_from_civil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March so the leap day falls last; January and February belong to the
    // year before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are moved down first to get the
    // floor.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of days_from_civil: adding 719468 makes day 0 fall on 0000-03-01, then the 400-year
// era, the year of the era and the March-based day of year are found and mapped back to a
// January-based month.
void civil_from_days(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 come after the March-based year ends, so they belong to the next calendar
    // year.
    y = static_cast<int>(yy + (m <= 2));
}

// Constant-initialised, so dates made by other files' static initialisers see it.
constexpr long long epoch_offset = days_from_civil(1899, 12, 30);

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12; set_date_time checks the month before this is reached.
int days_in_month(int y, int m)
{
    static const int table[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : table[m - 1];
}

// Smallest and largest day numbers the class library accepts (years 100 to 9999).
constexpr double min_day = -657434.0;
// The fraction keeps 9999-12-31 23:59:59 inside; get_parts allows up to one more day and then
// rejects by year.
constexpr double max_day = 2958465.99999;

// A cursor over the characters of either parser; the comparisons with ASCII characters work the
// same for char and char16_t.
template <typename Char>
struct scanner {
    const Char* p;
    const Char* end;

    bool done() const { return p == end; }
    bool digit() const { return p != end && *p >= '0' && *p <= '9'; }
    // Reads at most max_digits digits, so "20240" yields 2024 and leaves "0" to fail a later
    // check; false when no digit is there.
    bool number(int max_digits, int& out)
    {
        int n = 0, v = 0;
        while (digit() && n < max_digits) {
            v = v * 10 + (*p - '0');
            ++p;
            ++n;
        }
        out = v;
        return n > 0;
    }
    bool accept(char c)
    {
        if (p != end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    void blanks()
    {
        while (p != end && (*p == ' ' || *p == '\t'))
            ++p;
    }
};

// The first number decides the form: a colon after it means a time alone on day 0, otherwise it is
// a year followed by month and day.
template <typename Char>
ole_date parse_text(const Char* begin, const Char* end)
{
    scanner<Char> s{begin, end};
    s.blanks();
    int a = 0;
    if (!s.number(4, a))
        return ole_date::invalid_date();
    // Defaults are day 0 at midnight, which a time-only text keeps.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, sec = 0;
    bool have_time = false;
    if (s.accept(':')) { // time only
        h = a;
        if (!s.number(2, mi))
            return ole_date::invalid_date();
        if (s.accept(':') && !s.number(2, sec))
            return ole_date::invalid_date();
        have_time = true;
    } else {
        char sep = 0;
        if (s.p != s.end && (*s.p == '-' || *s.p == '/' || *s.p == '.'))
            sep = static_cast<char>(*s.p++);
        // The separator must be the same both times, so "2024-05/01" is invalid.
        if (!sep || !s.number(2, mo) || !s.accept(sep) || !s.number(2, d))
            return ole_date::invalid_date();
        y = a;
        // When neither 'T' nor blanks lead to a digit, the scan goes back: "2024-05-01T" returns
        // to the 'T', which then fails the end check.
        const Char* before = s.p;
        if (!s.accept('T'))
            s.blanks();
        if (s.digit()) {
            if (!s.number(2, h) || !s.accept(':') || !s.number(2, mi))
                return ole_date::invalid_date();
            if (s.accept(':')) {
                if (!s.number(2, sec))
                    return ole_date::invalid_date();
                if (s.accept('.')) // fractions of a second are dropped
                    while (s.digit())
                        ++s.p;
            }
            have_time = true;
        } else {
            s.p = before;
        }
    }
    (void)have_time;
    // Trailing blanks are allowed; anything else left over makes the text invalid.
    s.blanks();
    if (!s.done())
        return ole_date::invalid_date();
    ole_date result;
    // Day-of-month and range checks happen only here, so "2023-02-29" is read but comes back
    // invalid.
    if (!result.set_date_time(y, mo, d, h, mi, sec))
        return ole_date::invalid_date();
    return result;
}

} // namespace

// Negative day numbers carry their time as a positive fraction, so it is subtracted: 1899-12-29
// 06:00 has days -1 and time 0.25, giving -1.25.
double day_number_of(int year, int month, int day, int hour, int minute, int second)
{
    const double days = double(days_from_civil(year, unsigned(month), unsigned(day)) - epoch_offset);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return days >= 0 ? days + time : days - time;
}

ole_date::ole_date(int year, int month, int day, int hour, int minute, int second)
{
    set_date_time(year, month, day, hour, minute, second);
}

ole_date ole_date::now()
{
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    return ole_date(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
}

bool ole_date::set_date_time(int year, int month, int day, int hour, int minute, int second)
{
    // The month is checked before days_in_month is called, which keeps its table index within 0 to
    // 11.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    m_dt = day_number_of(year, month, day, hour, minute, second);
    m_status = valid;
    return true;
}

bool ole_date::get_parts(parts& out) const
{
    out = parts{};
    // Also refuses NaN, since every comparison with it is false.
    if (m_status != valid || !(m_dt >= min_day && m_dt <= max_day + 1.0))
        return false;
    // Split into whole days and a positive time of day, then round to the second.
    double whole = std::trunc(m_dt);
    // trunc goes toward zero and fabs keeps the time positive, matching the negative layout: -1.25
    // gives whole -1 and 21600 seconds, 06:00.
    double frac = std::fabs(m_dt - whole);
    long long secs = std::llround(frac * 86400.0);
    long long day_index = static_cast<long long>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        day_index += m_dt >= 0 ? 1 : -1;
    }
    civil_from_days(day_index + epoch_offset, out.year, out.month, out.day);
    out.hour = int(secs / 3600);
    out.minute = int(secs / 60 % 60);
    out.second = int(secs % 60);
    // Day 0 of civil_from_days is a Thursday, so adding 4 makes 0 Sunday: 1899-12-30 is -25569
    // here, (-25565 % 7) is -1, plus 7 gives 6, Saturday.
    const long long dow = (day_index + epoch_offset + 4) % 7; // 1970-01-01 was a Thursday
    out.day_of_week = int(dow < 0 ? dow + 7 : dow);
    // Rounding or the bound one day past max_day can land outside the supported years.
    return out.year >= 100 && out.year <= 9999;
}

// Each accessor returns -1 when the date has no parts.
#define ADO_PART(fn, field)                                                                      \
    int ole_date::fn() const                                                                     \
    {                                                                                            \
        parts p;                                                                                 \
        return get_parts(p) ? p.field : -1;                                                      \
    }
ADO_PART(year, year)
ADO_PART(month, month)
ADO_PART(day, day)
ADO_PART(hour, hour)
ADO_PART(minute, minute)
ADO_PART(second, second)
#undef ADO_PART

int ole_date::day_of_week() const
{
    parts p;
    // Shifts to 1 for Sunday, leaving 0 for a date without parts.
    return get_parts(p) ? p.day_of_week + 1 : 0;
}

QString ole_date::format(QStringView pattern) const
{
    // A null date formats as empty text, an invalid or out-of-range one as "Invalid DateTime".
    if (m_status == null)
        return {};
    parts p;
    if (!get_parts(p))
        return QStringLiteral("Invalid DateTime");
    // Written into a buffer and made a text once: the reports format a date on every line.
    QVarLengthArray<char16_t, 64> out;
    // Writes the last two digits of v; %Y calls it with year/100 and with the year, so 2024 gives
    // "20" then "24".
    auto two = [&out](int v) {
        out.append(char16_t(u'0' + v / 10 % 10));
        out.append(char16_t(u'0' + v % 10));
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i].unicode();
        // A '%' that ends the pattern is copied as it stands.
        if (c != u'%' || i + 1 == pattern.size()) {
            out.append(c);
            continue;
        }
        switch (pattern[++i].unicode()) {
        case u'Y': two(p.year / 100); two(p.year); break; // 100 .. 9999 by get_parts
        case u'y': two(p.year % 100); break;
        case u'm': two(p.month); break;
        case u'd': two(p.day); break;
        case u'H': two(p.hour); break;
        case u'M': two(p.minute); break;
        case u'S': two(p.second); break;
        case u'%': out.append(u'%'); break;
        // An unknown directive keeps its percent sign: "%q" stays "%q".
        default: out.append(u'%'); out.append(pattern[i].unicode()); break;
        }
    }
    return QString(reinterpret_cast<const QChar*>(out.data()), out.size());
}

QString ole_date::iso_text() const { return format(u"%Y-%m-%d %H:%M:%S"); }

ole_date ole_date::parse(QStringView text)
{
    return parse_text(reinterpret_cast<const char16_t*>(text.utf16()),
                      reinterpret_cast<const char16_t*>(text.utf16()) + text.size());
}

ole_date ole_date::parse(const char* text, int length)
{
    return parse_text(text, text + length);
}

// A date without parts (invalid, null or out of range) comes back unchanged; others are rebuilt at
// midnight through set_date_time.
ole_date ole_date::date_only() const
{
    parts p;
    if (!get_parts(p))
        return *this;
    return ole_date(p.year, p.month, p.day);
}

} // namespace ado
