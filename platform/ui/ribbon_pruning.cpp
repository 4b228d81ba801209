/*
 * Builds a permission-limited copy of the ribbon by running the rule table in order over the copy,
 * then filtering the application menu's items by their own bit rules.
 */
#include "platform/ui/ribbon_pruning.h"

#include "platform/ui/ribbon_definition.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

// In the order applied. A rule without a bit removes its category when no panel is left; a
// rule without a panel removes the whole category.
struct pruning_rule {
    quint32 bit;
    const char16_t* category;
    const char16_t* panel;
};

// Order matters: each category's bit-0 rule comes after its panel rules, so it sees what they
// removed; e.g. a word lacking 0x10, 0x8 and 0x4 leaves 出入库 empty if those were its only panels,
// and the next rule erases it.
constexpr std::array pruning_rules{
    pruning_rule{0x100, u"其它", nullptr},
    pruning_rule{0x1, u"用户管理", u"用户管理"},
    pruning_rule{0x400, u"统计打印", u"明细账"},
    pruning_rule{0x200, u"统计打印", u"台账"},
    pruning_rule{0x800, u"统计打印", u"单据"},
    pruning_rule{0x1000, u"统计打印", nullptr},
    pruning_rule{0x10, u"出入库", u"物资出库"},
    pruning_rule{0x8, u"出入库", u"物资入库"},
    pruning_rule{0x4, u"出入库", u"物资采购"},
    pruning_rule{0, u"出入库", nullptr},
    pruning_rule{0x20, u"基本信息", u"项目信息"},
    pruning_rule{0x2, u"基本信息", u"物资基本信息"},
    pruning_rule{0x80, u"基本信息", u"计量单位"},
    pruning_rule{0x40, u"基本信息", u"物资类别"},
    pruning_rule{0, u"基本信息", nullptr},
};

// The application menu's forms need the rights of the 单据 panel of 统计打印, as the ribbon's.
struct menu_item_rule {
    int command_id;
    quint32 bits;
};

constexpr std::array menu_item_rules{
    menu_item_rule{IDM_YUE_RUKU_DAN, 0x1000 | 0x800},
    menu_item_rule{IDM_YUE_CHUKU_DAN, 0x1000 | 0x800},
};

// An item needs every bit of its rule: word 0x1000 gives 0x1000 & 0x1800 = 0x1000, not 0x1800, so
// the item goes; items without a rule stay.
bool allowed(const ribbon_element& item, quint32 word)
{
    for (const menu_item_rule& rule : menu_item_rules) {
        if (rule.command_id == item.command_id)
            return (word & rule.bits) == rule.bits;
    }
    return true;
}

void apply(ribbon_definition& r, const pruning_rule& rule, quint32 word)
{
    const QString category = QString::fromUtf16(rule.category);
    auto c = std::find_if(r.categories.begin(), r.categories.end(),
                          [&](const ribbon_category& x) { return x.caption == category; });
    // A category that is absent or already erased makes every later rule for it a no-op.
    if (c == r.categories.end())
        return;
    if (rule.bit == 0) {
        if (c->panels.empty())
            r.categories.erase(c);
        return;
    }
    if (word & rule.bit)
        return;
    if (!rule.panel) {
        r.categories.erase(c);
        return;
    }
    const ribbon_panel* panel = find_panel(*c, QString::fromUtf16(rule.panel));
    // find_panel yields a const pointer into the vector, so its offset from data() becomes the
    // index to erase; an unmatched panel name changes nothing.
    if (panel)
        c->panels.erase(c->panels.begin() + (panel - c->panels.data()));
}

} // namespace

ribbon_definition prune_ribbon(const ribbon_definition& full, quint32 permission_word)
{
    ribbon_definition r = full;
    for (const pruning_rule& rule : pruning_rules)
        apply(r, rule, permission_word);
    auto& items = r.application_button.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const ribbon_element& e) { return !allowed(e, permission_word); }),
                items.end());
    return r;
}

} // namespace ui
