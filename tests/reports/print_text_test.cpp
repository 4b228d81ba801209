// The text of a printed file: every glyph the pages draw reads back as the text drawn with it,
// in every face and at every size the pages print with.
#include "support/temp_dir.h"

#include "platform/fonts/face_map.h"
#include "platform/print/pdf_text_map.h"
#include "platform/print/print_job.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QString read_back(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString without_blanks(QString s)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\f\\r]"));
    return s.remove(blanks);
}

QString character_text(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The faces the pages print with, regular and bold: the installed faces of the song, hei and
// kai faces the pages name (kai falls back to hei where its face is not installed).
std::vector<QFont> printed_faces()
{
    QStringList families;
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312")})
        if (const QString family = fonts::installed_face_for(face); !families.contains(family))
            families << family;
    std::vector<QFont> out;
    for (const QString& family : families)
        for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            QFont f(family);
            f.setWeight(weight);
            out.push_back(f);
        }
    return out;
}

// The characters of a face that share their glyph with another code point, lowest first: Qt's
// own map reads each group back as its lowest. Controls, format characters and marks are not
// drawn alone by any page, and are left out.
std::vector<std::vector<char32_t>> shared_glyphs(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    std::map<quint32, std::vector<char32_t>> by_glyph;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        const QList<quint32> glyphs = raw.glyphIndexesForString(character_text(c));
        if (glyphs.size() == 1 && glyphs.front() != 0)
            by_glyph[glyphs.front()].push_back(c);
    }
    std::vector<std::vector<char32_t>> out;
    for (auto& [glyph, chars] : by_glyph)
        if (chars.size() > 1)
            out.push_back(std::move(chars));
    return out;
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

// Lines of text, each as a page draws one, `per_page` lines a page, at pixel_height.
QString print_lines(const QString& pdf, const std::vector<std::pair<QFont, QString>>& lines,
                    int pixel_height, int per_page = 40)
{
    const int pages = int((lines.size() + per_page - 1) / per_page);
    return print::run_job({pdf}, a4(), QStringLiteral("text"), pages,
                          [&](int page, QPainter& painter, double dpi) {
                              for (int i = 0; i < per_page; ++i) {
                                  const std::size_t n = std::size_t(page * per_page + i);
                                  if (n >= lines.size())
                                      break;
                                  QFont f = lines[n].first;
                                  f.setPixelSize(pixel_height);
                                  painter.setFont(f);
                                  painter.drawText(QPointF(dpi / 2, dpi / 2 + dpi / 4 * (i + 1)), lines[n].second);
                              }
                          });
}

// What reads back differently from what was drawn: character by character where the lengths
// agree ("户>戶 胶>㬵"), else the characters drawn more often than read ("-2"), or read more
// often than drawn ("+5").
QString differences(const QString& drawn, const QString& read)
{
    const QList<uint> a = drawn.toUcs4();
    const QList<uint> b = read.toUcs4();
    QStringList out;
    if (a.size() != b.size()) {
        std::map<uint, int> count;
        for (const uint c : a)
            ++count[c];
        for (const uint c : b)
            --count[c];
        for (const auto& [c, n] : count)
            if (n != 0)
                out << (n > 0 ? u'-' : u'+') + character_text(c) + QStringLiteral("(U+%1)").arg(c, 4, 16, QChar(u'0'));
        return out.join(u' ');
    }
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            out << character_text(a[i]) + u'>' + character_text(b[i]);
    return out.join(u' ');
}

class PrintedText : public ::testing::Test {
protected:
    QString pdf() const { return dir.file(QStringLiteral("text.pdf")); }
    temp_dir dir;
};

// The hexadecimal UTF-16 of each entry of the file's ToUnicode maps ("<3000>").
QStringList mapped_texts(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    static const QRegularExpression entry(QStringLiteral("<[0-9A-F]{4}> <([0-9A-F]+)>"));
    QStringList out;
    for (qsizetype at = bytes.indexOf("begincmap"); at >= 0; at = bytes.indexOf("begincmap", at + 1)) {
        const QString map = QString::fromLatin1(bytes.mid(at, bytes.indexOf("endcmap", at) - at));
        for (auto m = entry.globalMatch(map); m.hasNext();)
            out << m.next().captured(1);
    }
    return out;
}

QString utf16_hex(char32_t c)
{
    QString out;
    for (const QChar u : character_text(c))
        out += QStringLiteral("%1").arg(u.unicode(), 4, 16, QChar(u'0')).toUpper();
    return out;
}

// Each glyph a face gives to several code points reads back as the one drawn with it. One job
// draws the lowest of each group in every face, the next the second, and so on: a glyph reads
// back as one text a job. pdftotext reads every blank as a space, so a blank is looked up in
// the file's maps instead.
TEST_F(PrintedText, EveryGlyphSharedByCharactersReadsBackAsTheOneDrawn)
{
    // Marks around each character, so that a blank is not the end of a line: two ideographs no
    // other code point shares a glyph with.
    const QChar before = u'甲';
    const QChar after = u'丙';
    std::vector<std::pair<QFont, std::vector<std::vector<char32_t>>>> faces;
    std::size_t widest = 0;
    std::size_t shared = 0;
    for (const QFont& f : printed_faces()) {
        faces.emplace_back(f, shared_glyphs(f));
        shared += faces.back().second.size();
        for (const auto& group : faces.back().second) {
            widest = std::max(widest, group.size());
            ASSERT_TRUE(std::find(group.begin(), group.end(), before.unicode()) == group.end()
                        && std::find(group.begin(), group.end(), after.unicode()) == group.end());
        }
    }
    // The Noto faces share about 500 glyphs each; the kai face none.
    ASSERT_GT(shared, 1000u);
    for (std::size_t rank = 0; rank < widest; ++rank) {
        std::vector<std::pair<QFont, QString>> lines;
        QString drawn;
        std::vector<char32_t> blanks;
        for (const auto& [font, groups] : faces) {
            QString line;
            for (const auto& group : groups) {
                if (rank >= group.size())
                    continue;
                const char32_t c = group[rank];
                const bool blank = QChar::category(c) == QChar::Separator_Space;
                if (blank)
                    blanks.push_back(c);
                drawn += before + (blank ? QString() : character_text(c)) + after;
                line += before + character_text(c) + after;
                if (line.size() >= 60) {
                    lines.emplace_back(font, line);
                    line.clear();
                }
            }
            if (!line.isEmpty())
                lines.emplace_back(font, line);
        }
        ASSERT_EQ(print_lines(pdf(), lines, 60), QStringLiteral("OK"));
        const QString read = without_blanks(read_back(pdf()));
        EXPECT_TRUE(read == drawn) << "code point " << rank + 1 << " of each glyph: "
                                   << differences(drawn, read).toStdString();
        const QStringList mapped = mapped_texts(pdf());
        for (const char32_t c : blanks)
            EXPECT_TRUE(mapped.contains(utf16_hex(c))) << "U+" << utf16_hex(c).toStdString();
    }
}

// Texts whose glyphs Qt reads back as others or as nothing, in every face at the sizes a page
// draws (from a shrunk cell's few pixels up to a title's), each size in its own job.
TEST_F(PrintedText, TextsReadBackWholeInEveryFaceAtEverySize)
{
    const QStringList texts = {
        QStringLiteral("用户 个体户 胶带 明胶 1～5 2025／01 彐 –"),
        QStringLiteral("250ml"), QStringLiteral("5kg"), QStringLiteral("500g"), QStringLiteral("20L"),
        QStringLiteral("1.8L"), QStringLiteral("规格250ml"), QStringLiteral("二食堂 金额1,234.50"),
        QStringLiteral("𠳭𢛴"), // beyond the Basic Multilingual Plane
    };
    std::vector<std::pair<QFont, QString>> lines;
    for (const QFont& f : printed_faces())
        for (const QString& t : texts)
            lines.emplace_back(f, t);
    QString drawn;
    for (const auto& [font, text] : lines)
        drawn += text;
    QStringList wrong;
    for (const int pixels : {8, 20, 37, 60, 100, 150, 225}) {
        ASSERT_EQ(print_lines(pdf(), lines, pixels), QStringLiteral("OK"));
        const QString read = without_blanks(read_back(pdf()));
        if (read != without_blanks(drawn))
            wrong << QStringLiteral("%1 px: %2").arg(pixels).arg(read);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A glyph the face draws for two characters reads back at each place as the character drawn
// there, whichever of the two a job draws first, in both faces, regular and bold.
TEST_F(PrintedText, AGlyphDrawnForTwoCharactersReadsAsTheOneDrawnAtEachPlace)
{
    struct pair_case {
        QString one;
        QString other;
    };
    const std::vector<pair_case> pairs = {
        {QStringLiteral("户"), QStringLiteral("⼾")}, {QStringLiteral("～"), QStringLiteral("〜")},
        {QStringLiteral("肉"), QStringLiteral("⾁")}, {QStringLiteral("米"), QStringLiteral("⽶")},
        {QStringLiteral("水"), QStringLiteral("⽔")}, {QStringLiteral("金"), QStringLiteral("⾦")},
        {QStringLiteral("用"), QStringLiteral("⽤")}, {QStringLiteral("食"), QStringLiteral("⾷")},
        {QStringLiteral("鱼"), QStringLiteral("⻥")},
    };
    for (const QFont& face : printed_faces()) {
        const QRawFont raw = QRawFont::fromFont(face);
        std::vector<std::pair<QFont, QString>> lines;
        std::vector<std::pair<QFont, QString>> reversed;
        for (const pair_case& p : pairs) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(p.one + p.other);
            if (glyphs.size() != 2 || glyphs[0] != glyphs[1])
                continue; // drawn apart in this face: nothing to tell
            // A stock-out of the radical's name first, then names with the character, and once
            // more after them: each place reads back as its own.
            const QString first = p.other + QStringLiteral("县豆腐");
            const QString then = QStringLiteral("城东个体") + p.one + QStringLiteral("胶品店 农") + p.one;
            lines.emplace_back(face, first);
            lines.emplace_back(face, then);
            lines.emplace_back(face, first + then);
            reversed.emplace_back(face, then);
            reversed.emplace_back(face, first);
            reversed.emplace_back(face, then + first);
        }
        if (lines.empty())
            continue; // a face that shares none of these glyphs
        for (const auto* job : {&lines, &reversed}) {
            QString drawn;
            for (const auto& [font, text] : *job)
                drawn += text;
            ASSERT_EQ(print_lines(pdf(), *job, 60), QStringLiteral("OK"));
            const QString read = without_blanks(read_back(pdf()));
            EXPECT_TRUE(read == without_blanks(drawn))
                << face.family().toStdString() << " " << face.weight() << ": "
                << differences(without_blanks(drawn), read).toStdString();
        }
    }
}

// The page as poppler renders it, every page of the file in one PPM image each.
QList<QByteArray> rendered(const QString& pdf)
{
    temp_dir out;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), pdf, out.file(QStringLiteral("p"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QByteArray> pages;
    for (const QString& name : QDir(out.path()).entryList(QDir::Files, QDir::Name)) {
        QFile f(out.file(name));
        if (f.open(QIODevice::ReadOnly))
            pages << f.readAll();
    }
    return pages;
}

// A file Qt wrote, mended with a record of what its pages drew: a glyph drawn for two texts
// reads as the one drawn with it most, and the places drawn for the other get codes of their
// own on each page whose drawings of it the record counts as the page shows them; a page
// counted otherwise is left as it is. The page looks as Qt drew it either way.
TEST_F(PrintedText, APlaceOfASharedGlyphGetsItsOwnCodeOnlyWhereTheRecordCountsAsThePage)
{
    QFont song(fonts::installed_face_for(QStringLiteral("宋体")));
    song.setPixelSize(60);
    const QStringList lines = {QStringLiteral("⼾县豆腐"), QStringLiteral("城东个体户胶品店"), QStringLiteral("农户")};
    const QString raw = dir.file(QStringLiteral("raw.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(raw);
        QPainter painter(&printer);
        painter.setFont(song);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                printer.newPage();
            painter.drawText(QPointF(600, 600), lines[i]);
        }
    }
    const QList<QByteArray> as_drawn = rendered(raw);
    ASSERT_EQ(as_drawn.size(), 3);
    struct record_case {
        const char* what;
        QStringList pages; // as recorded
        QString read;
    };
    const std::vector<record_case> cases = {
        {"as drawn", lines, QStringLiteral("⼾县豆腐城东个体户胶品店农户")},
        {"the radical's page counted with one drawing more",
         {QStringLiteral("⼾县豆腐户"), lines[1], lines[2]}, QStringLiteral("户县豆腐城东个体户胶品店农户")},
        {"another page counted with one drawing more",
         {lines[0], lines[1], QStringLiteral("农户户")}, QStringLiteral("⼾县豆腐城东个体户胶品店农户")},
    };
    for (const record_case& c : cases) {
        ASSERT_TRUE(QFile::remove(pdf()) || !QFile::exists(pdf()));
        ASSERT_TRUE(QFile::copy(raw, pdf()));
        print::drawn_glyphs drawn;
        for (int page = 0; page < c.pages.size(); ++page) {
            drawn.start_page(page);
            drawn.add(c.pages[page], song, nullptr);
        }
        ASSERT_TRUE(print::mend_pdf_text(pdf(), drawn)) << c.what;
        EXPECT_EQ(without_blanks(read_back(pdf())), c.read) << c.what;
        EXPECT_TRUE(rendered(pdf()) == as_drawn) << c.what;
    }
}

// Where the glyphs of a file are not numbered as the record of the pages has them (a text the
// writer left out), each glyph the file's own map names still reads as the text drawn with it,
// and none reads as another text.
TEST_F(PrintedText, AFileNumberedOtherwiseThanRecordedKeepsToItsOwnMap)
{
    QFont song(fonts::installed_face_for(QStringLiteral("宋体")));
    song.setPixelSize(60);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        QPainter painter(&printer);
        painter.setFont(song);
        painter.drawText(QPointF(600, 600), QStringLiteral("用户 胶带 1～5"));
        painter.drawText(QPointF(600, 1200), QStringLiteral("250ml"));
    }
    print::drawn_glyphs drawn;
    for (const QString& text :
         {QStringLiteral("丙丁 500g"), QStringLiteral("用户 胶带 1～5"), QStringLiteral("250ml")})
        drawn.add(text, song, nullptr);
    ASSERT_TRUE(print::mend_pdf_text(pdf(), drawn));
    // The digits of "250ml" have no entry of their own to go by.
    EXPECT_EQ(without_blanks(read_back(pdf())), QStringLiteral("用户胶带1～5ml"));
}

} // namespace
