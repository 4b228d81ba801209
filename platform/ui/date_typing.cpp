#include "platform/ui/date_typing.h"

#include "platform/ui/date_reading.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

struct part_rule {
    int start;
    int width;
    int largest;
};

// year, month, day, hour, minute, second in "yyyy-MM-dd HH:mm:ss"
constexpr std::array<part_rule, 6> rules{{
    {0, 4, 9999},
    {5, 2, 12},
    {8, 2, 31},
    {11, 2, 23},
    {14, 2, 59},
    {17, 2, 59},
}};

constexpr QChar blank = u' ';

bool is_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool is_separator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.' || c == u':' || c == u' ' || c == u'年' || c == u'月' || c == u'日';
}

// The digits typed into a part so far (a part holds its digits first, then blanks).
QString typed_digits(const QString& part)
{
    const qsizetype end = part.indexOf(blank);
    return end < 0 ? part : part.left(end);
}

} // namespace

date_typing date_typing::from_selection(const QString& text, int start, int length)
{
    date_typing t;
    t.text = text;
    t.part = t.part_at(start);
    // A separator belongs to the part before it.
    const auto part_of_character = [&](int k) {
        int i = 0;
        while (i + 1 < t.parts() && k >= part_start(i + 1))
            ++i;
        return i;
    };
    t.whole = length > 0 && part_of_character(start + length - 1) != part_of_character(start);
    return t;
}

int date_typing::parts() const
{
    return text.size() > rules[3].start ? 6 : 3;
}

int date_typing::part_start(int i)
{
    return rules[std::size_t(i)].start;
}

int date_typing::part_width(int i)
{
    return rules[std::size_t(i)].width;
}

int date_typing::part_at(int position) const
{
    for (int i = 0; i < parts(); ++i)
        if (position <= part_start(i) + part_width(i))
            return i;
    return parts() - 1;
}

QString date_typing::part_text(int i) const
{
    return text.mid(part_start(i), part_width(i));
}

void date_typing::set_part(int i, const QString& digits)
{
    text.replace(part_start(i), part_width(i), digits.leftJustified(part_width(i), blank, true));
}

bool date_typing::type(QChar c)
{
    spelled_whole = false;
    if (refused)
        return false;
    const bool after_done = part_done;
    part_done = false;
    if (whole && is_digit(c)) {
        for (int i = 0; i < parts(); ++i)
            set_part(i, {});
        part = 0;
        whole = false;
    }
    if (run.isEmpty()) {
        run_from = text;
        filled_last = false;
        reading = false;
    }
    // A last part typed full into a text that gives no date (a red 30 in February) is mended by
    // typing it again: the keys after it are a run of their own.
    if (!reading && filled_last && !value())
        run.clear();
    if (run.isEmpty()) {
        run_from = text;
        filled_last = false;
    }
    const bool overflow = overflows(c);
    run += c;
    const std::optional<date_reading> r = read_typed_date(run);
    if (reading || overflow || (r && r->whole)) {
        if (!r) {
            refuse();
            return false;
        }
        show_reading(*r);
        spelled_whole = r->whole;
        return true;
    }
    const int typed_into = part;
    if (type_key(c, after_done)) {
        if (is_digit(c) && typed_into == parts() - 1 && !part_text(typed_into).contains(blank))
            filled_last = true;
        return true;
    }
    run.clear();
    return false;
}

bool date_typing::overflows(QChar c) const
{
    return is_digit(c) && filled_last && part == parts() - 1 && !part_text(part).contains(blank);
}

bool date_typing::type_run(const QString& keys)
{
    if (read_pasted_date(keys))
        return paste(keys);
    end_run();
    date_typing typed = *this;
    const int start = whole ? 0 : part;
    for (const QChar c : keys) {
        if ((is_digit(c) && typed.part != start && !typed.whole) || !typed.type(c) || typed.reading) {
            run_from = text;
            refuse();
            return false;
        }
    }
    *this = typed;
    end_run();
    return true;
}

bool date_typing::paste(const QString& pasted)
{
    end_run();
    run_from = text;
    const std::optional<date_reading> r = read_pasted_date(pasted);
    if (!r) {
        refuse();
        return false;
    }
    show_reading(*r);
    finish();
    spelled_whole = true;
    return true;
}

// The date parts as the reading shows them, over the text before the run (its time of day).
void date_typing::show_reading(const date_reading& r)
{
    text = run_from;
    set_part(0, r.year_text());
    set_part(1, r.month_text());
    set_part(2, r.day_text());
    part = r.part();
    whole = false;
    part_done = false;
    reading = true;
    // In a field with the time, the time is typed after the date.
    if (r.whole && parts() > 3) {
        end_run();
        part = 3;
    }
}

void date_typing::refuse()
{
    text = run_from;
    for (int i = 0; i < 3; ++i)
        set_part(i, {});
    part = 0;
    whole = true;
    part_done = false;
    reading = false;
    refused = true;
}

void date_typing::end_run()
{
    run.clear();
    part_done = false;
    filled_last = false;
    reading = false;
    refused = false;
}

bool date_typing::type_key(QChar c, bool after_done)
{
    if (is_digit(c)) {
        const QString shown = part_text(part);
        // A part that holds all its digits is taken whole.
        const QString digits = (shown.contains(blank) ? typed_digits(shown) : QString()) + c;
        set_part(part, digits);
        const part_rule& r = rules[std::size_t(part)];
        if (digits.size() == r.width || digits.toInt() * 10 > r.largest) {
            set_part(part, digits.rightJustified(r.width, u'0'));
            if (part + 1 < parts()) {
                ++part;
                part_done = true;
            }
        }
        return true;
    }
    if (!is_separator(c))
        return false;
    const QString digits = typed_digits(part_text(part));
    // Nothing typed into the part: one separator too many.
    if (whole || digits.isEmpty())
        return true;
    if (digits.size() == part_width(part)) {
        // The separator that follows a part just done, or one that goes on to the next part.
        if (!after_done && part + 1 < parts())
            ++part;
        return true;
    }
    if (part == 0)
        return false; // a year takes all four digits
    end_part();
    if (part + 1 < parts())
        ++part;
    return true;
}

void date_typing::erase()
{
    end_run();
    if (whole) {
        for (int i = 0; i < parts(); ++i)
            set_part(i, {});
        part = 0;
        whole = false;
        return;
    }
    const QString shown = part_text(part);
    // A part that holds all its digits is blanked whole.
    QString digits = shown.contains(blank) ? typed_digits(shown) : QString();
    digits.chop(1);
    set_part(part, digits);
}

void date_typing::end_part()
{
    const QString digits = typed_digits(part_text(part));
    if (part != 0 && !digits.isEmpty())
        set_part(part, digits.rightJustified(part_width(part), u'0'));
}

void date_typing::go_to(int i)
{
    end_run();
    end_part();
    part = std::clamp(i, 0, parts() - 1);
    whole = false;
}

void date_typing::finish()
{
    end_run();
    end_part();
    whole = false;
}

bool date_typing::incomplete() const
{
    for (int i = 0; i < parts(); ++i)
        if (part_text(i).contains(blank))
            return true;
    return false;
}

std::optional<QDateTime> date_typing::value() const
{
    if (incomplete())
        return std::nullopt;
    const QDate d(part_text(0).toInt(), part_text(1).toInt(), part_text(2).toInt());
    const QTime t = parts() == 6 ? QTime(part_text(3).toInt(), part_text(4).toInt(), part_text(5).toInt())
                                 : QTime(0, 0);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

} // namespace ui
