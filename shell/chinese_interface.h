#pragma once

class QApplication;

// The interface is Chinese whatever the locale: Qt's own Chinese translations (the standard
// buttons read 确定, 取消, 是, 否), Chinese month and day names in the date pickers, and the
// dialog face for every text that no template names. Returns false when Qt's translations
// are not installed (the program then runs with Qt's English standard texts).
bool install_chinese_interface(QApplication& app);
