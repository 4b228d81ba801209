/*
 * Checks that each listed look, once applied, leaves the application palette with disabled text
 * well apart in lightness from enabled text and from its button background. It then puts back the
 * palette it found.
 */
#include "platform/ui/look_apply.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Distance of two colours by lightness, enough to tell disabled text at a glance.
int lightness_gap(const QColor& a, const QColor& b)
{
    // QColor lightness runs from 0 to 255, so the 40 required below is about a sixth of the range.
    // For example, 200 against 150 gives 50 and passes.
    return std::abs(a.lightness() - b.lightness());
}

TEST(LookApply, DisabledTextStandsApartFromEnabledTextInEveryLook)
{
    // The palette is saved here and set back at the end, so later tests in the same process start
    // from the palette they had.
    const QPalette before = QApplication::palette();
    const int looks[] = {206, 207, 208, 209, 210, 215, 216, 217, 218, 219};
    for (int id : looks) {
        SCOPED_TRACE(id);
        ui::apply_look(id);
        const QPalette p = QApplication::palette();
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
            EXPECT_GE(lightness_gap(p.color(QPalette::Active, role), p.color(QPalette::Disabled, role)),
                      40)
                << "role " << role;
        }
        EXPECT_GE(lightness_gap(p.color(QPalette::Disabled, QPalette::ButtonText),
                                p.color(QPalette::Disabled, QPalette::Button)),
                  40)
            << "disabled captions stay readable on their buttons";
    }
    QApplication::setPalette(before);
}

} // namespace
