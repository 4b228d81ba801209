/*
 * Turns a ui::message into a modal QMessageBox. The three helpers map the message's icon and
 * button set to Qt values, and map the clicked button back to a ui::message_answer.
 * make_message_box builds the box without showing it, show_message_box runs it and returns the
 * answer, and install_message_box_sink routes ui messages to show_message_box.
 */
#include "shell/message_box_sink.h"

#include "resources/strings/app_strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

namespace {

// Each listed icon maps to its Qt icon; icon_none, and any value outside the enumeration, falls
// out of the switch to NoIcon.
QMessageBox::Icon icon_of(ui::message_icon icon)
{
    switch (icon) {
    case ui::icon_error:
        return QMessageBox::Critical;
    case ui::icon_question:
        return QMessageBox::Question;
    case ui::icon_exclamation:
        return QMessageBox::Warning;
    case ui::icon_information:
        return QMessageBox::Information;
    case ui::icon_none:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttons_of(ui::message_buttons buttons)
{
    switch (buttons) {
    case ui::buttons_ok_cancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case ui::buttons_yes_no_cancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case ui::buttons_yes_no:
        return QMessageBox::Yes | QMessageBox::No;
    case ui::buttons_ok:
        break;
    }
    return QMessageBox::Ok;
}

// Only Cancel, Yes and No are told apart; Ok, and any other code exec returns, comes back as
// answer_ok.
ui::message_answer answer_of(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return ui::answer_cancel;
    case QMessageBox::Yes:
        return ui::answer_yes;
    case QMessageBox::No:
        return ui::answer_no;
    default:
        return ui::answer_ok;
    }
}

} // namespace

std::unique_ptr<QMessageBox> make_message_box(const ui::message& m)
{
    QString text = m.text;
    // Each "\r\n" pair becomes a single "\n" before the box shows the text as plain text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QWidget* owner = m.owner ? m.owner : QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(icon_of(m.icon),
                                             m.caption.isEmpty() ? res::app_title() : m.caption,
                                             text, buttons_of(m.buttons), owner);
    box->setTextFormat(Qt::PlainText);
    // Text-only buttons, as the desktop's own message boxes have; some Linux themes add icons.
    for (QAbstractButton* button : box->buttons())
        button->setIcon(QIcon());
    return box;
}

ui::message_answer show_message_box(const ui::message& m)
{
    // The unique_ptr is a temporary, so the box is destroyed as soon as exec has returned its
    // button.
    return answer_of(make_message_box(m)->exec());
}

void install_message_box_sink()
{
    ui::set_message_sink(show_message_box);
}
