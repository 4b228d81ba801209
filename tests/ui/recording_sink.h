#pragma once

#include "platform/ui/message_sink.h"

#include <gtest/gtest.h>

#include <vector>

// Installs a message sink that records every message and answers from a script. A plain
// message (OK only) needs no script; a question that the test did not script fails the test
// with its text and is declined. The default sink comes back when the recorder goes.
class recording_sink {
public:
    recording_sink()
    {
        ui::set_message_sink([this](const ui::message& m) {
            messages.push_back(m);
            if (answers.empty()) {
                if (m.buttons == ui::buttons_ok)
                    return ui::answer_ok;
                ADD_FAILURE() << "unscripted question: " << m.text.toStdString();
                return m.buttons == ui::buttons_yes_no ? ui::answer_no : ui::answer_cancel;
            }
            const ui::message_answer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    ~recording_sink() { ui::set_message_sink(nullptr); }
    recording_sink(const recording_sink&) = delete;
    recording_sink& operator=(const recording_sink&) = delete;

    std::vector<ui::message> messages;
    std::vector<ui::message_answer> answers;
};
