#include "platform/ui/screen_area.h"

#include <gtest/gtest.h>

namespace {

// A restored window fits the available area with its frame: shrunk only past the area's size,
// moved only as far as it reaches out of it.
TEST(ScreenArea, AWindowIsFittedIntoTheAvailableArea)
{
    const QRect small(0, 0, 1024, 768);
    const QMargins title(0, 20, 0, 0);
    const QMargins framed(2, 22, 2, 2);
    const struct {
        const char* name;
        QRect window;
        QMargins frame;
        QRect area;
        QRect expected;
    } cases[] = {
        {"fits as it is", {100, 120, 800, 600}, title, small, {100, 120, 800, 600}},
        {"saved at 1280 x 800", {0, 20, 1280, 800}, framed, small, {2, 22, 1020, 744}},
        {"past the right and the bottom", {900, 700, 400, 300}, title, small, {624, 468, 400, 300}},
        {"past the left and the top", {-50, -30, 400, 300}, framed, small, {2, 22, 400, 300}},
        {"below a top panel", {10, 0, 600, 400}, title, {0, 30, 1024, 738}, {10, 50, 600, 400}},
        {"on a screen to the right", {0, 20, 1280, 800}, title, {1280, 0, 1024, 768}, {1280, 20, 1024, 748}},
        {"no screen", {-50, -30, 2000, 1500}, title, {}, {-50, -30, 2000, 1500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::window_fitting_area(c.window, c.frame, c.area), c.expected) << c.name;
}

} // namespace
