/*
 * Computes the paging controls of a report screen from a page count and a requested page, and
 * reads the page number typed for a jump. update_page_navigation clamps the page, flags a repaint
 * when it moved and enables the buttons. goto_page reads the typed text with parse_page_number and
 * keeps the current page unless the typed one is within 1..count.
 */
#include "reports/engine/page_navigation.h"

#include <limits>

namespace report {

page_navigation_state update_page_navigation(int count, int current)
{
    page_navigation_state s;
    // Example: count 5 and current 7 give page 5, repaint set, first, last and go_to on, next off
    // and previous on.
    int c = current;
    if (c > count)
        c = count;
    if (count > 0 && c < 1)
        c = 1;
    if (count < 1 && c > 0)
        c = 0;
    s.current = c;
    s.repaint = c != current;
    if (count > 0) {
        s.first = s.last = s.go_to = true;
        s.next = c < count;
        s.previous = c > 1;
    }
    s.count_label = QStringLiteral(" / %1").arg(count);
    s.page_edit = QString::number(c);
    return s;
}

int parse_page_number(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'
                               || text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // The value is clamped after each digit, so a long run of digits stops at the int maximum.
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

int goto_page(int count, int current, const QString& typed)
{
    const int n = parse_page_number(typed);
    return n >= 1 && n <= count ? n : current;
}

} // namespace report
