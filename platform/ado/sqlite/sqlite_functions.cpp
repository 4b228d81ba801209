/*
 * Adds DateDiff, getdate and a replacement like to a SQLite connection. date_argument turns a text
 * or numeric SQL value into an ole_date. date_diff splits both dates into parts and counts the
 * boundaries crossed in the named unit, using floor_div so that times before day 0 round down.
 * like decodes its arguments into thread-local code-point buffers for like_match, which backtracks
 * to the last '%'. register_functions registers each function in turn and stops at the first
 * failure.
 */
#include "platform/ado/sqlite/sqlite_functions.h"

#include "platform/ado/ole_date.h"
#include "platform/ado/text_bytes.h"

#include <QChar>

#include <cmath>
#include <cstring>
#include <vector>

namespace ado::sqlite {
namespace {

// Text must parse to a valid date. An integer or float is taken as the ole_date serial number as
// it stands. NULL and blobs give false.
bool date_argument(sqlite3_value* v, ole_date& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        out = ole_date::parse(text, sqlite3_value_bytes(v));
        return out.is_valid();
    }
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = ole_date(sqlite3_value_double(v));
        return true;
    default:
        return false;
    }
}

// The quotient is rounded toward negative infinity, unlike C++ truncation. For example,
// floor_div(-1, 3600) is -1 rather than 0, so a second before day 0 falls in the hour before it.
// Callers here pass only 3600 or 60.
long long floor_div(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

void date_diff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    ole_date a, b;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !date_argument(argv[1], a) ||
        !date_argument(argv[2], b)) {
        // A non-text interval is an error. A date that cannot be read gives NULL.
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            sqlite3_result_error(ctx, "DateDiff: the interval must be a text", -1);
        else
            sqlite3_result_null(ctx);
        return;
    }
    ole_date::parts pa, pb;
    if (!a.get_parts(pa) || !b.get_parts(pb)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Day numbers come from the date part alone, and the clock is added from the parts. For
    // example, day 2 at 01:00:30 gives 2*86400+3600+30 = 176430.
    const long long day_a = std::llround(a.date_only().day_number());
    const long long day_b = std::llround(b.date_only().day_number());
    const long long sec_a = day_a * 86400 + pa.hour * 3600 + pa.minute * 60 + pa.second;
    const long long sec_b = day_b * 86400 + pb.hour * 3600 + pb.minute * 60 + pb.second;

    const char* unit = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto is = [unit](const char* name) { return sqlite3_stricmp(unit, name) == 0; };
    long long result;
    // The "y" and "dayofyear" units count days like "d". Every unit counts boundaries: 31 December
    // to 1 January is 1 year even though only a day has passed.
    if (is("d") || is("dd") || is("day") || is("y") || is("dy") || is("dayofyear"))
        result = day_b - day_a;
    else if (is("yyyy") || is("yy") || is("year"))
        result = pb.year - pa.year;
    else if (is("m") || is("mm") || is("month"))
        result = (pb.year * 12LL + pb.month) - (pa.year * 12LL + pa.month);
    else if (is("hh") || is("hour"))
        result = floor_div(sec_b, 3600) - floor_div(sec_a, 3600);
    else if (is("mi") || is("n") || is("minute"))
        result = floor_div(sec_b, 60) - floor_div(sec_a, 60);
    else if (is("ss") || is("s") || is("second"))
        result = sec_b - sec_a;
    else {
        sqlite3_result_error(ctx, "DateDiff: unknown interval", -1);
        return;
    }
    sqlite3_result_int64(ctx, result);
}

void get_date(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray text = ole_date::now().iso_text().toLatin1();
    // SQLITE_TRANSIENT makes SQLite copy the text, because the QByteArray is gone once this
    // function returns.
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A letter's small form, for every script (full-width and accented letters too), as a server's
// ILIKE folds them under a UTF-8 collation: a user types small letters.
char32_t fold_case(char32_t c)
{
    // ASCII is folded inline without calling Qt; other characters use Qt's lowercase mapping.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return QChar::toLower(c);
}

// SQLite's own LIKE reads its arguments as C strings and stops at the first NUL; this one reads
// every byte. Same rules otherwise: '%' any run, '_' one character, the escape character takes
// the next one literally, letters match either case (fold_case).
bool like_match(const std::vector<char32_t>& pattern, const std::vector<char32_t>& text,
                char32_t escape, bool has_escape)
{
    std::size_t p = 0;
    std::size_t t = 0;
    bool have_star = false;
    std::size_t star_p = 0; // the pattern after the last '%' met
    std::size_t star_t = 0; // where in the text that '%' stands so far
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char32_t pc = pattern[p];
            // An escape character that ends the pattern falls through and is compared as an
            // ordinary character. An escaped '%' or '_' is compared literally, with case folded.
            if (has_escape && pc == escape && p + 1 < pattern.size()) {
                if (fold_case(pattern[p + 1]) == fold_case(text[t])) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == '%') {
                // The '%' first matches nothing. star_t marks where a retry resumes.
                have_star = true;
                star_p = ++p;
                star_t = t;
                continue;
            } else if (pc == '_' || fold_case(pc) == fold_case(text[t])) {
                ++p;
                ++t;
                continue;
            }
        }
        // On a mismatch, the last '%' absorbs one more text character and the pattern after it is
        // tried again. For pattern "a%c" on "abc": 'c' fails against 'b', then t becomes 2 and 'c'
        // matches.
        if (!have_star)
            return false;
        p = star_p;
        t = ++star_t;
    }
    // Once the text is used up, only trailing '%' may remain, so "ab%" matches "ab".
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // When no result is set, SQLite returns NULL.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // NULL
    // These buffers are thread-local, so their capacity is reused from row to row.
    thread_local std::vector<char32_t> pattern;
    thread_local std::vector<char32_t> text;
    thread_local std::vector<char32_t> escape;
    const auto points = [](sqlite3_value* v, std::vector<char32_t>& out) {
        out.clear();
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        code_points_of(bytes, std::size_t(sqlite3_value_bytes(v)), out);
    };
    points(argv[0], pattern);
    points(argv[1], text);
    bool has_escape = false;
    if (argc == 3) {
        points(argv[2], escape);
        if (escape.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        has_escape = true;
    }
    // The result is 1 for a match and 0 otherwise.
    sqlite3_result_int(ctx, like_match(pattern, text, has_escape ? escape[0] : 0, has_escape));
}

} // namespace

int register_functions(sqlite3* db)
{
    // DETERMINISTIC lets SQLite treat repeated calls with the same arguments as the same value.
    // getdate is registered without it, because it reads the clock.
    int rc = sqlite3_create_function_v2(db, "DateDiff", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, date_diff, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, nullptr, get_date, nullptr,
                                        nullptr, nullptr);
    // like is registered for both arities, so it replaces the built-in LIKE with and without
    // ESCAPE.
    for (const int args : {2, 3})
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                            nullptr, like, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace ado::sqlite
