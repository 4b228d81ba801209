/*
 * Sets the application's style and palette from a look command. A function-local static keeps the
 * last Office 2007 colour style, starting at 215. look_for_command gets that value for ids that
 * have no look of their own.
 */
#include "platform/ui/look_apply.h"

#include "platform/ui/app_look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ui {
namespace {

int& office_2007_style()
{
    // The value persists across calls for the life of the program.
    static int style = 215;
    return style;
}

QPalette palette_of(const look_entry& look)
{
    const QColor window(look.window);
    QPalette p(window, window);
    p.setColor(QPalette::Highlight, QColor(look.highlight));
    if (look.dark) {
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Base, QColor(235, 235, 235));
        p.setColor(QPalette::HighlightedText, Qt::black);
        // setColor above sets every group: without these a disabled button or field reads as
        // enabled on the dark background.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    } else {
        p.setColor(QPalette::Base, Qt::white);
        // A light highlight (lightness above 160) gets black text and a dark one gets white, so
        // selected text stays readable.
        p.setColor(QPalette::HighlightedText, QColor(look.highlight).lightness() > 160 ? Qt::black : Qt::white);
    }
    return p;
}

} // namespace

int apply_look(int id)
{
    // Only ids from 215 to 218 change the remembered style. Every other id reuses it.
    if (id >= 215 && id <= 218)
        office_2007_style() = id;
    const look_entry look = look_for_command(id, office_2007_style());
    // A style name the factory cannot create leaves the current style in place. The palette is
    // still applied.
    if (QStyle* style = QStyleFactory::create(look.style))
        QApplication::setStyle(style);
    QApplication::setPalette(palette_of(look));
    return id;
}

} // namespace ui
