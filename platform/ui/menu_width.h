#pragma once

class QMenu;

namespace ui {

// The width a menu needs to show each item's text in full, in the menu's current font and
// style: the widest text (mnemonic marks dropped, a shortcut after a tab included) plus the
// check and arrow columns and the frame.
int menu_width_for_items(const QMenu& menu);

// Makes the menu at least menu_width_for_items wide every time it opens, whatever font or style
// it has by then. Some styles size a menu of large text too narrowly and elide its items.
void size_menu_to_items(QMenu& menu);

} // namespace ui
