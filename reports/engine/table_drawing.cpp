// Drawing of a table page: the same code serves the preview, images, PDF and the printer.
#include "reports/engine/qzv_table.h"

#include "reports/engine/cell_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QRegion>

namespace {

// Several lines from the top of the rectangle, one font height apart: the report faces were
// made for fonts whose lines are as high as their characters, and the CJK faces drawn here add
// room that a two-line heading of a 38-pixel row has not got.
void draw_lines(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double step = painter.font().pixelSize() > 0 ? painter.font().pixelSize() : metrics.height();
    // Ideographs stand about 0.88 of the font height above the baseline.
    double baseline = rect.top() + step * 0.88;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QString& line : text.split(u'\n')) {
        const double width = metrics.horizontalAdvance(line);
        double x = rect.left();
        if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2.0;
        else if (flags & Qt::AlignRight)
            x = rect.right() + 1 - width;
        painter.drawText(QPointF(x, baseline), line);
        baseline += step;
    }
    painter.restore();
}

QPen line_pen(double scale, double ratio)
{
    QPen pen(Qt::black);
    pen.setWidth(int(scale * ratio));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

// A range's text is laid out from the origin of the first slice drawn, and shows where its
// slices show: so the page looks as if each slice had drawn it.
struct qzv_table::range_texts {
    struct placed {
        const stored_range* range = nullptr;
        QPoint origin;
        QRect text_rect; // from the origin
        QRegion shown;
    };
    std::vector<placed> texts;
    QHash<const stored_range*, std::size_t> index;

    void add(const stored_range& range, QPoint origin, const QRect& text_rect, const QRect& slice)
    {
        const auto at = index.constFind(&range);
        if (at != index.constEnd()) {
            texts[*at].shown += slice;
            return;
        }
        index.insert(&range, texts.size());
        texts.push_back({&range, origin, text_rect, QRegion(slice)});
    }
};

void qzv_table::draw_page(int n, QPainter& painter, double scale) const
{
    const auto& all = pages();
    if (n < 1 || n > int(all.size()))
        return;
    const jgqzv_table_page page = all[n - 1];
    // Rows wholly outside the exposed area are skipped, so a preview repaints only what shows.
    const bool clipped = painter.hasClipping();
    const QRectF clip = clipped ? painter.clipBoundingRect() : QRectF();
    const QRectF* exposed = clipped ? &clip : nullptr;

    double y = m_margin_top * scale;
    const bool titled = m_title_first >= 0 && m_title_last >= 0 && m_title_first <= m_title_last;
    range_texts texts;
    if (titled) {
        for (int r = page.first_row; r < m_title_first && r <= page.last_row; ++r)
            draw_row(painter, page, r, y, scale, exposed, texts);
        for (int r = m_title_first; r <= m_title_last && r < row_count(); ++r)
            draw_row(painter, page, r, y, scale, exposed, texts);
    }
    for (int r = std::max(page.first_row, m_title_last + 1); r <= page.last_row; ++r)
        draw_row(painter, page, r, y, scale, exposed, texts);
    draw_texts(painter, texts, scale);
}

void qzv_table::draw_row(QPainter& painter, const jgqzv_table_page& page, int row, double& y,
                         double scale, const QRectF* clip, range_texts& texts) const
{
    if (row < 0 || row >= row_count())
        return;
    const double height = m_rows[row].height * scale;
    const bool visible = !clip || (y + height + scale >= clip->top() && y <= clip->bottom());
    if (visible) {
        double x = m_margin_left * scale;
        for (int c = page.first_col; c <= page.last_col && c < col_count(); ++c) {
            draw_cell(painter, row, c, x, y, scale, texts);
            x += m_cols[c].width * scale;
        }
    }
    y += height;
}

void qzv_table::draw_cell(QPainter& painter, int row, int col, double x, double y,
                          double scale, range_texts& texts) const
{
    const stored_range* found = covering(row, col);
    if (!found)
        return;
    const stored_range& range = *found;
    const double s = scale;
    double left = 0.0, above = 0.0, w = 0.0, h = 0.0;
    for (int c = range.col; c <= range.end_col && c < col_count(); ++c) {
        if (c < col)
            left += m_cols[c].width;
        w += m_cols[c].width;
    }
    for (int r = range.row; r <= range.end_row && r < row_count(); ++r) {
        if (r < row)
            above += m_rows[r].height;
        h += m_rows[r].height;
    }

    // The range is laid out as if rendered whole with its origin here; this cell shows its
    // slice, one scaled unit wider and higher so the range's right and bottom lines reach the
    // target. The next cell's slice paints over that overlap.
    const int ox = int(x) - int(left * s);
    const int oy = int(y) - int(above * s);
    const int range_w = int((w + 1) * s);
    const int range_h = int((h + 1) * s);
    const QRect slice(int(x), int(y), int(m_cols[col].width * s) + int(s),
                      int(m_rows[row].height * s) + int(s));
    const QRect range_rect(ox, oy, range_w, range_h);
    const QRect target = slice & range_rect;
    if (target.isEmpty())
        return;

    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, Qt::white);

    const int right = range_w - int(s);
    const int bottom = range_h - int(s);
    const jgqzv_table_style& st = m_styles[range.style];
    painter.setPen(line_pen(s, m_pen_ratio));
    painter.setBrush(Qt::NoBrush);
    painter.translate(ox, oy);
    if (st.top.visible)
        painter.drawLine(0, 0, right, 0);
    if (st.right.visible)
        painter.drawLine(right, 0, right, bottom);
    if (st.bottom.visible)
        painter.drawLine(0, bottom, right, bottom);
    if (st.left.visible)
        painter.drawLine(0, 0, 0, bottom);
    painter.restore();

    const QRect text_rect(QPoint(int((st.left.width + 1) * s), int((st.top.width + 1) * s)),
                          QPoint(right - int((st.right.width + 1) * s) - 1,
                                 bottom - int((st.bottom.width + 1) * s) - 1));
    if (!range.text.isEmpty() && text_rect.width() > 0 && text_rect.height() > 0)
        texts.add(range, QPoint(ox, oy), text_rect, target);
}

void qzv_table::draw_texts(QPainter& painter, const range_texts& texts, double scale) const
{
    for (const range_texts::placed& t : texts.texts) {
        painter.save();
        painter.setClipRegion(t.shown, Qt::IntersectClip);
        painter.translate(t.origin);
        draw_text(painter, *t.range, t.text_rect, scale);
        painter.restore();
    }
}

void qzv_table::draw_text(QPainter& painter, const stored_range& range, const QRect& text_rect,
                          double scale) const
{
    const jgqzv_table_style& st = m_styles[range.style];
    painter.setPen(line_pen(scale, m_pen_ratio));
    painter.setBrush(Qt::NoBrush);
    const bool shrink = st.shrink_to_fit != 0;
    const int height = report::scaled_font_height(m_fonts[range.font], scale, text_rect.height(), shrink);
    const QString text = report::laid_out_text(range.text, st.format);
    const int flags = report::qt_text_flags(st.format);
    // A single line shows its breaks as blanks: measure it as it shows.
    QString shown = text;
    if (flags & Qt::TextSingleLine)
        shown.replace(u'\r', u' ').replace(u'\n', u' ');
    painter.setFont(report::fitted_font(m_fonts[range.font], shown, height, text_rect.width(), shrink,
                                        painter.device()));
    if (flags & Qt::TextSingleLine)
        painter.drawText(text_rect, flags, text);
    else
        draw_lines(painter, text_rect, flags, text);
}
