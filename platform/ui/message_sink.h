#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Message box kinds, numbered as the platform's message-box flags.
enum message_icon { icon_none = 0, icon_error = 0x10, icon_question = 0x20,
                    icon_exclamation = 0x30, icon_information = 0x40 };
enum message_buttons { buttons_ok = 0, buttons_ok_cancel = 1, buttons_yes_no_cancel = 3,
                       buttons_yes_no = 4 };
enum message_answer { answer_ok = 1, answer_cancel = 2, answer_yes = 6, answer_no = 7 };

struct message {
    QString text;
    QString caption;
    message_icon icon = icon_none;
    message_buttons buttons = buttons_ok;
    QWidget* owner = nullptr;
};

// Every message box of the program goes through one sink, so tests can record the messages
// and script the answers. The program installs a sink that shows real message boxes. Without
// one, the default sink writes to standard error and declines every question (No, or Cancel
// where there is no No): nothing is ever confirmed that nobody was asked.
using message_sink = std::function<message_answer(const message&)>;

void set_message_sink(message_sink sink);
// The sink in use, for one that passes messages on to it for a while.
message_sink installed_message_sink();
message_answer show_message(const message& m);
message_answer show_message(const QString& text, const QString& caption,
                            message_icon icon = icon_none, message_buttons buttons = buttons_ok,
                            QWidget* owner = nullptr);

} // namespace ui
