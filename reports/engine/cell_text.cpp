/*
 * Turns report cell formats and fonts into Qt drawing terms. Format bits become Qt alignment
 * flags, and line breaks are normalised for the format. A cell font is built and, when the text is
 * wider than the cell, lowered step by step until it fits. Face lookups are cached because every
 * drawn cell makes one.
 */
#include "reports/engine/cell_text.h"

#include "platform/fonts/face_map.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace report {

bool two_line_heading(const QString& text)
{
    return text.contains(u'\n');
}
namespace {

// The bits of the format word that are read, with the values of the Win32 DrawText flags of the
// same names; any other bit is ignored.
constexpr int dt_center = 0x1;
constexpr int dt_right = 0x2;
constexpr int dt_vcenter = 0x4;
constexpr int dt_bottom = 0x8;
constexpr int dt_wordbreak = 0x10;
constexpr int dt_singleline = 0x20;

// Looking a face up in the font database is slow; pages draw thousands of cells.
QString installed_face(const QString& face)
{
    // Filled once per requested face and never emptied; the key is the face asked for, not the one
    // found.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(face);
    if (it == cache.constEnd())
        it = cache.insert(face, fonts::installed_face_for(face));
    return *it;
}

QFont base_font(const QString& face, int pixel_height)
{
    QFont f(installed_face(face));
    // Heights below 1 are raised to 1, since Qt needs a positive pixel size.
    f.setPixelSize(std::max(1, pixel_height));
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

} // namespace

int qt_text_flags(int format)
{
    int flags = Qt::AlignLeft;
    // When both centre and right are set, centre wins.
    if (format & dt_center)
        flags = Qt::AlignHCenter;
    else if (format & dt_right)
        flags = Qt::AlignRight;
    // The vertical bits count only for single-line formats; for example, 0x24 gives AlignLeft,
    // TextSingleLine and AlignVCenter.
    if (format & dt_singleline) {
        flags |= Qt::TextSingleLine;
        if (format & dt_vcenter)
            flags |= Qt::AlignVCenter;
        else if (format & dt_bottom)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & dt_wordbreak)
            flags |= Qt::TextWordWrap;
    }
    return flags;
}

QString laid_out_text(const QString& text, int format)
{
    if (format & dt_singleline)
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // "a\r\nb" becomes "a\nb", while "a\nb" and "a\rb" become "a b".
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += QChar(u'\n');
            ++i;
        } else if (ch == u'\r' || ch == u'\n') {
            out += QChar(u' ');
        } else {
            out += ch;
        }
    }
    return out;
}

int scaled_font_height(const report_font& font, double scale, int text_height, bool shrink)
{
    // The sign of the height is dropped: a height of -16 at scale 1.5 gives 24, lowered to 20
    // under shrink when the text rectangle is 20 high.
    int h = int(std::abs(font.height) * scale);
    if (shrink && h > text_height)
        h = text_height;
    return std::max(1, h);
}

QFont draw_font(const report_font& font, int pixel_height)
{
    QFont f = base_font(font.face_name, pixel_height);
    // A weight of 0 means normal (400), and any other value is kept within Qt's 100 to 900.
    f.setWeight(QFont::Weight(std::clamp(font.weight ? font.weight : 400, 100, 900)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strike_out);
    return f;
}

QFont shrunk_font(const report_font& font, int pixel_height)
{
    return base_font(font.face_name, pixel_height);
}

double text_width(const QFont& font, const QString& laid_out, const QPaintDevice* device)
{
    // With no device, the measure uses the default (screen) metrics.
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    double widest = 0.0;
    for (const QString& line : laid_out.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QFont fitted_font(const report_font& font, const QString& laid_out, int height, int width,
                  bool shrink, const QPaintDevice* device)
{
    const QFont full = draw_font(font, height);
    const double full_width = text_width(full, laid_out, device);
    // Empty text returns the full font at once, so the division below never sees a zero width.
    if (full_width <= width || laid_out.isEmpty())
        return full;
    // A shrink-to-fit cell may go down to 1 pixel; any other cell stops at half its height, for
    // example 10 for 20.
    const int least = shrink ? 1 : std::max(1, height / 2);
    auto at = [&](int h) { return shrink ? shrunk_font(font, h) : draw_font(font, h); };
    // Start from the proportional estimate, then step down until the measure agrees: hinting
    // keeps glyph advances from scaling exactly with the height.
    int h = std::clamp(int(height * width / full_width), least, height);
    QFont f = at(h);
    while (h > least && text_width(f, laid_out, device) > width)
        f = at(--h);
    // A cell that is not shrink-to-fit and still too wide at its floor goes back to the full font
    // and is cut when drawn.
    if (!shrink && text_width(f, laid_out, device) > width)
        return full;
    return f;
}

} // namespace report
