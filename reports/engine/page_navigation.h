#pragma once

#include <QString>

namespace report {

// The page buttons of a report screen as a rule: what the current page becomes for a page
// count, which buttons are enabled, and the texts of the count label and the page edit.
struct page_navigation_state {
    int current = 0;
    bool repaint = false; // the current page changed
    bool first = false;   // 首页
    bool previous = false; // 上页
    bool next = false;    // 下页
    bool last = false;    // 尾页
    bool go_to = false;   // 定位 and the page edit
    QString count_label;  // " / %d"
    QString page_edit;    // "%d"
};

page_navigation_state update_page_navigation(int count, int current);

// The page typed for 定位: a base-10 number after optional blanks and a sign, read up to the
// first other character; 0 without digits.
int parse_page_number(const QString& text);

// The page 定位 goes to: the typed page when it is within 1..count, else the current one.
int goto_page(int count, int current, const QString& typed);

} // namespace report
