#pragma once

#include <QFont>

class QWidget;

// The font of the ribbon and its menus: the system's title font, 1.6 times as high (in pixels,
// truncated toward zero), in the installed face that stands in for 宋体.
QFont interface_font(const QFont& title_font);

// interface_font of the system's title font.
QFont system_interface_font();

// Gives widget, its children and its menus (which are windows of their own and inherit no
// font) the system's interface font. An explicit font survives changes of the style.
void apply_interface_font(QWidget& widget);
