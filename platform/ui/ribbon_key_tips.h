#pragma once

#include <QString>

#include <vector>

namespace ui {

// The keys the ribbon shows beside its tabs and buttons while it is worked by keys (the captions
// are Chinese, so no letter of a caption serves): F for the application button, the digits 1 to
// 9 for the tabs in order, the letters A to Z for the buttons of a page from left to right. An
// item past the last key has no tip; the arrows still reach it.
QString application_key_tip();
std::vector<QString> tab_key_tips(int count);
std::vector<QString> button_key_tips(int count);

// The index of the tip the key (a Qt::Key code, a letter in either case or a digit of either
// row) names, or -1.
int key_tip_index(const std::vector<QString>& tips, int key);

} // namespace ui
