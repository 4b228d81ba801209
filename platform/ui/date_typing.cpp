#include "platform/ui/date_typing.h"

#include <QRegularExpression>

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
    return c == u'-' || c == u'/' || c == u'.' || c == u':' || c == u' ';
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

bool date_typing::spells_date(const QString& keys)
{
    static const QRegularExpression date(
        QStringLiteral("^(?:[0-9]{8}|[0-9]{4}[-/.][0-9]{1,2}[-/.][0-9]{1,2})$"));
    return date.match(keys).hasMatch();
}

QString date_typing::pasted_date(const QString& clipboard)
{
    static const QRegularExpression with_time(QStringLiteral(
        "^(\\S+)(?:[ T]+[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?)$"));
    const QString text = clipboard.trimmed();
    const QRegularExpressionMatch m = with_time.match(text);
    if (m.hasMatch() && spells_date(m.captured(1)))
        return m.captured(1);
    return text;
}

bool date_typing::type(QChar c)
{
    const bool after_done = part_done;
    part_done = false;
    if (whole && is_digit(c)) {
        for (int i = 0; i < parts(); ++i)
            set_part(i, {});
        part = 0;
        whole = false;
    }
    if (run.isEmpty())
        run_from = text;
    run += c;
    if (spells_date(run)) {
        retype_run();
        return true;
    }
    if (type_key(c, after_done))
        return true;
    run.clear();
    return false;
}

bool date_typing::paste(const QString& pasted)
{
    run.clear();
    part_done = false;
    if (!spells_date(pasted)) {
        for (const QChar c : pasted)
            if (!type(c))
                return false;
        return true;
    }
    run_from = text;
    run = pasted;
    retype_run();
    finish();
    return true;
}

void date_typing::retype_run()
{
    date_typing again;
    again.text = run_from;
    for (int i = 0; i < 3; ++i)
        again.set_part(i, {});
    for (const QChar c : run) {
        const bool after_done = again.part_done;
        again.part_done = false;
        again.type_key(c, after_done);
    }
    text = again.text;
    part = again.part;
    whole = false;
    part_done = again.part_done;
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
    run.clear();
    part_done = false;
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
    run.clear();
    part_done = false;
    end_part();
    part = std::clamp(i, 0, parts() - 1);
    whole = false;
}

void date_typing::finish()
{
    run.clear();
    part_done = false;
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
