#include "platform/ui/menu_width.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace ui {

int menu_width_for_items(const QMenu& menu)
{
    int text = 0;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // "&&" shows as "&", a single "&" marks the mnemonic and is not drawn; the extra "&" of
        // a doubled one costs a little room, never too little.
        QString shown = action->text();
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        shown.replace(u'\t', QStringLiteral("    "));
        const QFontMetrics metrics(action->font().resolve(menu.font()));
        text = std::max(text, metrics.horizontalAdvance(shown));
    }
    const QFontMetrics metrics(menu.font());
    const QStyle* style = menu.style();
    // A check column and a submenu arrow column, each as wide as a line is high.
    const int columns = 2 * metrics.height();
    const int frame = 2 * (style->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu) +
                           style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
    return text + columns + frame + 24;
}

void size_menu_to_items(QMenu& menu)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                     [&menu] { menu.setMinimumWidth(menu_width_for_items(menu)); });
}

} // namespace ui
