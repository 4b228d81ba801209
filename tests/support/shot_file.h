#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Saves a picture a person looks at afterwards as PNG at zlib's fastest level: the same picture
// in a larger file, and a fifth of the work of the default level, which took most of the time
// of the tests that save a screen each step.
inline bool save_shot(const QImage& picture, const QString& path)
{
    return picture.save(path, "PNG", 80);
}

inline bool save_shot(const QPixmap& picture, const QString& path)
{
    return picture.save(path, "PNG", 80);
}
