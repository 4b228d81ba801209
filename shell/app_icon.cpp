/*
 * Draws the application icon in code: a dark rounded square with 库 in white, rendered at four
 * sizes into one QIcon.
 */
#include "shell/app_icon.h"

#include "platform/fonts/face_map.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap icon_pixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 90));
    // The corner radius is a sixth of the side, about 5.3 pixels at 32.
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    QFont font = fonts::template_font(QStringLiteral("黑体"), 8);
    // The glyph is two thirds of the side: 48*2/3 = 32 pixels on the 48-pixel image.
    font.setPixelSize(size * 2 / 3);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("库"));
    return pixmap;
}

} // namespace

QIcon app_icon()
{
    QIcon icon;
    // A separate pixmap for each size lets QIcon pick the closest one instead of scaling a single
    // image.
    for (const int size : {16, 32, 48, 64})
        icon.addPixmap(icon_pixmap(size));
    return icon;
}
