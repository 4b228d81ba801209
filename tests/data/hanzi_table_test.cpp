/*
 * Tests the global hanzi_table. load_hanzi_table reads a binary table file and returns 1 on
 * success or 0 on failure; find_hanzi, pinyin_of_char, convert_to_pinyin and
 * convert_to_pinyin_initials look characters up in what it loaded. table_file builds such files in
 * memory, and the fixture writes them to a temporary directory. SetUp routes ui messages into a
 * vector so a test can check which boxes a load raised. TearDown clears both the sink and the
 * table, because both are globals that outlive a single test.
 */
#include "data/hanzi_table.h"

#include "platform/ui/message_sink.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace std::literals;

namespace {

// Each code unit is written low byte first: u'A' (0x0041) becomes 0x41 then 0x00.
QByteArray utf16le(std::u16string_view units)
{
    QByteArray bytes;
    for (const char16_t u : units) {
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

// A table file: the 11-byte header, the count, then the entries written as one run of code
// units (character, pinyin, ';', ...), then any extra bytes.
QByteArray table_file(qint32 count, std::u16string_view entries, const QByteArray& extra = {})
{
    // The header literal is 11 bytes, the newline included.
    QByteArray bytes("HanziKu v1\n");
    // The cast to unsigned makes the shifts below well defined for a negative count: -1 becomes
    // four 0xFF bytes.
    const auto n = quint32(count);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((n >> shift) & 0xFF));
    // The size is header 11 + count 4 + two bytes per code unit + extra, so an empty table is 15
    // bytes.
    return bytes + utf16le(entries) + extra;
}

class HanziTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every message is recorded and answered with answer_ok, so no load waits on a user.
        ui::set_message_sink([this](const ui::message& m) {
            messages.push_back(m);
            return ui::answer_ok;
        });
    }
    void TearDown() override
    {
        ui::set_message_sink(nullptr);
        // The table is a global; clearing it keeps one test's entries out of the next test.
        hanzi_table.clear();
    }

    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("HanziKu.dat"))
    {
        const QString path = dir.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Writes the bytes to HanziKu.dat in the temporary directory, truncating any earlier contents,
    // and loads that path.
    int load(const QByteArray& bytes) { return load_hanzi_table(write(bytes)); }

    temp_dir dir;
    std::vector<ui::message> messages;
};

TEST_F(HanziTable, ConvertsTextUnitByUnit)
{
    // The entries are in ascending code-unit order, which the out-of-order case below shows the
    // loader requires; 空 has an empty pinyin.
    ASSERT_EQ(load(table_file(4, u"白bai;空;纸zhi;菜cai;")), 1);
    ASSERT_EQ(hanzi_table.size(), 4u);

    struct case_row {
        QString text, pinyin, initials;
    };
    const case_row rows[] = {
        {QStringLiteral("白菜"), QStringLiteral("baicai"), QStringLiteral("bc")},
        {QStringLiteral("A4纸"), QStringLiteral("A4zhi"), QStringLiteral("A4z")},
        // characters without an entry stay as they are
        {QStringLiteral("黑白"), QStringLiteral("黑bai"), QStringLiteral("黑b")},
        // an entry with an empty pinyin adds nothing to the pinyin, keeps itself as initial
        {QStringLiteral("空白"), QStringLiteral("bai"), QStringLiteral("空b")},
        {QString(), QString(), QString()},
        // a character beyond the basic plane is two code units without entries
        {QStringLiteral("😀纸"), QStringLiteral("😀zhi"), QStringLiteral("😀z")},
    };
    // Each character is looked up on its own; digits and Latin letters have no entry and pass
    // through unchanged.
    for (const auto& row : rows) {
        EXPECT_EQ(convert_to_pinyin(row.text), row.pinyin) << row.text.toStdString();
        EXPECT_EQ(convert_to_pinyin_initials(row.text), row.initials) << row.text.toStdString();
    }
    EXPECT_EQ(pinyin_of_char(u'菜'), QStringLiteral("cai"));
    // A character with no entry comes back as itself.
    EXPECT_EQ(pinyin_of_char(u'黑'), QStringLiteral("黑"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(HanziTable, KeepsOnlyAsciiLettersOfPinyin)
{
    // '=' and every other non-letter before ';' is skipped; the case of letters is kept.
    ASSERT_EQ(load(table_file(3, u"白=bai;纸zhǐ1;菜C-a i;")), 1);
    // 白 gives bai; 菜 gives Cai (C, a and i kept, '-' and the space dropped); 纸 gives zh (ǐ and 1
    // dropped). Together that is bai + Cai + zh.
    EXPECT_EQ(convert_to_pinyin(QStringLiteral("白菜纸")), QStringLiteral("baiCaizh"));
}

TEST_F(HanziTable, SearchComparesCodeUnitsUnsigned)
{
    // 0xFF01 sorts last only when compared as an unsigned number.
    ASSERT_EQ(load(table_file(4, u"Aa;白bai;\uE000pua;\uFF01bang;")), 1);
    // find_hanzi returns the entry's index, 0 to 3 here, or -1 when the character is absent.
    EXPECT_EQ(find_hanzi(u'A'), 0);
    EXPECT_EQ(find_hanzi(u'白'), 1);
    EXPECT_EQ(find_hanzi(u'\uE000'), 2);
    EXPECT_EQ(find_hanzi(u'\uFF01'), 3);
    // These lie below the first entry, between entries, and above the last (0xFFFF); none may
    // match.
    for (const char16_t missing : {u'\0', u'@', u'B', u'菜', u'\uFFFF'})
        EXPECT_EQ(find_hanzi(missing), -1) << int(missing);
}

TEST_F(HanziTable, EmptyFileGivesEmptyTable)
{
    const QByteArray bytes = table_file(0, u"");
    // Only the header and the count.
    ASSERT_EQ(bytes.size(), 15);
    ASSERT_EQ(load(bytes), 1);
    EXPECT_TRUE(hanzi_table.empty());
    EXPECT_EQ(find_hanzi(u'白'), -1);
    EXPECT_EQ(convert_to_pinyin(QStringLiteral("白菜A4")), QStringLiteral("白菜A4"));
    EXPECT_EQ(convert_to_pinyin_initials(QStringLiteral("白菜A4")), QStringLiteral("白菜A4"));
}

TEST_F(HanziTable, BrokenFilesFailAndLeaveTableEmpty)
{
    struct case_row {
        const char* name;
        QByteArray bytes;
        bool message; // the "file ends inside a pinyin" box
    };
    const case_row rows[] = {
        {"shorter than the header and count", table_file(0, u"").left(14), false},
        {"negative count", table_file(-1, u"白bai;菜cai;"), false},
        {"count smaller than the entries", table_file(1, u"白bai;菜cai;"), false},
        {"count larger than the entries", table_file(3, u"白bai;菜cai;"), false},
        {"count far beyond the file", table_file(0x7FFFFFFF, u"白bai;"), false},
        {"odd byte after the last entry", table_file(1, u"白bai;", "\x01"), false},
        {"zero code unit as a character", table_file(2, u"白bai;\0cai;"sv), false},
        {"entries out of order", table_file(2, u"菜cai;白bai;"), false},
        {"the same character twice", table_file(2, u"白bai;白bo;"), false},
        {"ends right after a character", table_file(1, u"白"), true},
        {"ends inside a pinyin", table_file(1, u"白ba"), true},
        {"odd byte inside a pinyin", table_file(1, u"白ba", "\x69"), true},
    };
    // A good table is loaded before each broken file, so an empty table afterwards shows that a
    // failed load discards what was there.
    const QByteArray good = table_file(1, u"纸zhi;");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(load(good), 1);
        // Clearing here means only the messages raised by the broken load are checked.
        messages.clear();

        // Every case fails with 0; only the three that end before an entry's ';' also raise the
        // box.
        EXPECT_EQ(load(row.bytes), 0);
        EXPECT_TRUE(hanzi_table.empty());
        EXPECT_EQ(find_hanzi(u'白'), -1);
        EXPECT_EQ(convert_to_pinyin(QStringLiteral("白纸")), QStringLiteral("白纸"));
        // Exactly one box, with an OK button and no owner window.
        if (row.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QStringLiteral("出现错误,一般是到达文件尾部了还没遇上="));
            EXPECT_EQ(messages[0].caption, QStringLiteral("文件有错误!"));
            EXPECT_EQ(messages[0].buttons, ui::buttons_ok);
            EXPECT_EQ(messages[0].owner, nullptr);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(HanziTable, MissingOrUnreadablePathFailsQuietly)
{
    // An empty path, a missing file and a directory; each fails without a box and still empties
    // the table.
    const QString paths[] = {QString(), dir.file(QStringLiteral("none.dat")), dir.path()};
    for (const auto& path : paths) {
        ASSERT_EQ(load(table_file(1, u"纸zhi;")), 1);
        EXPECT_EQ(load_hanzi_table(path), 0) << path.toStdString();
        EXPECT_TRUE(hanzi_table.empty());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(HanziTable, GeneratedTableReadsCanteenWords)
{
    // The file is produced by the build, not by this test; STOREROOM_BINARY_DIR points into the
    // build tree.
    const QString path = QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat");
    ASSERT_TRUE(QFile::exists(path)) << "build the target hanzi_data first";
    ASSERT_EQ(load_hanzi_table(path), 1);
    // Every pinyin in the generated table is nonempty and made only of lowercase a to z.
    EXPECT_GT(hanzi_table.size(), 20000u);
    for (const auto& entry : hanzi_table) {
        ASSERT_FALSE(entry.pinyin.isEmpty()) << int(entry.hanzi);
        for (const QChar letter : entry.pinyin)
            ASSERT_TRUE(letter >= u'a' && letter <= u'z') << int(entry.hanzi);
    }

    // Whole canteen words are checked against the generated readings; in A4纸 the A4 passes through
    // unchanged.
    const std::pair<const char16_t*, const char*> words[] = {
        // readings chosen over the first Unihan reading
        {u"茄子番茄", "qiezifanqie"},
        {u"调料", "tiaoliao"},
        {u"长豆角", "changdoujiao"},
        {u"豆豉", "douchi"},
        {u"蛤蜊", "geli"},
        {u"海参", "haishen"},
        {u"佛手瓜", "foshougua"},
        {u"粘米粉", "nianmifen"},
        {u"玉米糁", "yumishen"},
        // first readings, tones dropped, ü as v
        {u"白菜", "baicai"},
        {u"萝卜", "luobo"},
        {u"绿豆", "lvdou"},
        {u"鸡蛋", "jidan"},
        {u"大米面粉", "damimianfen"},
        {u"猪肉", "zhurou"},
        {u"食用油", "shiyongyou"},
        {u"干辣椒", "ganlajiao"},
        {u"A4纸", "A4zhi"},
    };
    for (const auto& [word, pinyin] : words) {
        const QString text = QString::fromUtf16(word);
        EXPECT_EQ(convert_to_pinyin(text), QLatin1String(pinyin)) << text.toStdString();
    }
    // Initials take the first letter of each character's pinyin: bai cai gives bc, dou chi gives
    // dc.
    EXPECT_EQ(convert_to_pinyin_initials(QStringLiteral("白菜")), QStringLiteral("bc"));
    EXPECT_EQ(convert_to_pinyin_initials(QStringLiteral("豆豉")), QStringLiteral("dc"));
}

} // namespace
