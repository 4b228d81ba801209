/*
 * Chooses which panels collapse to fit a width, and the narrowest width a page can take, from
 * pixel widths alone.
 */
#include "platform/ui/ribbon_fit.h"

#include <algorithm>

namespace ui {

std::vector<bool> collapsed_panels(const std::vector<ribbon_panel_widths>& panels, int fixed,
                                   int available)
{
    std::vector<bool> collapsed(panels.size(), false);
    int width = fixed;
    for (const ribbon_panel_widths& p : panels)
        width += p.expanded;
    while (width > available) {
        // The panel that saves the most, so that as few panels as possible lose their buttons.
        size_t best = panels.size();
        int best_saving = 0;
        for (size_t i = 0; i < panels.size(); ++i) {
            const int saving = panels[i].expanded - panels[i].collapsed;
            // The >= lets a later panel win a tie, so the rightmost of equal savings collapses
            // first: savings 60, 20, 60 pick index 2.
            if (!collapsed[i] && saving > 0 && saving >= best_saving) {
                best = i;
                best_saving = saving;
            }
        }
        // No uncollapsed panel saves any width, so the page stays too wide.
        if (best == panels.size())
            break;
        collapsed[best] = true;
        width -= best_saving;
    }
    return collapsed;
}

int narrowest_page_width(const std::vector<ribbon_panel_widths>& panels, int fixed)
{
    int width = fixed;
    for (const ribbon_panel_widths& p : panels)
        width += std::min(p.expanded, p.collapsed);
    return width;
}

} // namespace ui
