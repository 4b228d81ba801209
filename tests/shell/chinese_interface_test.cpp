/*
 * Checks the program-wide Chinese interface: after install_chinese_interface, boxes from
 * make_message_box show Chinese standard button texts without icons, the default locale names
 * months in Chinese, and boxes and tab bars use the dialog face. The fixture installs the
 * interface before each test and restores the earlier default locale and application font
 * afterwards.
 */
#include "shell/chinese_interface.h"
#include "shell/message_box_sink.h"

#include "platform/fonts/face_map.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Restores what install_chinese_interface changes for the whole program.
class ChineseInterface : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install_chinese_interface(*qApp)); }
    void TearDown() override
    {
        // m_locale and m_font were taken when the fixture was built, before SetUp installed the
        // interface, so restoring them keeps later tests free of this one's locale and font.
        QLocale::setDefault(m_locale);
        QApplication::setFont(m_font);
    }

private:
    QLocale m_locale;
    QFont m_font = QApplication::font();
};

QString button_text(const QMessageBox& box, QMessageBox::StandardButton which)
{
    const QAbstractButton* button = box.button(which);
    // A missing button yields a marker text, so the startsWith check fails and prints what was
    // found instead of dereferencing null.
    return button ? button->text() : QStringLiteral("(none)");
}

TEST_F(ChineseInterface, StandardButtonsReadChineseUnderTheCLocale)
{
    // The tests run under LC_ALL=C.UTF-8: nothing here comes from the machine's locale.
    const auto question = make_message_box({QStringLiteral("确定要删除吗?"), QStringLiteral("警告"),
                                            ui::icon_question, ui::buttons_yes_no});
    EXPECT_TRUE(button_text(*question, QMessageBox::Yes).startsWith(QStringLiteral("是")))
        << button_text(*question, QMessageBox::Yes).toStdString();
    EXPECT_TRUE(button_text(*question, QMessageBox::No).startsWith(QStringLiteral("否")))
        << button_text(*question, QMessageBox::No).toStdString();

    const auto box = make_message_box({QStringLiteral("x"), {}, ui::icon_none, ui::buttons_yes_no_cancel});
    EXPECT_TRUE(button_text(*box, QMessageBox::Cancel).startsWith(QStringLiteral("取消")));
    const auto ok = make_message_box({QStringLiteral("x"), {}, ui::icon_none, ui::buttons_ok_cancel});
    EXPECT_TRUE(button_text(*ok, QMessageBox::Ok).startsWith(QStringLiteral("确定")));
    // Month names come from the default locale, so this shows the default was switched to Chinese.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("一月"));
    for (const QAbstractButton* button : question->buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
}

TEST_F(ChineseInterface, TextsNoTemplateNamesUseTheDialogFace)
{
    const auto box = make_message_box({QStringLiteral("增加成功"), {}, ui::icon_information});
    EXPECT_EQ(box->font().family(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(QApplication::font("QTabBar").family(), QStringLiteral("Noto Sans CJK SC"));
}

} // namespace
