#include "shell/interface_font.h"

#include "platform/fonts/face_map.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>

QFont interface_font(const QFont& title_font)
{
    QFont font(title_font);
    const int pixels = QFontInfo(title_font).pixelSize();
    font.setPixelSize(std::max(1, int(pixels * 1.6)));
    font.setFamily(fonts::installed_face_for(QStringLiteral("宋体")));
    return font;
}

QFont system_interface_font()
{
    // The desktop's general font plays the part of the icon-title font here: window-title fonts
    // on Linux desktops are larger and would blow the interface up.
    return interface_font(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void apply_interface_font(QWidget& widget)
{
    const QFont font = system_interface_font();
    widget.setFont(font);
    for (QMenu* menu : widget.findChildren<QMenu*>())
        menu->setFont(font);
}
