#pragma once

#include <vector>

namespace ui {

// The widths of one ribbon panel in pixels: drawn with all its buttons, and collapsed to one
// button that opens a menu of its elements.
struct ribbon_panel_widths {
    int expanded = 0;
    int collapsed = 0;
};

// Which panels of a page are drawn collapsed so that the page fits `available` pixels, given
// `fixed` pixels that do not depend on the panels (margins, separators, spacing). Panels
// collapse one at a time as long as the page is too wide, the one that saves the most first (of
// equal savings the rightmost), so that as few as possible lose their buttons; a panel whose
// collapsed form is not narrower stays as it is. When even the fully collapsed page is too
// wide, every panel that can collapse is collapsed.
std::vector<bool> collapsed_panels(const std::vector<ribbon_panel_widths>& panels, int fixed,
                                   int available);

// The narrowest the page can be drawn: every panel in its narrower form.
int narrowest_page_width(const std::vector<ribbon_panel_widths>& panels, int fixed);

} // namespace ui
