/*
 * Tests report::update_page_navigation, which clamps the current page to the page count and
 * decides which buttons are enabled. It also tests report::goto_page, which accepts a typed page
 * only inside 1 to the count.
 */
#include "reports/engine/page_navigation.h"

#include <gtest/gtest.h>

namespace {

struct nav_case {
    const char* why;
    int count, current;
    int expected;
    bool first, previous, next, last, go_to;
};

TEST(PageNavigation, ClampsAndEnables)
{
    // Each case gives the page count, the current page, the page expected after clamping, and the
    // enabled state of first, previous, next, last and go_to.
    const std::vector<nav_case> cases = {
        {"no pages: page 0, all disabled", 0, 1, 0, false, false, false, false, false},
        {"no pages stays 0", 0, 0, 0, false, false, false, false, false},
        {"one page: only 上页 and 下页 disabled", 1, 1, 1, true, false, false, true, true},
        {"first of five", 5, 1, 1, true, false, true, true, true},
        {"middle", 5, 3, 3, true, true, true, true, true},
        {"last page: 下页 disabled", 5, 5, 5, true, true, false, true, true},
        {"a rebuild from 8 to 3 pages while on page 6 shows page 3", 3, 6, 3, true, true, false,
         true, true},
        {"page 0 with pages becomes 1 (first query)", 4, 0, 1, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        const auto s = report::update_page_navigation(c.count, c.current);
        EXPECT_EQ(s.current, c.expected) << c.why;
        // A repaint is expected exactly when clamping moved the page, as when 6 becomes 3 after a
        // rebuild to 3 pages.
        EXPECT_EQ(s.repaint, c.expected != c.current) << c.why;
        EXPECT_EQ(s.first, c.first) << c.why;
        EXPECT_EQ(s.previous, c.previous) << c.why;
        EXPECT_EQ(s.next, c.next) << c.why;
        EXPECT_EQ(s.last, c.last) << c.why;
        EXPECT_EQ(s.go_to, c.go_to) << c.why;
        EXPECT_EQ(s.count_label, QStringLiteral(" / %1").arg(c.count)) << c.why;
        EXPECT_EQ(s.page_edit, QString::number(c.expected)) << c.why;
    }
}

TEST(PageNavigation, GotoTakesOnlyPagesInside)
{
    struct goto_case {
        const char* typed;
        int expected;
    };
    // The current page is 2 in every case, so an expected 2 means the typed text was refused.
    // Leading blanks and trailing letters are tolerated (" 4x" gives 4) and "+5" gives 5; 0, 9,
    // -1, empty text and a figure too big for an int are all refused.
    for (const auto& c : {goto_case{"3", 3}, goto_case{"0", 2}, goto_case{"9", 2},
                          goto_case{"abc", 2}, goto_case{"2", 2}, goto_case{" 4x", 4},
                          goto_case{"+5", 5}, goto_case{"-1", 2}, goto_case{"", 2},
                          goto_case{"99999999999", 2}})
        EXPECT_EQ(report::goto_page(5, 2, QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

} // namespace
