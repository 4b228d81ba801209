/*
 * Builds the main ribbon's definition once, from two static tables: one flat row per ribbon
 * element, and rows of menu items for the look menu and the application menu. build_definition
 * walks the element rows in order. It opens a new category whenever the category text changes,
 * opens a new panel whenever the panel number changes, and appends each element to the last panel.
 * Every menu-button element gets the look menu's items, and the application button gets the
 * application menu's. main_ribbon_definition builds this on its first call and returns the same
 * object afterwards.
 */
#include "platform/ui/ribbon_definition.h"

#include <array>

namespace ui {
namespace {

// One row per element, in ribbon order. Rows with the same category and panel number form one
// panel.
struct element_row {
    // Compared with the previous row's category only, so the same name on rows that are not
    // adjacent opens a second category.
    const char16_t* category;
    // Only a change from the previous row's number starts a panel, so a panel's rows must be
    // adjacent; its caption and centring come from its first row.
    int panel;
    const char16_t* panel_caption;
    bool center_vertically;
    const char* id_name;
    int command_id;
    const char16_t* caption;
    ribbon_element_type type;
};

constexpr auto button = ribbon_element_type::button;

// The row order is the tab order, the order of panels in a tab and the order of buttons in a
// panel.
constexpr std::array element_table{
    element_row{u"基本信息", 1, u"", false, "IDM_WUZHI_LEIBIE", IDM_WUZHI_LEIBIE, u"物资类别", button},
    element_row{u"基本信息", 2, u"", false, "IDM_SHIPIN_INFO", IDM_SHIPIN_INFO, u"物资基本信息", button},
    element_row{u"基本信息", 3, u"", false, "IDM_JILIANG_DANWEI", IDM_JILIANG_DANWEI, u"计量单位", button},
    element_row{u"基本信息", 4, u"", false, "IDM_XIANGMU_INFO", IDM_XIANGMU_INFO, u"项目信息", button},
    element_row{u"基本信息", 5, u"", false, "IDM_CHUKU_XIANGMU", IDM_CHUKU_XIANGMU, u"出库项目信息", button},
    element_row{u"基本信息", 6, u"", false, "IDM_GONGHUOSHANG_INFO", IDM_GONGHUOSHANG_INFO, u"供货商基本信息", button},
    element_row{u"基本信息", 7, u"", false, "IDM_GUIGE", IDM_GUIGE, u"规格信息", button},

    element_row{u"出入库", 1, u"", false, "IDM_SHIPIN_CAIGOU", IDM_SHIPIN_CAIGOU, u"物资采购", button},
    element_row{u"出入库", 2, u"", false, "IDM_SHIPIN_RUKU", IDM_SHIPIN_RUKU, u"物资入库", button},
    element_row{u"出入库", 3, u"", false, "IDM_SHIPIN_CHUKU", IDM_SHIPIN_CHUKU, u"物资出库", button},

    element_row{u"统计打印", 1, u"台账", true, "IDM_MEIRI_JINCHU", IDM_MEIRI_JINCHU, u"每日台账", button},
    element_row{u"统计打印", 1, u"台账", true, "IDM_CAIGOU_TAIZHANG", IDM_CAIGOU_TAIZHANG, u"采购台账", button},
    element_row{u"统计打印", 1, u"台账", true, "IDM_RUKU_TAIZHANG1", IDM_RUKU_TAIZHANG1, u"入库台账", button},
    element_row{u"统计打印", 1, u"台账", true, "IDM_CHUKU_TAIZHANG1", IDM_CHUKU_TAIZHANG1, u"出库台账", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_ZONGZHANG_MINGXI", IDM_ZONGZHANG_MINGXI, u"统计总账明细", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_TONGJI_ZONGZHANG", IDM_TONGJI_ZONGZHANG, u"统计总账", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_TONGJI_MINGXIZHANG", IDM_TONGJI_MINGXIZHANG, u"统计明细账目", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_WUZIMINGXIZHANG", IDM_WUZIMINGXIZHANG, u"物资明细账", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_KUCUN_MINGXI_DAN", IDM_KUCUN_MINGXI_DAN, u"库存明细单", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_TONGJI_YUEMINGXIZHANG", IDM_TONGJI_YUEMINGXIZHANG, u"按月统计明细账", button},
    element_row{u"统计打印", 2, u"明细账", false, "IDM_WUZI_YUEZONGZHANG", IDM_WUZI_YUEZONGZHANG, u"物资月消耗账", button},
    element_row{u"统计打印", 3, u"单据", false, "IDM_TONGJI_CAIGOUDAN", IDM_TONGJI_CAIGOUDAN, u"采购单", button},
    element_row{u"统计打印", 3, u"单据", false, "IDM_RUKU_SANLIAN_DAN", IDM_RUKU_SANLIAN_DAN, u"入库三联单", button},
    element_row{u"统计打印", 3, u"单据", false, "IDM_CAIGOU_SANLIAN_DAN", IDM_CAIGOU_SANLIAN_DAN, u"采购三联单", button},
    element_row{u"统计打印", 3, u"单据", false, "IDM_CHUKU_SANLIAN_DAN", IDM_CHUKU_SANLIAN_DAN, u"出库三联单", button},
    element_row{u"统计打印", 4, u"盘点", false, "IDM_CHAOSHI_PANDIAN", IDM_CHAOSHI_PANDIAN, u"物资盘点", button},

    element_row{u"用户管理", 1, u"", false, "IDM_USER_TYPE", IDM_USER_TYPE, u"用户类别管理", button},
    element_row{u"用户管理", 1, u"", false, "IDM_USER_INFO", IDM_USER_INFO, u"用户管理", button},
    element_row{u"用户管理", 2, u"", false, "IDM_XIUGAI_MIMA", IDM_XIUGAI_MIMA, u"修改密码", button},

    element_row{u"其它", 1, u"", false, "IDM_CAOZUO_JILU", IDM_CAOZUO_JILU, u"操作记录", ribbon_element_type::gallery_button},

    element_row{u"系统", 1, u"", false, "", 0, u"应用程序外观", ribbon_element_type::menu_button},
    element_row{u"系统", 2, u"", false, "ID_APP_ABOUT", ID_APP_ABOUT, u"关于本软件", button},
};

// A menu item has no category, panel or type; element_of turns it into a plain ribbon_element.
struct menu_row {
    const char* id_name;
    int command_id;
    const char16_t* caption;
};

// The items of the look menu button "应用程序外观".
constexpr std::array look_menu_table{
    menu_row{"ID_VIEW_APPLOOK_WIN_XP", ID_VIEW_APPLOOK_WIN_XP, u"xp"},
    menu_row{"ID_VIEW_APPLOOK_VS_2008", ID_VIEW_APPLOOK_VS_2008, u"VS2008"},
    menu_row{"ID_VIEW_APPLOOK_OFF_2007_BLUE", ID_VIEW_APPLOOK_OFF_2007_BLUE, u"Office 2007 (蓝色样式)(&B)"},
    menu_row{"ID_VIEW_APPLOOK_OFF_2007_BLACK", ID_VIEW_APPLOOK_OFF_2007_BLACK, u"Office 2007 (黑色样式)(&L)"},
    menu_row{"ID_VIEW_APPLOOK_OFF_2007_SILVER", ID_VIEW_APPLOOK_OFF_2007_SILVER, u"Office 2007 (银色样式)(&S)"},
    menu_row{"ID_VIEW_APPLOOK_OFF_2007_AQUA", ID_VIEW_APPLOOK_OFF_2007_AQUA, u"Office 2007 (水绿色样式)(&A)"},
    menu_row{"ID_VIEW_APPLOOK_WINDOWS_7", ID_VIEW_APPLOOK_WINDOWS_7, u"Windows 7(&D)"},
};

// The application button's menu: no recent-file list. The monthly forms have no ribbon
// button, so they are reached from here.
constexpr std::array application_menu_table{
    menu_row{"IDM_YUE_RUKU_DAN", IDM_YUE_RUKU_DAN, u"月入库单"},
    menu_row{"IDM_YUE_CHUKU_DAN", IDM_YUE_CHUKU_DAN, u"月出库单"},
    menu_row{"ID_APP_EXIT", ID_APP_EXIT, u"退出(&X)"},
};

// The type and items keep ribbon_element's defaults; the id name is read as Latin-1 and the
// caption as null-terminated UTF-16, as build_definition does for element rows.
ribbon_element element_of(const menu_row& row)
{
    ribbon_element e;
    e.id_name = QString::fromLatin1(row.id_name);
    e.command_id = row.command_id;
    e.caption = QString::fromUtf16(row.caption);
    return e;
}

// Works for any container of menu_row and keeps the table's order.
template <typename Table>
std::vector<ribbon_element> menu_of(const Table& table)
{
    std::vector<ribbon_element> items;
    for (const menu_row& row : table)
        items.push_back(element_of(row));
    return items;
}

ribbon_definition build_definition()
{
    ribbon_definition r;
    r.application_button.id_name = QStringLiteral("ID_BUTTON2");
    r.application_button.command_id = ID_BUTTON2;
    r.application_button.type = ribbon_element_type::menu_button;
    r.application_button.items = menu_of(application_menu_table);

    // Hold the previous row's values; the empty test makes the first row open a category whatever
    // its text.
    QString last_category;
    int last_panel = 0;
    for (const element_row& row : element_table) {
        const QString category = QString::fromUtf16(row.category);
        if (r.categories.empty() || category != last_category) {
            r.categories.push_back({category, {}});
            last_category = category;
            // Reset so that the new category's first row opens its own panel even when its number
            // equals the last panel number of the category before.
            last_panel = 0;
        }
        auto& panels = r.categories.back().panels;
        if (row.panel != last_panel) {
            // The caption and centring of later rows of the same panel are never read.
            panels.push_back({QString::fromUtf16(row.panel_caption), row.center_vertically, {}});
            last_panel = row.panel;
        }
        ribbon_element e;
        e.id_name = QString::fromLatin1(row.id_name);
        e.command_id = row.command_id;
        e.caption = QString::fromUtf16(row.caption);
        e.type = row.type;
        // Every menu button gets the look menu; in the table, only the row captioned 应用程序外观 has
        // this type.
        if (e.type == ribbon_element_type::menu_button)
            e.items = menu_of(look_menu_table);
        panels.back().elements.push_back(std::move(e));
    }
    return r;
}

} // namespace

// A function-local static is initialised once, even with concurrent first calls, and the returned
// reference stays valid until the program ends.
const ribbon_definition& main_ribbon_definition()
{
    static const ribbon_definition definition = build_definition();
    return definition;
}

} // namespace ui
