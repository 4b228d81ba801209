#pragma once

// A progress whose every ask goes to the test: `asked` gets the ask's number (1 for the first)
// and answers whether to go on, as a 取消 pressed at that ask would say stop.

#include "platform/work_progress.h"

#include <functional>
#include <utility>

class asked_progress : public work_progress {
public:
    explicit asked_progress(std::function<bool(int)> asked) : m_asked(std::move(asked)) {}
    bool advance(int, int) override { return go_on(); }
    bool go_on() override { return m_asked(++m_count); }

private:
    std::function<bool(int)> m_asked;
    int m_count = 0;
};
