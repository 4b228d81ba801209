#include <QCoreApplication>
#include <QLocale>
#ifdef STOREROOM_TEST_WIDGETS
#include "platform/ui/screen_area.h"

#include <QApplication>
#endif

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef STOREROOM_TEST_WIDGETS
    QApplication app(argc, argv);
    // Dialogs and forms are laid out for a 1280 x 800 screen unless a test chooses another.
    ui::set_screen_area(QRect(0, 0, 1280, 800));
#else
    QCoreApplication app(argc, argv);
#endif
    // Numbers must never depend on the locale: run every test under a decimal-comma locale
    // when the machine has one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
