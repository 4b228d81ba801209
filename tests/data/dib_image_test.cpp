/*
 * Tests dib_image::load_file, which fills a holder from an image file and returns nonzero on
 * success and 0 on failure. Each test writes a small QImage into a temporary directory, loads it,
 * and checks loaded(), width(), height() and pixels of image(). Failure cases start from a holder
 * that loaded_holder has already filled. An empty holder afterwards therefore shows that load_file
 * clears it before reading.
 */
#include "data/dib_image.h"

#include "support/temp_dir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class DibImage : public ::testing::Test {
protected:
    // A loaded holder, so each failure case also shows that the load empties it first.
    dib_image loaded_holder()
    {
        const QString path = dir.file(QStringLiteral("start.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, "PNG"));
        dib_image holder;
        EXPECT_NE(dib_image::load_file(holder, path), 0);
        EXPECT_TRUE(holder.loaded());
        return holder;
    }

    // Each test gets its own temporary directory, and dir.file gives a path inside it.
    temp_dir dir;
};

TEST_F(DibImage, NewHolderIsEmpty)
{
    const dib_image holder;
    EXPECT_FALSE(holder.loaded());
    EXPECT_TRUE(holder.image().isNull());
    EXPECT_EQ(holder.width(), 0);
    EXPECT_EQ(holder.height(), 0);
}

TEST_F(DibImage, LoadsPngFlattenedOntoWhite)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // The transparent fill leaves alpha 0 on every pixel not set below; after loading, those
    // pixels read as pure white.
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(200, 0, 0, 255));
    // Black at alpha 128 over white blends to about 255 × (1 − 128/255) = 127, hence the tolerance
    // of 2 below.
    image.setPixel(1, 0, qRgba(0, 0, 0, 128));
    const QString path = dir.file(QStringLiteral("bk.png"));
    ASSERT_TRUE(image.save(path, "PNG"));

    dib_image holder;
    ASSERT_NE(dib_image::load_file(holder, path), 0);
    ASSERT_TRUE(holder.loaded());
    EXPECT_EQ(holder.width(), 3);
    EXPECT_EQ(holder.height(), 2);
    // The loaded image is opaque RGB32, whatever alpha the source had.
    EXPECT_EQ(holder.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(holder.image().pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(holder.image().pixel(2, 1), qRgb(255, 255, 255));
    // half-transparent black over white is a mid grey
    const QRgb grey = holder.image().pixel(1, 0);
    EXPECT_NEAR(qRed(grey), 127, 2);
    EXPECT_EQ(qAlpha(grey), 255);
}

TEST_F(DibImage, LoadsJpegWhateverItsName)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 90));
    // The reader looks at the content, not only at the suffix.
    for (const char* name : {"bk.jpg", "bk.img"}) {
        const QString path = dir.file(QLatin1String(name));
        // Quality 95 keeps the flat colour close; JPEG is lossy, so the blue channel is checked
        // within 6.
        ASSERT_TRUE(image.save(path, "JPEG", 95));
        // The holder already holds the 4x4 image, so the 16x8 size checked below proves the new
        // file replaced it.
        dib_image holder = loaded_holder();
        ASSERT_NE(dib_image::load_file(holder, path), 0) << name;
        EXPECT_EQ(holder.width(), 16);
        EXPECT_EQ(holder.height(), 8);
        const QRgb pixel = holder.image().pixel(8, 4);
        EXPECT_NEAR(qBlue(pixel), 90, 6) << name;
    }
}

TEST_F(DibImage, UnreadableFilesLeaveHolderEmpty)
{
    const QString garbage = dir.file(QStringLiteral("garbage.jpg"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not an image\n");
    }
    const QString empty_file = dir.file(QStringLiteral("empty.png"));
    {
        QFile file(empty_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An empty path, a file that does not exist, text that is no image, a zero-byte file, and a
    // directory.
    const QString paths[] = {QString(), dir.file(QStringLiteral("missing.jpg")), garbage,
                             empty_file, dir.path()};
    for (const auto& path : paths) {
        dib_image holder = loaded_holder();
        EXPECT_EQ(dib_image::load_file(holder, path), 0) << path.toStdString();
        EXPECT_FALSE(holder.loaded());
        EXPECT_TRUE(holder.image().isNull());
    }
}

} // namespace
