/*
 * Tests the ribbon. It prunes the main definition by a permission word and checks the look menu
 * and the mapping of look commands. The ribbon bar must draw the model, emit commands and minimise
 * on a tab double-click. Further tests cover which panels collapse on a narrow page and the key
 * tips. Pruned definitions are compared as one-line outlines, so a whole ribbon fits in one
 * expected string.
 */
#include "platform/ui/app_look.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_definition.h"
#include "platform/ui/ribbon_fit.h"
#include "platform/ui/ribbon_key_tips.h"
#include "platform/ui/ribbon_pruning.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// "category(panel|panel) ...": a panel is named by its caption, or by its elements joined
// with '+' when it has none.
QString outline(const ui::ribbon_definition& r)
{
    QStringList categories;
    for (const auto& c : r.categories) {
        QStringList panels;
        for (const auto& p : c.panels) {
            if (!p.caption.isEmpty()) {
                panels << p.caption;
                continue;
            }
            QStringList elements;
            for (const auto& e : p.elements)
                elements << e.caption;
            panels << elements.join(u'+');
        }
        categories << c.caption + u'(' + panels.join(u'|') + u')';
    }
    return categories.join(u' ');
}

// The three captioned panels that stay in the first category under every word, and the system
// category, which stays too.
const QString base_fixed = QStringLiteral("出库项目信息|供货商基本信息|规格信息");
const QString system = QStringLiteral("系统(应用程序外观|关于本软件)");

TEST(RibbonPruning, PermissionWordRemovesWhatItDoesNotGrant)
{
    // A category shows only with its own bit, and then with its panels whose bits are set plus any
    // panel needing none. For example, 0x1000 alone leaves just the stocktaking panel, while 0x200
    // | 0x800 without 0x1000 drops the category.
    const struct {
        quint32 word;
        QString expected;
        const char* why;
    } cases[] = {
        {0xFFFFFFFFu,
         "基本信息(物资类别|物资基本信息|计量单位|项目信息|" + base_fixed +
             ") 出入库(物资采购|物资入库|物资出库) 统计打印(台账|明细账|单据|盘点) "
             "用户管理(用户类别管理+用户管理|修改密码) 其它(操作记录) " + system,
         "every bit: the whole ribbon"},
        {0, "基本信息(" + base_fixed + ") 用户管理(修改密码) " + system,
         "no bit: the fixed panels, the password change and the system category"},
        {0x80000000u, "基本信息(" + base_fixed + ") 用户管理(修改密码) " + system,
         "the change-and-delete bit does not concern the ribbon"},
        {0x1000, "基本信息(" + base_fixed + ") 统计打印(盘点) 用户管理(修改密码) " + system,
         "statistics without any of its panels' bits leaves the stocktaking panel"},
        {0x200 | 0x800, "基本信息(" + base_fixed + ") 用户管理(修改密码) " + system,
         "panel bits without the statistics bit: the category goes"},
        {0x1000 | 0x400, "基本信息(" + base_fixed + ") 统计打印(明细账|盘点) 用户管理(修改密码) " + system,
         "one report panel"},
        {0x2, "基本信息(物资基本信息|" + base_fixed + ") 用户管理(修改密码) " + system,
         "materials without units"},
        {0x2 | 0x80 | 0x40 | 0x20,
         "基本信息(物资类别|物资基本信息|计量单位|项目信息|" + base_fixed + ") 用户管理(修改密码) " + system,
         "every reference-data bit"},
        {0x8, "基本信息(" + base_fixed + ") 出入库(物资入库) 用户管理(修改密码) " + system,
         "one movement panel keeps its category"},
        {0x4 | 0x10, "基本信息(" + base_fixed + ") 出入库(物资采购|物资出库) 用户管理(修改密码) " + system,
         "two movement panels"},
        {0x1, "基本信息(" + base_fixed + ") 用户管理(用户类别管理+用户管理|修改密码) " + system,
         "user administration"},
        {0x100, "基本信息(" + base_fixed + ") 用户管理(修改密码) 其它(操作记录) " + system,
         "the operation log"},
    };
    // Each case prunes the same full definition, which is taken by const reference; the result is
    // a new definition.
    const ui::ribbon_definition& full = ui::main_ribbon_definition();
    for (const auto& c : cases)
        EXPECT_EQ(outline(ui::prune_ribbon(full, c.word)), c.expected) << c.why;
    // The application menu keeps 退出 always; its monthly forms need the forms' rights.
    const auto none = ui::prune_ribbon(full, 0);
    ASSERT_EQ(none.application_button.items.size(), 1u);
    EXPECT_EQ(none.application_button.items[0].caption, QStringLiteral("退出(&X)"));
    EXPECT_EQ(none.application_button.items[0].command_id, ui::ID_APP_EXIT);
    // Either forms bit alone leaves only the exit item. With both, the menu has three items, the
    // first two being the monthly forms.
    for (const quint32 word : {0x1000u, 0x800u})
        EXPECT_EQ(ui::prune_ribbon(full, word).application_button.items.size(), 1u) << word;
    const auto forms = ui::prune_ribbon(full, 0x1000 | 0x800).application_button.items;
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].caption, QStringLiteral("月入库单"));
    EXPECT_EQ(forms[0].command_id, ui::IDM_YUE_RUKU_DAN);
    EXPECT_EQ(forms[1].caption, QStringLiteral("月出库单"));
    EXPECT_EQ(forms[1].command_id, ui::IDM_YUE_CHUKU_DAN);
}

TEST(RibbonDefinition, LookMenuOffersTheLooksOfTheRibbon)
{
    const auto& full = ui::main_ribbon_definition();
    const auto* system_category = ui::find_category(full, QStringLiteral("系统"));
    ASSERT_NE(system_category, nullptr);
    // The look menu is taken to be the first element of the first panel in the system category.
    const auto& menu = system_category->panels[0].elements[0];
    EXPECT_EQ(menu.type, ui::ribbon_element_type::menu_button);
    std::vector<int> ids;
    for (const auto& item : menu.items)
        ids.push_back(item.command_id);
    // 206, 208 and 209, which apply_look accepts, are not offered in this menu.
    EXPECT_EQ(ids, (std::vector<int>{207, 210, 215, 216, 217, 218, 219}));
}

TEST(AppLook, LookCommandsMapToStylesAndPalettes)
{
    EXPECT_EQ(ui::look_for_command(207).style, QStringLiteral("Windows"));
    EXPECT_FALSE(ui::look_for_command(207).smart_docking);
    EXPECT_TRUE(ui::look_for_command(210).smart_docking);
    EXPECT_TRUE(ui::look_for_command(216).dark);
    // Ids without a look of their own take Office 2007 in its current colour style.
    for (int id : {211, 212, 213, 214, 300, -1}) {
        // The second argument names the current colour style. An id without its own look takes
        // that style's look, here 217's, and with none given the look of 215.
        EXPECT_EQ(ui::look_for_command(id, 217).window, ui::look_for_command(217).window) << id;
        EXPECT_EQ(ui::look_for_command(id).window, ui::look_for_command(215).window) << id;
        EXPECT_TRUE(ui::look_for_command(id).smart_docking) << id;
    }
    // 219 and 216 must give different window colours.
    EXPECT_NE(ui::look_for_command(219).window, ui::look_for_command(216).window);
}

// The drawn ribbon shows exactly the model: a tab per category, a panel per panel with its
// caption, a button per element.
void expect_drawn_as_model(const ui::ribbon_bar& bar, const ui::ribbon_definition& model)
{
    // Tabs, panels and buttons are matched by order. The n-th child named panel must match the
    // n-th panel of the category.
    ASSERT_EQ(bar.tab_bar()->count(), static_cast<int>(model.categories.size()));
    for (int c = 0; c < bar.tab_bar()->count(); ++c) {
        const auto& category = model.categories[static_cast<size_t>(c)];
        EXPECT_EQ(bar.tab_bar()->tabText(c), category.caption);
        const QWidget* page = bar.category_page(c);
        const auto panels = page->findChildren<QWidget*>(QStringLiteral("panel"));
        ASSERT_EQ(panels.size(), static_cast<qsizetype>(category.panels.size())) << c;
        for (size_t p = 0; p < category.panels.size(); ++p) {
            const auto& panel = category.panels[p];
            EXPECT_EQ(panels[p]->property("caption").toString(), panel.caption);
            const auto buttons = panels[p]->findChildren<QToolButton*>();
            ASSERT_EQ(buttons.size(), static_cast<qsizetype>(panel.elements.size()));
            for (size_t e = 0; e < panel.elements.size(); ++e)
                EXPECT_EQ(buttons[e]->text(), panel.elements[e].caption);
        }
    }
}

TEST(RibbonBar, DrawsTheModelForAFullAndAPrunedWord)
{
    // Uses a full word and a word with statistics, one movement bit and materials. Each drawn bar
    // must match its pruned model exactly, and its application menu must end with the exit item.
    for (quint32 word : {0xFFFFFFFFu, 0x1000u | 0x8u | 0x2u}) {
        const ui::ribbon_definition model = ui::prune_ribbon(ui::main_ribbon_definition(), word);
        ui::ribbon_bar bar;
        bar.set_definition(model);
        bar.show();
        expect_drawn_as_model(bar, model);
        EXPECT_EQ(bar.application_menu()->actions().size(),
                  qsizetype(model.application_button.items.size()));
        EXPECT_EQ(bar.application_menu()->actions().back()->text(), QStringLiteral("退出(&X)"));
    }
    ui::ribbon_bar bar;
    // With only 0x8 the movement category keeps a single panel. That panel's command gets a
    // button, and the other two commands get none.
    bar.set_definition(ui::prune_ribbon(ui::main_ribbon_definition(), 0x8));
    EXPECT_NE(bar.button_for(ui::IDM_SHIPIN_RUKU), nullptr);
    EXPECT_EQ(bar.button_for(ui::IDM_SHIPIN_CAIGOU), nullptr);
    EXPECT_EQ(bar.button_for(ui::IDM_MEIRI_JINCHU), nullptr);
}

TEST(RibbonBar, ButtonsAndMenusEmitTheirCommands)
{
    ui::ribbon_bar bar;
    bar.set_definition(ui::main_ribbon_definition());
    bar.show();
    QSignalSpy commands(&bar, &ui::ribbon_bar::command);
    // Two buttons, the exit item and the second look are triggered in turn and must give four
    // command signals in that order.
    bar.button_for(ui::IDM_SHIPIN_RUKU)->click();
    bar.button_for(ui::IDM_CAOZUO_JILU)->click();
    bar.application_menu()->actions().back()->trigger();
    auto* look_button = bar.findChild<QToolButton*>(QStringLiteral("ribbon_menu"));
    ASSERT_NE(look_button, nullptr);
    const auto looks = look_button->menu()->actions();
    looks[1]->trigger(); // VS2008
    ASSERT_EQ(commands.count(), 4);
    EXPECT_EQ(commands[0][0].toInt(), ui::IDM_SHIPIN_RUKU);
    EXPECT_EQ(commands[1][0].toInt(), ui::IDM_CAOZUO_JILU);
    EXPECT_EQ(commands[2][0].toInt(), ui::ID_APP_EXIT);
    EXPECT_EQ(commands[3][0].toInt(), ui::ID_VIEW_APPLOOK_VS_2008);

    // 219 is the last id in the look menu, so checking it marks the last action. 212 has no
    // element, so nothing is marked and checked_command reads 0.
    bar.set_checked_command(219);
    EXPECT_EQ(bar.checked_command(), 219);
    EXPECT_TRUE(looks.last()->isChecked());
    bar.set_checked_command(212); // no element: no mark
    EXPECT_EQ(bar.checked_command(), 0);
}

TEST(RibbonBar, DoubleClickOnATabMinimisesAndRestores)
{
    ui::ribbon_bar bar;
    bar.set_definition(ui::main_ribbon_definition());
    bar.show();
    QSignalSpy minimized(&bar, &ui::ribbon_bar::minimized_changed);
    // Each double-click signal toggles the minimised state and emits once: the first hides the
    // page, the second restores it.
    emit bar.tab_bar()->tabBarDoubleClicked(0);
    EXPECT_TRUE(bar.minimized());
    EXPECT_FALSE(bar.category_page(0)->isVisible());
    emit bar.tab_bar()->tabBarDoubleClicked(0);
    EXPECT_FALSE(bar.minimized());
    EXPECT_EQ(minimized.count(), 2);
}

TEST(RibbonFit, PanelsCollapseOnlyAsFarAsThePageNeeds)
{
    using widths = std::vector<ui::ribbon_panel_widths>;
    using flags = std::vector<bool>;
    // Each pair is a panel's full and collapsed width. Full widths sum to 1600, and the 10 passed
    // below is added once, so 1610 fits everything. At 1609 the 800 panel collapses, since it
    // saves the most, 740. 1610 - 740 = 870, so that is enough down to 870. At 869 the 400 panel
    // follows, saving 340. The narrowest page is 60 + 60 + 60 + 100 + 10 = 290.
    const widths page{{300, 60}, {800, 60}, {400, 60}, {100, 100}};
    const struct {
        const char* why;
        int available;
        flags collapsed;
    } cases[] = {
        {"wide enough: nothing collapses", 1610, {false, false, false, false}},
        {"one pixel short: the panel that saves most goes first", 1609, {false, true, false, false}},
        {"that panel alone is enough", 870, {false, true, false, false}},
        {"then the next largest saving", 869, {false, true, true, false}},
        {"a panel that saves nothing never collapses", 10, {true, true, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::collapsed_panels(page, 10, c.available), c.collapsed) << c.why;
    EXPECT_EQ(ui::narrowest_page_width(page, 10), 290);
    // Equal savings: the rightmost first.
    EXPECT_EQ(ui::collapsed_panels({{200, 50}, {200, 50}}, 0, 300), (flags{false, true}));
}

TEST(RibbonKeyTips, DigitsForTabsLettersForButtonsAndTheKeysThatNameThem)
{
    using tips = std::vector<QString>;
    // Tabs get the digits 1 to 9, so the tenth tab has no tip.
    EXPECT_EQ(ui::tab_key_tips(3), (tips{"1", "2", "3"}));
    EXPECT_EQ(ui::tab_key_tips(10).back(), QString()) << "no tenth digit: the arrows reach it";
    // Buttons get letters in order from A, so the sixteenth is P and the twenty-seventh, past Z,
    // has none.
    EXPECT_EQ(ui::button_key_tips(16).back(), QStringLiteral("P"));
    EXPECT_EQ(ui::button_key_tips(27).back(), QString());
    const tips buttons = ui::button_key_tips(4);
    const struct {
        int key;
        int index;
        const char* why;
    } cases[] = {
        {Qt::Key_C, 2, "a letter"},
        {Qt::Key_E, -1, "a letter past the last tip"},
        {Qt::Key_3, -1, "a digit among letters"},
        {Qt::Key_Space, -1, "no typed character"},
        {Qt::Key_F10, -1, "a function key"},
    };
    // Gives the index of the tip the key types, or -1. With four tips A to D, C is index 2 and E
    // matches none.
    for (const auto& c : cases)
        EXPECT_EQ(ui::key_tip_index(buttons, c.key), c.index) << c.why;
    EXPECT_EQ(ui::key_tip_index(ui::tab_key_tips(6), Qt::Key_6), 5);
}

TEST(RibbonBar, PageButtonsAreTheButtonsShownACollapsedPanelsOneInItsPlace)
{
    ui::ribbon_bar bar;
    bar.set_definition(ui::main_ribbon_definition());
    // Index 2 is the statistics category. Sizing the bar to its minimum width forces panels on
    // that page to collapse.
    bar.tab_bar()->setCurrentIndex(2); // 统计打印
    bar.resize(bar.minimumSizeHint().width(), bar.sizeHint().height());
    bar.show();
    QStringList shown;
    for (const QToolButton* b : bar.page_buttons(2))
        shown << b->text();
    // At the ribbon's narrowest the two widest panels are one button each, in their places.
    EXPECT_EQ(shown, (QStringList{"每日台账", "采购台账", "入库台账", "出库台账", "明细账", "单据",
                                  "物资盘点"}));

    // At 3000 pixels nothing collapses and all 16 buttons of the page show. Index 9 is past the
    // six categories, so it has no buttons.
    bar.resize(3000, bar.height());
    shown.clear();
    for (const QToolButton* b : bar.page_buttons(2))
        shown << b->text();
    EXPECT_EQ(shown.size(), 16);
    EXPECT_EQ(shown.front(), QStringLiteral("每日台账"));
    EXPECT_TRUE(bar.page_buttons(9).empty());
}

} // namespace
