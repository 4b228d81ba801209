#include "shell/chinese_interface.h"

#include "platform/fonts/face_map.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool install_chinese_interface(QApplication& app)
{
    // Numbers are never formatted with the locale, so the Chinese one only names months and days.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Without it the desktop's default face is used, and under the C locale its fallback for
    // hanzi is whatever fontconfig finds first: a brush-style face on a Debian desktop.
    QApplication::setFont(fonts::screen_font());

    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
