#include "platform/ui/message_sink.h"

#include <cstdio>

namespace ui {
namespace {

message_answer default_sink(const message& m)
{
    std::fprintf(stderr, "%s: %s\n", m.caption.toLocal8Bit().constData(),
                 m.text.toLocal8Bit().constData());
    // Nobody saw the question: it is declined, never confirmed.
    switch (m.buttons) {
    case buttons_yes_no:
        return answer_no;
    case buttons_yes_no_cancel:
    case buttons_ok_cancel:
        return answer_cancel;
    case buttons_ok:
        break;
    }
    return answer_ok;
}

message_sink& current_sink()
{
    static message_sink sink = default_sink;
    return sink;
}

} // namespace

void set_message_sink(message_sink sink)
{
    current_sink() = sink ? std::move(sink) : message_sink(default_sink);
}

message_sink installed_message_sink() { return current_sink(); }

message_answer show_message(const message& m)
{
    // A copy: the sink may be replaced while its message box is open.
    const message_sink sink = current_sink();
    return sink(m);
}

message_answer show_message(const QString& text, const QString& caption, message_icon icon,
                            message_buttons buttons, QWidget* owner)
{
    return show_message(message{text, caption, icon, buttons, owner});
}

} // namespace ui
