/*
 * Checks how ado::masked_sql cuts SQL text into code and masked pieces, and how the PostgreSQL
 * translator relies on that cut. In the first test, each row gives input SQL and four
 * expectations: the code with every quoted literal or name swapped for a numbered marker, the
 * masked pieces in marker order, what with_names gives back, and that restore agrees either way.
 * The second test feeds SQL through ado::postgresql::translate. It checks that names and comments
 * hold no parameter markers or statement ends.
 */
#include "platform/ado/masked_sql.h"
#include "platform/ado/postgresql/sql_translator.h"

#include <gtest/gtest.h>

namespace {

// The masked code with each marker written <n>, for reading in a table.
std::string shown_masked(const QString& code)
{
    QString out = code;
    // A marker is QChar(1), its number, then QChar(2), so marker 0 shows as <0> and the table's
    // expected code can be written readably.
    out.replace(QChar(1), u'<');
    out.replace(QChar(2), u'>');
    return out.toStdString();
}

// Turns a char16_t table entry into UTF-8 so gtest compares and prints it beside the toStdString
// results.
std::string utf8_of(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

} // namespace

TEST(MaskedSql, EveryQuotedPieceAndCommentIsMasked)
{
    struct row {
        const char* why;
        const char16_t* in;
        const char16_t* code;
        std::vector<const char16_t*> masked;
        const char16_t* with_names;
    };
    const row rows[] = {
        {"a literal, a doubled quote inside it", u"a=? AND b='x;?''--'", u"a=? AND b=<0>", {u"'x;?''--'"},
         u"a=? AND b=<0>"},
        {"a bracketed name, a doubled bracket inside it", u"SELECT [a;b?]], c] FROM t", u"SELECT <0> FROM t",
         {u"[a;b?]], c]"}, u"SELECT [a;b?]], c] FROM t"},
        {"a quoted name, a doubled quote inside it", u"SELECT \"it's ?\"\";\" FROM t WHERE a=?",
         u"SELECT <0> FROM t WHERE a=?", {u"\"it's ?\"\";\""}, u"SELECT \"it's ?\"\";\" FROM t WHERE a=?"},
        {"a name holding a comment's start", u"SELECT [a--b], \"c/*d\" FROM t WHERE e=?",
         u"SELECT <0>, <1> FROM t WHERE e=?", {u"[a--b]", u"\"c/*d\""}, u"SELECT [a--b], \"c/*d\" FROM t WHERE e=?"},
        {"a line comment to its line's end", u"a=? -- b=?; 'c\nAND d=?", u"a=? \nAND d=?", {}, u"a=? \nAND d=?"},
        {"a block comment parts the words around it", u"SELECT/* ?; 'x [y */a FROM t", u"SELECT a FROM t", {},
         u"SELECT a FROM t"},
        {"block comments nest", u"a=?/* x /* y; */ ?; */+1", u"a=? +1", {}, u"a=? +1"},
        {"a comment inside a literal is text", u"a='/* x */' AND b='-- y'", u"a=<0> AND b=<1>",
         {u"'/* x */'", u"'-- y'"}, u"a=<0> AND b=<1>"},
        {"unclosed pieces run to the end", u"a=? /* b=?", u"a=?  ", {}, u"a=?  "},
        {"an unclosed name runs to the end", u"a=? [b=?; c", u"a=? <0>", {u"[b=?; c"}, u"a=? [b=?; c"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        const ado::masked_sql m(QString::fromUtf16(r.in));
        EXPECT_EQ(shown_masked(m.code), utf8_of(r.code));
        std::vector<std::string> literals, masked;
        for (const QString& literal : m.literals)
            literals.push_back(literal.toStdString());
        for (const char16_t* text : r.masked)
            masked.push_back(utf8_of(text));
        EXPECT_EQ(literals, masked);
        // with_names rewrites only the name markers, so rows with literals still show <n> for
        // them.
        EXPECT_EQ(shown_masked(m.with_names(m.code)), utf8_of(r.with_names));
        // Restoring from the code or from its with_names form must give the same text, so restore
        // takes both.
        EXPECT_EQ(m.restore(m.with_names(m.code)).toStdString(), m.restore(m.code).toStdString());
    }
}

// What the masking is for: a server statement's parameter markers and statement ends are read
// from the code alone.
TEST(MaskedSql, NamesAndCommentsHoldNoMarkersAndEndNoStatement)
{
    struct row {
        const char* why;
        const char16_t* in;
        std::vector<ado::postgresql::statement> out;
    };
    using ado::postgresql::statement;
    const row rows[] = {
        {"a bracketed name", u"UPDATE t SET [a;b?]=? WHERE id=?",
         {statement{QStringLiteral("UPDATE t SET \"a;b?\"=? WHERE id=?"), 2}}},
        {"a quoted name", u"UPDATE t SET \"a;b?\"=? WHERE id=?",
         {statement{QStringLiteral("UPDATE t SET \"a;b?\"=? WHERE id=?"), 2}}},
        {"a block comment", u"UPDATE t SET a=? /* no ?; here */ WHERE id=?; SELECT 1",
         {statement{QStringLiteral("UPDATE t SET a=? WHERE id=?"), 2}, statement{QStringLiteral("SELECT 1"), 0}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Per the rows, a bracketed name comes out double-quoted, markers are counted only in
        // code, and ';' in a comment splits nothing.
        const std::vector<statement> out = ado::postgresql::translate(QString::fromUtf16(r.in));
        ASSERT_EQ(out.size(), r.out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // simplified() collapses the blanks left where a comment was removed, so the expected
            // text can use single spaces.
            EXPECT_EQ(out[i].text.simplified().toStdString(), r.out[i].text.toStdString());
            EXPECT_EQ(out[i].markers, r.out[i].markers);
        }
    }
}
