/*
 * Read-only searches over a ribbon_definition: categories match by exact caption, panels by their
 * own caption or, when unnamed, by an element's caption, and command ids are gathered depth-first
 * through menu items.
 */
#include "platform/ui/ribbon_model.h"

namespace ui {
namespace {

// A named panel matches only on its own caption, even when one of its elements bears the name.
bool panel_bears(const ribbon_panel& p, const QString& name)
{
    if (!p.caption.isEmpty())
        return p.caption == name;
    for (const ribbon_element& e : p.elements) {
        if (e.caption == name)
            return true;
    }
    return false;
}

void collect(const ribbon_element& e, std::vector<int>& out)
{
    // Zero (a menu button) adds nothing, but its items are still walked; repeated ids are kept.
    if (e.command_id != 0)
        out.push_back(e.command_id);
    for (const ribbon_element& item : e.items)
        collect(item, out);
}

} // namespace

const ribbon_category* find_category(const ribbon_definition& r, const QString& caption)
{
    for (const ribbon_category& c : r.categories) {
        if (c.caption == caption)
            return &c;
    }
    return nullptr;
}

const ribbon_panel* find_panel(const ribbon_category& c, const QString& name)
{
    for (const ribbon_panel& p : c.panels) {
        if (panel_bears(p, name))
            return &p;
    }
    return nullptr;
}

std::vector<int> ribbon_commands(const ribbon_definition& r)
{
    std::vector<int> out;
    for (const ribbon_category& c : r.categories)
        for (const ribbon_panel& p : c.panels)
            for (const ribbon_element& e : p.elements)
                collect(e, out);
    return out;
}

} // namespace ui
