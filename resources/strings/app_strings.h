#pragma once

#include <QString>

namespace res {

// String 57344: the application's title, also the caption of every message box that names
// none of its own.
inline QString app_title()
{
    return QStringLiteral("Dorvane食堂物资出入库管理系统");
}

// String 128: the main window's title.
inline QString main_window_title()
{
    return QStringLiteral("Dorvane食堂物资出入库管理系统v1.1.0");
}

// The key under which the program keeps its per-user profile (the look, the window state).
inline QString profile_key()
{
    return QStringLiteral("应用程序向导生成的本地应用程序");
}

} // namespace res
