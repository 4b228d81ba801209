/*
 * Loads an image file into a dib_image as opaque 32-bit RGB, painting any transparency onto a
 * white background first.
 */
#include "data/dib_image.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

QImage flattened_on_white(const QImage& source)
{
    if (!source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB32);
    QImage opaque(source.size(), QImage::Format_RGB32);
    // A null image here means the pixel buffer could not be allocated, and load_file then reports
    // failure.
    if (opaque.isNull())
        return opaque;
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, source);
    painter.end();
    return opaque;
}

} // namespace

int dib_image::load_file(dib_image& holder, const QString& path)
{
    // Cleared first, so any failed load below leaves the holder empty.
    holder.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;

    QImageReader reader(path);
    const QImage source = reader.read();
    if (source.isNull())
        return 0;
    QImage opaque = flattened_on_white(source);
    if (opaque.isNull())
        return 0;
    holder.m_image = std::move(opaque);
    return 1;
}

void dib_image::clear()
{
    m_image = QImage();
}
