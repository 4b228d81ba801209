#pragma once

#include "shell/chinese_interface.h"

#include <QApplication>
#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

// The program's Chinese interface for the duration of a test; the process's own afterwards.
class chinese_interface_scope {
public:
    chinese_interface_scope() { EXPECT_TRUE(install_chinese_interface(*qApp)); }
    ~chinese_interface_scope()
    {
        QLocale::setDefault(m_locale);
        QApplication::setFont(m_font);
    }
    chinese_interface_scope(const chinese_interface_scope&) = delete;
    chinese_interface_scope& operator=(const chinese_interface_scope&) = delete;

private:
    QLocale m_locale;
    QFont m_font = QApplication::font();
};
