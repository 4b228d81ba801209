#pragma once

#include <QImage>
#include <QString>

// An in-memory bitmap: an opaque 32-bit image, or nothing. A default-constructed holder is
// empty. Copies share pixels until one of them changes (QImage's implicit sharing).
class dib_image {
public:
    dib_image() = default;

    // Empties holder, then loads the image file at path in any format the image readers know,
    // flattened onto white so it is fully opaque. Returns nonzero when loaded, 0 when the name
    // is empty, the file is missing or it cannot be read as an image; the holder then stays
    // empty.
    static int load_file(dib_image& holder, const QString& path);

    // Frees the pixels; the holder is empty afterwards.
    void clear();

    bool loaded() const { return !m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    // The pixels in QImage::Format_RGB32; a null image when empty.
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};
