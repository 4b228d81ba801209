/*
 * Checks profile::get_string, get_int and write_string against ini files made in a temporary
 * directory. write_bytes and read_bytes reach the bytes directly, so a test can lay out a file
 * exactly and then check byte for byte what a write left. The reading cases cover names in any
 * case, trimmed blanks, defaults for what is missing, and duplicate sections. The writing cases
 * cover changing one line in place, keeping a BOM and CRLF, leaving an unchanged file alone, and
 * refusing writes that would read back otherwise.
 */
#include "platform/profile/profile_file.h"

#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so the test goes on, marked failed.
// The QFile closes when it leaves scope, before the caller reads the file.
void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each line feeds one row of the table below. "[Ado]" and the later "[ADO]" name the same section,
// since case does not count, and only the first one is read.
const char* const sample =
    "top=before any section\n"
    "; comment = not a key\n"
    "[Ado]\n"
    "  Provider =  SQLite  \n"
    "server=\n"
    "bare\n"
    "name=a=b\n"
    "\n"
    "[tongji]\n"
    "jiesuanri=25\n"
    "[ADO]\n"
    "provider=second section is ignored\n"
    "extra=only here\n";

TEST(ProfileFile, ReadsValuesWithProfileSemantics)
{
    temp_dir dir;
    const QString ini = dir.file("a.ini");
    write_bytes(ini, sample);

    struct row {
        const char* why;
        const char* section;
        const char* key;
        const char* expected;
    };
    const row rows[] = {
        {"names ignore case, blanks trimmed", "ado", "PROVIDER", "SQLite"},
        {"an empty value is a value", "ado", "server", ""},
        {"a key without '=' reads as empty", "ado", "bare", ""},
        {"only the first '=' splits", "ado", "name", "a=b"},
        {"missing key gives the default", "ado", "user_name", "<default>"},
        {"a duplicate section is not looked in", "ado", "extra", "<default>"},
        {"a key before any section belongs to none", "", "top", "<default>"},
        {"a comment is no key", "ado", "; comment", "<default>"},
        {"missing section gives the default", "caigou", "auto_ruku", "<default>"},
        {"later section", "TongJi", "jiesuanri", "25"},
    };
    for (const row& r : rows)
        EXPECT_EQ(profile::get_string(ini, r.section, r.key, "<default>"),
                  QString::fromUtf8(r.expected))
            << r.why;
}

TEST(ProfileFile, MissingFileGivesDefaults)
{
    temp_dir dir;
    const QString ini = dir.file("none.ini");
    EXPECT_EQ(profile::get_string(ini, "ado", "server", "x"), "x");
    EXPECT_EQ(profile::get_int(ini, "tongji", "jiesuanri", 31), 31);
}

TEST(ProfileFile, ReadsBomCrLfAndChineseText)
{
    temp_dir dir;
    const QString ini = dir.file("bom.ini");
    // The file starts with a BOM and every line ends in CRLF. The section must still match without
    // the BOM, and each value must read without a trailing '\r'.
    write_bytes(ini, QByteArray("\xEF\xBB\xBF[ado]\r\nserver=") + QString("食堂库房.db").toUtf8() +
                         "\r\nuser_name=sa\r\n");
    EXPECT_EQ(profile::get_string(ini, "ado", "server"), QString("食堂库房.db"));
    EXPECT_EQ(profile::get_string(ini, "ado", "user_name"), "sa"); // no stray '\r'
}

TEST(ProfileFile, LongValuesAreCutAt259CodeUnits)
{
    temp_dir dir;
    const QString ini = dir.file("long.ini");
    const QString long_value(300, u'x');
    ASSERT_TRUE(profile::write_string(ini, "ado", "server", long_value));
    EXPECT_EQ(profile::get_string(ini, "ado", "server"), long_value.left(259));

    // A character outside the BMP that straddles the cut is dropped whole.
    const QString straddling = QString(258, u'y') + QString::fromUtf8("𠀀") + "z";
    // The text is 258 'y', then 𠀀 as two UTF-16 units at positions 259 and 260, then 'z'. A cut at
    // 259 would keep only the pair's high half, so the pair and everything after it are dropped,
    // leaving 258 'y'.
    ASSERT_TRUE(profile::write_string(ini, "ado", "server", straddling));
    EXPECT_EQ(profile::get_string(ini, "ado", "server"), QString(258, u'y'));
}

TEST(ProfileFile, IntegersParseLikeTheProfileFunctions)
{
    temp_dir dir;
    const QString ini = dir.file("int.ini");
    struct row {
        const char* text;
        int expected;
    };
    // Reading stops at the first character that is no digit, so "  -7days" gives -7 and "12.9"
    // gives 12. "abc" gives 0, not the default, while an empty value gives the default 99. "0x1F"
    // reads as hex, 31, and "4294967295" comes back as -1.
    const row rows[] = {
        {"25", 25},     {"  -7days", -7}, {"+3", 3},       {"abc", 0},
        {"", 99},       {"0x1F", 31},     {"12.9", 12},    {"4294967295", -1},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(profile::write_string(ini, "s", "k", r.text));
        EXPECT_EQ(profile::get_int(ini, "s", "k", 99), r.expected) << r.text;
    }
    EXPECT_EQ(profile::get_int(ini, "s", "missing", 99), 99);
}

TEST(ProfileFile, WritingChangesOnlyTheOneKey)
{
    temp_dir dir;
    const QString ini = dir.file("w.ini");
    write_bytes(ini, "; settings\n"
                     "[ADO]\n"
                     "Provider=SQLNCLI10\n"
                     "; keep me\n"
                     "\n"
                     "[caigou]\n"
                     "auto_ruku=1\n");

    ASSERT_TRUE(profile::write_string(ini, "ado", "provider", "SQLite"));
    ASSERT_TRUE(profile::write_string(ini, "ado", "server", "book.db"));
    ASSERT_TRUE(profile::write_string(ini, "tongji", "jiesuanri", "25"));
    // Provider keeps its own spelling and place with the new value. server, new to its section,
    // goes after the section's last line that is not blank: after the comment, before the blank
    // line. [tongji], new to the file, is added at the end after a blank line.
    EXPECT_EQ(read_bytes(ini), QByteArray("; settings\n"
                                          "[ADO]\n"
                                          "Provider=SQLite\n"
                                          "; keep me\n"
                                          "server=book.db\n"
                                          "\n"
                                          "[caigou]\n"
                                          "auto_ruku=1\n"
                                          "\n"
                                          "[tongji]\n"
                                          "jiesuanri=25\n"));
}

// A value the file holds already leaves the file as it is, down to its inode (so its owner and
// mode): the settings of a folder several accounts share are not taken over by each start.
TEST(ProfileFile, WritingTheValueTheFileHoldsLeavesTheFileAlone)
{
    temp_dir dir;
    const QString path = dir.file(QStringLiteral("s.ini"));
    write_bytes(path, "[ado]\r\nprovider = SQLite\r\nserver=\r\n");
    // A write that puts a new file in the path's place changes st_ino, so an unchanged number
    // means the file was not replaced.
    const auto inode = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    };
    const auto before = inode();
    struct named_case {
        const char* key;
        const char* value;
        bool rewritten;
    };
    // The key matches in any case and the blanks round '=' in the file don't count, but the value
    // is compared exactly. "sqlite" is not "SQLite", so only the last case rewrites, and that
    // rewrite keeps CRLF and drops the old blanks.
    const named_case cases[] = {
        {"provider", "SQLite", false},
        {"PROVIDER", "SQLite", false},
        {"server", "", false},
        {"provider", "sqlite", true},
    };
    for (const named_case& c : cases) {
        EXPECT_TRUE(profile::write_string(path, QStringLiteral("ado"), QString::fromLatin1(c.key),
                                          QString::fromLatin1(c.value)));
        EXPECT_EQ(inode() != before, c.rewritten) << c.key << "=" << c.value;
    }
    EXPECT_EQ(read_bytes(path), QByteArray("[ado]\r\nprovider=sqlite\r\nserver=\r\n"));
}

TEST(ProfileFile, WritingKeepsBomAndCrLf)
{
    temp_dir dir;
    const QString ini = dir.file("crlf.ini");
    write_bytes(ini, "\xEF\xBB\xBF[ado]\r\nserver=a\r\n");
    ASSERT_TRUE(profile::write_string(ini, "ado", "server", "库"));
    EXPECT_EQ(read_bytes(ini), QByteArray("\xEF\xBB\xBF[ado]\r\nserver=") + QString("库").toUtf8() +
                                   "\r\n");
}

TEST(ProfileFile, EmptyValueIsWrittenNotRemoved)
{
    temp_dir dir;
    const QString ini = dir.file("e.ini");
    ASSERT_TRUE(profile::write_string(ini, "ado", "user_name", "sa"));
    ASSERT_TRUE(profile::write_string(ini, "ado", "user_name", ""));
    EXPECT_EQ(profile::get_string(ini, "ado", "user_name", "default"), "");
    // A file that did not exist is made with LF line ends and no BOM, and the empty value stays as
    // a key with nothing after '='.
    EXPECT_EQ(read_bytes(ini), QByteArray("[ado]\nuser_name=\n"));
}

TEST(ProfileFile, RefusesWritesThatWouldNotReadBack)
{
    temp_dir dir;
    const QString ini = dir.file("r.ini");
    ASSERT_TRUE(profile::write_string(ini, "ado", "server", "safe"));
    const QByteArray before = read_bytes(ini);

    struct row {
        const char* why;
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these writes would read back otherwise. A line break would make new lines, '=' would
    // split the key, and a leading '[' or ';' would read as a header or comment. ']' would end the
    // header early, and a key of blanks trims to nothing.
    const row rows[] = {
        {"line break in a value would add keys", "ado", "server", "x\n[ado]\nprovider=evil"},
        {"carriage return in a value", "ado", "server", "x\rprovider=evil"},
        {"'=' in a key", "ado", "a=b", "v"},
        {"key that reads as a header", "ado", "[x", "v"},
        {"key that reads as a comment", "ado", ";x", "v"},
        {"']' in a section", "a]b", "k", "v"},
        {"empty section", "", "k", "v"},
        {"empty key", "ado", " ", "v"},
    };
    for (const row& r : rows)
        EXPECT_FALSE(profile::write_string(ini, r.section, r.key, r.value)) << r.why;
    EXPECT_EQ(read_bytes(ini), before);

    // A file in a directory that does not exist is not written, and false comes back.
    EXPECT_FALSE(profile::write_string(dir.file("no/such/dir/x.ini"), "ado", "k", "v"));
}

} // namespace
