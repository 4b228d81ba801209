/*
 * Checks qzv_table::draw_page by painting pages onto a recording device and reading back the
 * lines, pen widths, rectangles and texts it asked for, in device pixels. Small tables with zero
 * or default margins make the positions plain to work out. Each test checks one rule: pages out of
 * range, frames and pens across scales, a pen ratio, hidden borders, merged ranges, font sizes,
 * text formats, title rows on every page, and clipping.
 */
#include "recording_device.h"

#include "reports/engine/qzv_table.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A one-page model with zero margins, so cell positions are plain sums of widths and heights.
jgpage_setup no_margins()
{
    jgpage_setup s;
    // With all four margins zero, the page origin is the device origin.
    s.top_mm = s.bottom_mm = s.left_mm = s.right_mm = 0;
    return s;
}

// The returned engine lives in the device, so the device must outlive the reference.
recording_engine& draw(recording_device& device, const qzv_table& t, int page, double scale)
{
    QPainter p(&device);
    t.draw_page(page, p, scale);
    p.end();
    return device.engine();
}

bool has_line(const recording_engine& e, QLine l)
{
    // Lines match only when their integer end points are exactly equal.
    return std::find(e.lines.begin(), e.lines.end(), l) != e.lines.end();
}

TEST(TableDrawing, PagesOutsideTheModelDrawNothing)
{
    qzv_table t;
    t.set_size(2, 2);
    t.set_cell_text(0, 0, QStringLiteral("x"));
    // Pages count from 1, and the 2 x 2 table fills one page, so 0, 2 and -1 are all outside it.
    for (int page : {0, 2, -1}) {
        recording_device d;
        const auto& e = draw(d, t, page, 1.0);
        EXPECT_TRUE(e.lines.empty() && e.texts.empty()) << page;
    }
}

TEST(TableDrawing, FramesAtMarginsInPenWidthOfTheScale)
{
    qzv_table t;
    t.set_size(1, 1);
    t.set_page_setup(jgpage_setup{}); // 10 mm margins: 37.8 px
    struct scale_case {
        double scale;
        int origin, right, bottom, pen;
    };
    // right = int((50 + 1) * s) - int(s), bottom = int((30 + 1) * s) - int(s)
    for (const auto& c : {scale_case{1.0, 37, 50, 30, 1}, scale_case{6.25, 236, 312, 187, 6},
                          scale_case{12.5, 472, 625, 375, 12}}) {
        recording_device d(20000, 20000);
        const auto& e = draw(d, t, 1, c.scale);
        // One cell has one frame, so exactly four lines are drawn.
        ASSERT_EQ(e.lines.size(), 4u) << c.scale;
        // At scale 6.25 the origin is int(37.8 * 6.25) = 236, right is int(318.75) - 6 = 312,
        // bottom is int(193.75) - 6 = 187, and the pen is int(6.25) = 6.
        const int o = c.origin;
        EXPECT_TRUE(has_line(e, QLine(o, o, o + c.right, o))) << "top at " << c.scale;
        EXPECT_TRUE(has_line(e, QLine(o + c.right, o, o + c.right, o + c.bottom))) << c.scale;
        EXPECT_TRUE(has_line(e, QLine(o, o + c.bottom, o + c.right, o + c.bottom))) << c.scale;
        EXPECT_TRUE(has_line(e, QLine(o, o, o, o + c.bottom))) << c.scale;
        for (int w : e.line_widths)
            EXPECT_EQ(w, c.pen);
    }
}

TEST(TableDrawing, APenRatioKeepsLinesAtThePlainScaleOfAPageDrawnLarger)
{
    qzv_table t;
    t.set_size(1, 1);
    t.set_page_setup(no_margins());
    t.set_pen_ratio(1.0 / 1.4);
    // A ledger page at a 600-dpi printer: drawn 6.25 x 1.4, its lines 6 pixels as at 6.25.
    for (const auto& [scale, pen] : {std::pair{6.25 * 1.4, 6}, std::pair{12.5 * 1.4, 12}}) {
        // 8.75 / 1.4 = 6.25 and 17.5 / 1.4 = 12.5, so the pens are 6 and 12, as at the plain
        // scales.
        recording_device d(20000, 20000);
        const auto& e = draw(d, t, 1, scale);
        ASSERT_FALSE(e.line_widths.empty()) << scale;
        for (int w : e.line_widths)
            EXPECT_EQ(w, pen) << scale;
    }
}

TEST(TableDrawing, InvisibleBordersDrawNoLines)
{
    qzv_table t;
    t.set_size(1, 3);
    t.set_page_setup(no_margins());
    t.merge_range(0, 0, 0, 2);
    jgqzv_table_style s = t.get_cell_style(0, 0);
    s.set_frame_visible(false);
    t.set_cell_style(0, 0, s);
    t.set_cell_text(0, 0, QStringLiteral("食堂物资出入库"));
    recording_device d;
    const auto& e = draw(d, t, 1, 1.0);
    // The merged cell's hidden frame leaves no line at all, while its text is still drawn.
    EXPECT_TRUE(e.lines.empty());
    EXPECT_FALSE(e.texts.empty());
}

TEST(TableDrawing, MergedRangeIsLaidOutWholeAndShownSliceBySlice)
{
    qzv_table t;
    t.set_size(1, 2);
    t.set_page_setup(no_margins());
    // Widths of 100 and 50 make the merged range 150 pixels across. Its frame ends at x 150, with
    // the default row reaching y 30.
    t.set_col_width(0, 100);
    t.set_col_width(1, 50);
    t.merge_range(0, 0, 0, 1);
    recording_device d;
    const auto& e = draw(d, t, 1, 1.0);
    // Each slice draws the whole frame of the 151-pixel range from the same origin.
    EXPECT_EQ(std::count(e.lines.begin(), e.lines.end(), QLine(0, 0, 150, 0)), 2);
    EXPECT_EQ(std::count(e.lines.begin(), e.lines.end(), QLine(150, 0, 150, 30)), 2);
    // The slices: 101 pixels for the left cell, 51 from x 100 for the right one.
    EXPECT_NE(std::find(e.fills.begin(), e.fills.end(), QRectF(0, 0, 101, 31)), e.fills.end());
    EXPECT_NE(std::find(e.fills.begin(), e.fills.end(), QRectF(100, 0, 51, 31)), e.fills.end());
}

struct font_case {
    const char* why;
    QString text;
    int format;
    // The style's shrink_to_fit flag: 1 is on, 0 is off.
    int shrink;
    double scale;
    double row_height;
    int expected_pixels; // 0: smaller than the full size
    int expected_weight;
};

TEST(TableDrawing, FontHeights)
{
    // Forty wide characters, far wider than the 120-pixel column at the font's full size.
    const QString long_text(40, QChar(u'宽'));
    const std::vector<font_case> cases = {
        {"12 points at scale 1", QStringLiteral("数量"), 37, 1, 1.0, 30, 16, 700},
        {"600-dpi printer", QStringLiteral("数量"), 37, 1, 6.25, 30, 100, 700},
        {"1200-dpi printer", QStringLiteral("数量"), 37, 1, 12.5, 30, 200, 700},
        {"a row lower than the font lowers it", QStringLiteral("数量"), 37, 1, 1.0, 12, 8, 700},
        {"shrink-to-fit off keeps the size", long_text, 36, 0, 1.0, 30, 16, 700},
        {"a long text shrinks to a normal-weight font", long_text, 37, 1, 1.0, 30, 0, 400},
        {"a tiny scale never asks for pixel size 0", QStringLiteral("数"), 37, 1, 0.05, 1000, 1,
         700},
    };
    for (const auto& c : cases) {
        qzv_table t;
        t.set_size(1, 1);
        t.set_page_setup(no_margins());
        t.set_col_width(0, 120);
        t.set_row_height(0, c.row_height);
        // A value of 120 here is the case named 12 points. At 96 dpi that is 12 * 96 / 72 = 16
        // pixels at scale 1, 100 at 6.25 and 200 at 12.5.
        t.set_cell_font(0, 0, report_font::from_points(QStringLiteral("黑体"), 120, 700));
        jgqzv_table_style s = t.get_cell_style(0, 0);
        s.format = c.format;
        s.shrink_to_fit = c.shrink;
        t.set_cell_style(0, 0, s);
        t.set_cell_text(0, 0, c.text);
        recording_device d(4000, 20000);
        const auto& e = draw(d, t, 1, c.scale);
        ASSERT_FALSE(e.texts.empty()) << c.why;
        const QFont f = e.texts.front().font;
        if (c.expected_pixels)
            EXPECT_EQ(f.pixelSize(), c.expected_pixels) << c.why;
        else
            EXPECT_LT(f.pixelSize(), 16) << c.why;
        // Whatever the case, a font is never asked for at under 1 pixel.
        EXPECT_GE(f.pixelSize(), 1) << c.why;
        EXPECT_EQ(f.weight(), c.expected_weight) << c.why;
    }
}

TEST(TableDrawing, TextsAsWrittenWithTheirFormats)
{
    qzv_table t;
    t.set_size(2, 2);
    t.set_page_setup(no_margins());
    t.set_col_width(0, 200);
    // Row 1 is 80 pixels high so the two lines of the multi-line cell fit.
    t.set_row_height(1, 80);
    t.set_cell_text(0, 0, QStringLiteral("A&B"));
    jgqzv_table_style left = t.get_cell_style(0, 0);
    left.format = cell_format::left;
    t.set_cell_style(0, 0, left);
    t.set_cell_text(1, 0, QStringLiteral("第一行\r\n第二行\n同一行"));
    jgqzv_table_style multi = t.get_cell_style(1, 0);
    multi.format = cell_format::multi_line;
    t.set_cell_style(1, 0, multi);

    recording_device d;
    const auto& e = draw(d, t, 1, 1.0);
    ASSERT_EQ(e.texts.size(), 3u);
    EXPECT_EQ(e.texts[0].text, QStringLiteral("A&B")) << "'&' is no mnemonic";
    EXPECT_EQ(e.texts[0].position.x(), 2) << "left text starts at the inset (border width 1 + 1)";
    // Format 5: two lines broken at CR LF only, the first one near the top of the cell.
    EXPECT_EQ(e.texts[1].text, QStringLiteral("第一行"));
    EXPECT_EQ(e.texts[2].text, QStringLiteral("第二行 同一行"));
    // Row 1 starts at y 30, under the 30-pixel row 0, so its first line must lie less than 22
    // pixels below the row top.
    EXPECT_LT(e.texts[1].position.y(), 30 + 2 + 20);
    EXPECT_GT(e.texts[2].position.y(), e.texts[1].position.y());
}

TEST(TableDrawing, TitleRowsStartEveryPageAndNoRowShowsTwice)
{
    qzv_table t;
    t.set_size(2, 1);
    jgpage_setup s = no_margins();
    s.paper_height_mm = 50; // 189 px: the titles (60) and four body rows of 30
    t.set_page_setup(s);
    t.set_title_rows(0, 1);
    t.set_cell_text(0, 0, QStringLiteral("T0"));
    t.set_cell_text(1, 0, QStringLiteral("T1"));
    for (int i = 0; i < 10; ++i) {
        t.append_row(jgqzv_table_row{});
        t.set_cell_text(2 + i, 0, QString::number(i));
    }
    // Each page holds four body rows after the 60 pixels of titles (60 + 4 * 30 = 180 of 189). Ten
    // rows therefore split 4, 4 and 2, giving three pages.
    ASSERT_EQ(t.page_count(), 3);
    const QStringList expected[] = {{"T0", "T1", "0", "1", "2", "3"},
                                    {"T0", "T1", "4", "5", "6", "7"},
                                    {"T0", "T1", "8", "9"}};
    for (int page = 1; page <= 3; ++page) {
        recording_device d;
        const auto& e = draw(d, t, page, 1.0);
        QStringList got;
        double last_y = -1;
        for (const auto& text : e.texts) {
            got << text.text;
            // Texts come top to bottom within a page, so no row is drawn twice on it.
            EXPECT_GT(text.position.y(), last_y);
            last_y = text.position.y();
        }
        EXPECT_EQ(got, expected[page - 1]) << page;
    }
}

} // namespace

namespace {

TEST(TableDrawing, OnlyRowsInsideTheClipAreDrawn)
{
    qzv_table t;
    // The table starts with no rows, so the thirty appended rows are rows 0 to 29, each 30 pixels
    // high.
    t.set_size(0, 1);
    t.set_page_setup(no_margins());
    for (int i = 0; i < 30; ++i) {
        t.append_row(jgqzv_table_row{});
        t.set_cell_text(i, 0, QString::number(i));
    }
    recording_device d;
    QPainter p(&d);
    p.setClipRect(QRect(0, 65, 500, 50)); // rows 2 and 3 (30 pixels each), touching row 1's line
    t.draw_page(1, p, 1.0);
    p.end();
    QStringList drawn;
    for (const auto& text : d.engine().texts)
        drawn << text.text;
    // Only the texts of the rows inside the clip are recorded.
    EXPECT_EQ(drawn, (QStringList{"2", "3"}));
}

} // namespace
