/*
 * Reads a date written whole, as pasted or typed, into its year, month and day digits, with flags
 * for which parts were ended and whether all three are written. `read` first scans the leading
 * digits: fewer than four can only be a year still being typed, more than four must be eight
 * digits split by place, and exactly four must be followed by a separator or 年. The day must
 * follow the same mark that followed the month, and whatever remains must match `trailer`. Typed
 * text may stop anywhere, while pasted text is trimmed and must be complete. The `*_text`
 * accessors pad each part for the field's fixed places.
 */
#include "platform/ui/date_reading.h"

#include <QRegularExpression>

namespace ui {
namespace {

constexpr QChar blank = u' ';

bool is_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool is_date_separator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

// What a date is copied with after it: a time of day and a weekday, either or both, in either
// order.
const QRegularExpression& trailer()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:\\s*(?<weekday>[(（]?\\s*(?:(?:星期|周|礼拜)[一二三四五六日天]"
                       "|(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday"
                       "|mon|tue|wed|thu|fri|sat|sun)\\.?)\\s*[)）]?))?"
                       "(?:(?:\\s+|\\s*T)[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?)?"
                       "(?:\\s*(?&weekday))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// An empty rest always passes. For typed keys a partial match also passes, so "2025-12-07 10:"
// stands while the time is still being written.
bool is_trailer(QStringView rest, bool typed)
{
    if (rest.isEmpty())
        return true;
    const QRegularExpressionMatch m = trailer().match(
        rest, 0, typed ? QRegularExpression::PartialPreferCompleteMatch : QRegularExpression::NormalMatch);
    return m.hasMatch() || (typed && m.hasPartialMatch());
}

// `typed`: the text may stop anywhere a date is still being written.
std::optional<date_reading> read(QStringView s, bool typed)
{
    date_reading r;
    qsizetype i = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i;
    const QStringView leading = s.left(i);
    const bool at_end = i == s.size();
    if (leading.size() < 4) {
        if (typed && at_end) {
            r.year = leading.toString();
            return r;
        }
        return std::nullopt;
    }
    r.year = leading.left(4).toString();
    if (leading.size() > 4) {
        // Eight digits: year, month and day by place.
        if (leading.size() > 8 || (leading.size() < 8 && !(typed && at_end)))
            return std::nullopt;
        r.month = leading.mid(4, 2).toString();
        r.day = leading.mid(6).toString();
        r.whole = leading.size() == 8;
        if (r.whole && !is_trailer(s.mid(i), typed))
            return std::nullopt;
        return r;
    }
    if (at_end)
        return typed ? std::optional(r) : std::nullopt;

    const QChar first = s[i++];
    const bool chinese = first == u'年';
    if (!chinese && !is_date_separator(first))
        return std::nullopt;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < s.size() && is_digit(s[i]))
            ++i;
        return s.mid(from, i - from).toString();
    };
    r.month = digits();
    if (r.month.size() > 2)
        return std::nullopt;
    if (i == s.size())
        return typed ? std::optional(r) : std::nullopt;
    // The day follows the separator the month did: "2025-12/07" is no date.
    if (r.month.isEmpty() || s[i] != (chinese ? QChar(u'月') : first))
        return std::nullopt;
    ++i;
    r.month_ended = true;
    r.day = digits();
    if (r.day.size() > 2)
        return std::nullopt;
    if (r.day.isEmpty())
        return typed && i == s.size() ? std::optional(r) : std::nullopt;
    r.day_ended = i < s.size();
    if (chinese && r.day_ended && s[i] == u'日')
        ++i;
    // Typed "2025-12-3" leaves day "3" unended and below 4, so whole is false and it waits for a
    // second digit; "2025-12-5" is whole.
    r.whole = !typed || r.day_ended || r.day.size() == 2 || r.day[0] >= u'4';
    if (!is_trailer(s.mid(i), typed))
        return std::nullopt;
    return r;
}

QString shown(const QString& digits, int width, bool ended)
{
    // An ended part is zero-filled, for example "7" becomes "07"; an open one is padded with
    // blanks, so "7" becomes "7 ".
    return ended ? digits.rightJustified(width, u'0') : digits.leftJustified(width, blank);
}

} // namespace

int date_reading::part() const
{
    if (year.size() < 4)
        return 0;
    // Year "2025" with month "1", unended and no day, sends the next digit to the month.
    if (month.size() < 2 && !month_ended && day.isEmpty())
        return 1;
    return 2;
}

QString date_reading::year_text() const
{
    return year.leftJustified(4, blank);
}

QString date_reading::month_text() const
{
    return shown(month, 2, month_ended || !day.isEmpty());
}

QString date_reading::day_text() const
{
    return shown(day, 2, whole);
}

std::optional<date_reading> read_pasted_date(QStringView text)
{
    return read(text.trimmed(), false);
}

std::optional<date_reading> read_typed_date(QStringView keys)
{
    return read(keys, true);
}

} // namespace ui
