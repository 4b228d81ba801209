#pragma once

#include "platform/ui/message_sink.h"

#include <memory>

class QMessageBox;

// The program's message sink: a real, modal message box. A message without a caption of its
// own carries the application's title; "\r\n" line breaks show as line breaks.
ui::message_answer show_message_box(const ui::message& m);

// The box show_message_box runs, not yet shown. Its owner is the message's, else the active
// window, so it opens centred on the window the user works in.
std::unique_ptr<QMessageBox> make_message_box(const ui::message& m);

// Installs show_message_box as the program's message sink.
void install_message_box_sink();
