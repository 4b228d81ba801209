/*
 * Checks a record's texts before they are written and returns the first refusal message, or an
 * empty string when every text may be written. refused() tests one value in a fixed order: an
 * unpaired surrogate, then U+0000, then the length limit text_length gives for that table and
 * column. The column walkers go through record_table<R>::columns in table order and stop at the
 * first refusal. A user record's mima is checked separately, after its table columns.
 * with_whole_characters mends stored text for writing rather than refusing it.
 */
#include "data/doc/text_checks.h"

#include "data/doc/field_names.h"

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/records/record_tables.h"
#include "data/text_lengths.h"

#include <initializer_list>
#include <type_traits>

namespace {

QString too_long(QStringView table, const char16_t* column, int length)
{
    // The column's field_name is put in the message together with the limit, so the user sees
    // which field and how many characters it allows.
    return QStringLiteral("保存失败:%1超过了%2个字符.").arg(field_name(table, column)).arg(length);
}

QString half_character(QStringView table, const char16_t* column)
{
    return QStringLiteral("保存失败:%1含有不完整的字符.").arg(field_name(table, column));
}

QString null_character(QStringView table, const char16_t* column)
{
    return QStringLiteral("保存失败:%1含有空字符.").arg(field_name(table, column));
}

// Half a character first: it is no text at any length.
QString refused(QStringView table, const char16_t* column, const QString& value)
{
    if (!QStringView(value).isValidUtf16())
        return half_character(table, column);
    if (value.contains(QChar(0)))
        return null_character(table, column);
    // A limit of zero or below sets no limit. value.size() counts UTF-16 units, so with a limit of
    // 20, a 21-unit value is refused, and a character outside the BMP counts as two units.
    const int length = text_length(table, column);
    if (length > 0 && value.size() > length)
        return too_long(table, column, length);
    return {};
}

// value is a reference, so a text_field must not outlive the string it names; first_refused uses
// each one only within the call.
struct text_field {
    const char16_t* column;
    const QString& value;
};

QString first_refused(QStringView table, std::initializer_list<text_field> fields)
{
    for (const text_field& f : fields)
        if (QString refusal = refused(table, f.column, f.value); !refusal.isEmpty())
            return refusal;
    return {};
}

// Every text column of a record's column table, written to `table`.
template <class R>
QString first_refused_column(const R& r, QStringView table = record_table<R>::table)
{
    // c.text is a member pointer, so r.*c.text reads that column's string from the record;
    // non-text columns are skipped.
    for (const record_column<R>& c : record_table<R>::columns)
        if (c.is_text())
            if (QString refusal = refused(table, c.name, r.*c.text); !refusal.isEmpty())
                return refusal;
    return {};
}

// The first refused text column of those in which r differs from opened.
template <class R>
QString first_changed_refused_column(const R& r, const R& opened)
{
    for (const record_column<R>& c : record_table<R>::columns) {
        // A column left as opened is not checked at all, so a stored value that would now be
        // refused does not block changes to the other columns.
        if (!c.is_text() || r.*c.text == opened.*c.text)
            continue;
        if (QString refusal = refused(record_table<R>::table, c.name, r.*c.text);
            !refusal.isEmpty())
            return refusal;
    }
    return {};
}

} // namespace

template <class R>
QString text_refusal(const R& r, const R& opened)
{
    // mima is only checked when it changed, and only after all table columns have passed.
    if (QString refusal = first_changed_refused_column(r, opened); !refusal.isEmpty())
        return refusal;
    if constexpr (std::is_same_v<R, jgUserInfo>)
        if (r.mima != opened.mima)
            return first_refused(u"user_info", {{u"mima", r.mima}});
    return {};
}

// The template is defined only in this file, so only the record types instantiated here can be
// linked against.
template QString text_refusal(const jgshipin_info&, const jgshipin_info&);
template QString text_refusal(const jgshipin_caigou&, const jgshipin_caigou&);
template QString text_refusal(const jgshipin_ruku&, const jgshipin_ruku&);
template QString text_refusal(const jgshipin_chuku&, const jgshipin_chuku&);
template QString text_refusal(const jggonghuoshang_info&, const jggonghuoshang_info&);
template QString text_refusal(const jgxiangmu_info&, const jgxiangmu_info&);
template QString text_refusal(const jgchuku_xiangmu&, const jgchuku_xiangmu&);
template QString text_refusal(const jgmeiri_taizhang&, const jgmeiri_taizhang&);
template QString text_refusal(const jguser_type&, const jguser_type&);
template QString text_refusal(const jgUserInfo&, const jgUserInfo&);

template <class R>
QString text_refusal(const R& r)
{
    if (QString refusal = first_refused_column(r); !refusal.isEmpty())
        return refusal;
    if constexpr (std::is_same_v<R, jgUserInfo>)
        return first_refused(u"user_info", {{u"mima", r.mima}});
    return {};
}

template QString text_refusal(const jgshipin_info&);
template QString text_refusal(const jgshipin_caigou&);
template QString text_refusal(const jgshipin_ruku&);
template QString text_refusal(const jgshipin_chuku&);
template QString text_refusal(const jggonghuoshang_info&);
template QString text_refusal(const jgxiangmu_info&);
template QString text_refusal(const jgchuku_xiangmu&);
template QString text_refusal(const jgmeiri_taizhang&);
template QString text_refusal(const jguser_type&);
template QString text_refusal(const jgUserInfo&);

// The caller names the table, so the lengths looked up are those of whichever name table the row
// is written to, not a fixed one.
QString text_refusal(const QString& table, const jgshipin_type& r)
{
    return first_refused_column(r, table);
}

QString with_whole_characters(QString text)
{
    // Text with no unpaired surrogate is returned unchanged without being walked.
    if (QStringView(text).isValidUtf16())
        return text;
    // A valid high-low pair is stepped over as one character, and any other surrogate unit is
    // replaced on its own. For example, A followed by a lone high surrogate and then B becomes A,
    // U+FFFD, B.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}
