#pragma once

// Reads a printed file back with poppler and tells which texts of its pages a reader cannot
// find in it: every text each page draws, at the size and in the face it is drawn with (the
// shrunk cells' small faces too), is looked up in that page of the file. Header-only, as
// text_fit_check.h.

#include "support/text_fit_check.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace print_readback {

inline QString without_blanks(QString s)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return s.remove(blanks);
}

// Pages first..last of the file as pdftotext reads them in the given order ("-layout", "-raw"),
// blanks left out, one text a page; one run of pdftotext for them all. Empty texts where the file
// cannot be read.
inline QStringList pdftotext_pages(const QString& pdf, int first, int last, const QString& order)
{
    QStringList pages;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                          QString::number(last), order, pdf, QStringLiteral("-")});
    if (p.waitForFinished(30000) && p.exitCode() == 0)
        pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f'); // a form feed ends each page
    pages.resize(last - first + 1);
    for (QString& page : pages)
        page = without_blanks(page);
    return pages;
}

// Pages in layout order (a reader's own order puts widely spaced words, the signatures, out of
// line).
inline QStringList page_texts(const QString& pdf, int first, int last)
{
    return pdftotext_pages(pdf, first, last, QStringLiteral("-layout"));
}

// Pages in the order the file holds its texts, every character the file draws.
inline QStringList raw_page_texts(const QString& pdf, int first, int last)
{
    return pdftotext_pages(pdf, first, last, QStringLiteral("-raw"));
}

// The texts page n draws, blanks left out.
inline QStringList drawn_texts(const page_source& pages, int n)
{
    text_fit::device drawn;
    {
        QPainter p(&drawn);
        pages.draw_page(n, p, 1.0);
    }
    QStringList texts;
    for (const text_fit::drawn_text& t : drawn.recorded().texts)
        if (const QString words = without_blanks(t.text); !words.isEmpty())
            texts << words;
    return texts;
}

// The texts the pages draw that their page of the printed file does not read back
// ("page n: text"); empty when a search of the file finds every one. The file holds the pages
// from `first` on, `count` of them (-1: to the last).
inline QStringList unread_texts(const page_source& pages, const QString& pdf, int first = 1,
                                int count = -1)
{
    QStringList unread;
    const int last = count < 0 ? pages.page_count() : first + count - 1;
    const QStringList file = page_texts(pdf, 1, last - first + 1);
    for (int n = first; n <= last; ++n) {
        const QString& read = file[n - first];
        const QStringList drawn = drawn_texts(pages, n);
        if (drawn.isEmpty())
            unread << QStringLiteral("page %1 draws no text").arg(n);
        for (const QString& words : drawn)
            if (!read.contains(words))
                unread << QStringLiteral("page %1: %2").arg(n).arg(words);
    }
    return unread;
}

// The pages of the file that hold more characters than their texts, each once where it is
// drawn (drawn_texts: a text drawn again at its place counts once), with the texts the file
// holds more often than the page draws them ("page n: 560 characters drawn, 2602 in the file:
// 食堂物资出库台账 5 times"); empty when the file holds every text once. The file holds the
// pages from `first` on, `count` of them (-1: to the last).
inline QStringList repeated_texts(const page_source& pages, const QString& pdf, int first = 1,
                                  int count = -1)
{
    QStringList repeated;
    const int last = count < 0 ? pages.page_count() : first + count - 1;
    const QStringList file = raw_page_texts(pdf, 1, last - first + 1);
    for (int n = first; n <= last; ++n) {
        const QString& read = file[n - first];
        const QStringList drawn = drawn_texts(pages, n);
        qsizetype characters = 0;
        for (const QString& words : drawn)
            characters += words.size();
        if (read.size() <= characters)
            continue;
        QStringList often;
        // Short texts (figures) are found inside others too: only the longer ones are named.
        for (const QString& words : drawn) {
            if (words.size() < 4)
                continue;
            qsizetype expected = 0;
            for (const QString& other : drawn)
                expected += other.count(words);
            if (const qsizetype found = read.count(words); found > expected && !often.contains(words))
                often << QStringLiteral("%1 %2 times").arg(words).arg(found);
        }
        repeated << QStringLiteral("page %1: %2 characters drawn, %3 in the file: %4")
                        .arg(n)
                        .arg(characters)
                        .arg(read.size())
                        .arg(often.join(QStringLiteral(", ")));
    }
    return repeated;
}

} // namespace print_readback
