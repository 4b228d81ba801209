/*
 * Checks how built edit controls are coloured and scrolled. A read-only edit shows the host's
 * window colours and an editable one its field colours. Both must follow a new host palette and a
 * swap of the read-only flags. A long text in a read-only field shows its start.
 */
#include "platform/ui/dialog_builder.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

ui::dialog_template edits_template()
{
    ui::dialog_template t;
    // Control 1000 is read-only and 1001 editable, the same size, one above the other.
    t.controls = {
        {1000, ui::control_kind::edit, {}, 10, 10, 60, 12, ui::style_read_only},
        {1001, ui::control_kind::edit, {}, 10, 30, 60, 12},
    };
    return t;
}

QPalette dark_palette()
{
    // Built from a button and a window colour, then given text and field colours. Window colours
    // and field colours then differ clearly: white on grey against black on light grey.
    QPalette p(QColor(83, 83, 83), QColor(83, 83, 83));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(235, 235, 235));
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

// Read-only edits take the window's colours, editable ones the field colours, through read-only
// changes and a new look.
TEST(ReadOnlyLook, ReadOnlyEditsShowTheWindowsColoursAndFollowChanges)
{
    QWidget host;
    ui::build_controls(host, edits_template());
    auto* fixed = ui::find_control<QLineEdit>(&host, 1000);
    auto* typed = ui::find_control<QLineEdit>(&host, 1001);
    ASSERT_TRUE(fixed && typed);

    // Compares each edit with the host. A read-only edit must use the host's Window and WindowText
    // colours, an editable one its Base and Text.
    const auto check = [&](const char* why) {
        const QPalette h = host.palette();
        for (const auto& [edit, read_only] : {std::pair{fixed, true}, std::pair{typed, false}}) {
            EXPECT_EQ(edit->isReadOnly(), read_only) << why;
            const QPalette p = edit->palette();
            EXPECT_EQ(p.color(QPalette::Base), h.color(read_only ? QPalette::Window : QPalette::Base))
                << why << (read_only ? " (read-only)" : " (editable)");
            EXPECT_EQ(p.color(QPalette::Text), h.color(read_only ? QPalette::WindowText : QPalette::Text))
                << why << (read_only ? " (read-only)" : " (editable)");
        }
    };
    check("as built");
    host.setPalette(dark_palette());
    check("after a new look");
    fixed->setReadOnly(false);
    typed->setReadOnly(true);
    // The pointers are swapped so that fixed again names the read-only edit when check runs.
    std::swap(fixed, typed);
    check("after the read-only flags changed");
}

// A document number longer than its read-only field shows its start; an editable field keeps
// the cursor where typing left it.
TEST(ReadOnlyLook, ReadOnlyEditsShowTheStartOfALongText)
{
    QWidget host;
    ui::build_controls(host, edits_template());
    auto* fixed = ui::find_control<QLineEdit>(&host, 1000);
    auto* typed = ui::find_control<QLineEdit>(&host, 1001);
    ASSERT_TRUE(fixed && typed);
    const QString number = QStringLiteral("GB20251230-5659GB20251230-5659GB20251230-5659");
    fixed->setText(number);
    typed->setText(number);
    // setText leaves a QLineEdit's cursor after the text. The read-only field instead starts at 0,
    // so its start is in view, while the editable one keeps the cursor at the end.
    EXPECT_EQ(fixed->cursorPosition(), 0);
    EXPECT_EQ(typed->cursorPosition(), number.size());
}

} // namespace
