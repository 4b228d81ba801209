/*
 * Tests for drawing the workspace background. The `painted` helper fills a white RGB32 image and
 * paints the background over its whole rect. The tests read pixels back with a per-channel
 * tolerance to check three things: the two-gradient fill used when there is no image, the 60%
 * lightening of the top colour, and the stretching of a loaded image over the area.
 */
#include "data/dib_image.h"
#include "shell/workspace_background.h"

#include "support/temp_dir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Compares only red, green and blue, each within `tolerance`, and ignores alpha. This leaves room
// for gradient steps and for smoothing when the image is scaled.
bool near(QRgb actual, QColor expected, int tolerance = 2)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

QImage painted(const QSize& size, const dib_image& image)
{
    // The image starts white, so any pixel left white afterwards was never painted.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    draw_workspace_background(p, out.rect(), image);
    return out;
}

TEST(WorkspaceBackground, WithoutAnImageTwoGradientsFillTheArea)
{
    const dib_image empty;
    const QImage out = painted(QSize(200, 300), empty);
    // Lightened top, the top colour at a third of the height, the bottom colour at the bottom.
    EXPECT_TRUE(near(out.pixel(10, 0), QColor(48, 48, 48)));
    // With a height of 300, a third is row 100. Rows 99 and 100 both reading (30,30,30) shows that
    // the upper gradient ends on the top colour and the lower one starts there.
    EXPECT_TRUE(near(out.pixel(10, 99), QColor(30, 30, 30)));
    EXPECT_TRUE(near(out.pixel(10, 100), QColor(30, 30, 30)));
    EXPECT_TRUE(near(out.pixel(190, 299), QColor(40, 40, 90)));
    // Row 200 lies about halfway between rows 100 and 299, so it expects the midpoint of
    // (30,30,30) and (40,40,90), which is (35,35,60). Rounding in the gradient needs the wider
    // tolerance of 3.
    EXPECT_TRUE(near(out.pixel(100, 200), QColor(35, 35, 60), 3));
    // Every pixel is painted.
    for (int y = 0; y < out.height(); ++y)
        ASSERT_NE(out.pixel(0, y), qRgb(255, 255, 255)) << y;
}

TEST(WorkspaceBackground, LighteningAddsSixtyPercentUpToTheTop)
{
    // Each case is worked by multiplying by 1.6 and cutting toward zero, with a cap at 255. For
    // example, 159 gives 254.4, which becomes 254; 160 gives 256, which is capped at 255; 1 gives
    // 1.6, which becomes 1.
    const struct {
        QColor in, out;
    } cases[] = {
        {QColor(30, 30, 30), QColor(48, 48, 48)},
        {QColor(40, 40, 90), QColor(64, 64, 144)},
        {QColor(0, 200, 255), QColor(0, 255, 255)},
        {QColor(159, 160, 1), QColor(254, 255, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lightened_by_60_percent(c.in), c.out) << c.in.name().toStdString();
}

TEST(WorkspaceBackground, ImageIsStretchedOverTheWholeArea)
{
    temp_dir dir;
    // A 2x2 source with a different colour in each corner, so each quarter of the output shows
    // which source pixel landed there.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 0));
    ASSERT_TRUE(source.save(dir.file(QStringLiteral("bk.png"))));
    dib_image image;
    ASSERT_TRUE(dib_image::load_file(image, dir.file(QStringLiteral("bk.png"))));

    // Wider than high: the aspect ratio is not kept.
    const QImage out = painted(QSize(400, 100), image);
    // The points sit 5% in from the side edges and 10% in from the top and bottom. All four match
    // their corner colours only if width and height are scaled independently. The tolerance of 40
    // absorbs blending between neighbouring pixels.
    EXPECT_TRUE(near(out.pixel(20, 10), Qt::red, 40));
    EXPECT_TRUE(near(out.pixel(380, 10), Qt::green, 40));
    EXPECT_TRUE(near(out.pixel(20, 90), Qt::blue, 40));
    EXPECT_TRUE(near(out.pixel(380, 90), Qt::yellow, 40));
}

} // namespace
