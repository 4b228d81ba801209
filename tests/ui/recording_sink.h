#pragma once

#include "platform/ui/message_sink.h"

#include <vector>

// Installs a message sink that records every message and answers from a script (OK / Yes
// when the script runs out); the default sink comes back when the recorder goes.
class recording_sink {
public:
    recording_sink()
    {
        ui::set_message_sink([this](const ui::message& m) {
            messages.push_back(m);
            if (answers.empty())
                return m.buttons == ui::buttons_yes_no ? ui::answer_yes : ui::answer_ok;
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
