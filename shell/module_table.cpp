/*
 * Holds the two command tables: command ids that open a module view in a child frame, and command
 * ids that run a modal dialog. Each table is built once, on first use, into a function-local
 * static and never changed afterwards. find_module and find_dialog_command scan their table from
 * the top and return a pointer into it, or nullptr when no row matches.
 */
#include "shell/module_table.h"

#include "platform/ui/ribbon_definition.h"
#include "movements/movement_factories.h"
#include "reports/accounts/detail_ledgers/views/ledger_view_factories.h"
#include "reports/accounts/views/account_modules.h"
#include "reports/movement_ledgers/screens/ledger_modules.h"
#include "admin/admin_commands.h"
#include "maintenance/maintenance_factories.h"

namespace {

using namespace ui;

// Row order is the order module_table() returns and the order find_module scans, so if two rows
// shared a command id, the earlier row would win. A second id of 0 means the row has only one.
std::vector<module_entry> build_modules()
{
    // Screens plug in here: the last column of a row is the factory of its view, exported by
    // the screen's library (nullptr: the module opens with a placeholder view).
    return {
        {{IDM_WUZHI_LEIBIE, 0}, QStringLiteral("物质类别"), QStringLiteral("wuzhi_leibie_view"), make_wuzhi_leibie_view},
        {{IDM_SHIPIN_INFO, 0}, QStringLiteral("物资基本信息"), QStringLiteral("shipin_info_view"), make_shipin_info_view},
        {{IDM_JILIANG_DANWEI, 0}, QStringLiteral("计量单位"), QStringLiteral("jiliang_danwei_view"), make_jiliang_danwei_view},
        {{IDM_XIANGMU_INFO, 0}, QStringLiteral("项目信息"), QStringLiteral("xiangmu_info_view"), make_xiangmu_info_view},
        {{IDM_CHUKU_XIANGMU, 0}, QStringLiteral("出库项目信息"), QStringLiteral("chuku_xiangmu_view"), make_chuku_xiangmu_view},
        {{IDM_GONGHUOSHANG_INFO, 0}, QStringLiteral("供货商基本信息"), QStringLiteral("gonghuoshang_info_view"), make_gonghuoshang_info_view},
        {{IDM_GUIGE, 0}, QStringLiteral("规格信息管理"), QStringLiteral("guige_info_view"), make_guige_info_view},
        {{IDM_SHIPIN_CAIGOU, 0}, QStringLiteral("物资采购管理"), QStringLiteral("shipin_caigou_view"), make_shipin_caigou_view},
        {{IDM_SHIPIN_RUKU, 0}, QStringLiteral("物资库存管理"), QStringLiteral("shipin_ruku_view"), make_shipin_ruku_view},
        {{IDM_SHIPIN_CHUKU, 0}, QStringLiteral("物资出库管理"), QStringLiteral("shipin_chuku_view"), make_shipin_chuku_view},
        {{IDM_MEIRI_JINCHU, 0}, QStringLiteral("每日台账统计"), QStringLiteral("meiri_taizhang_view"), make_meiri_taizhang_view},
        {{IDM_CAIGOU_TAIZHANG, 0}, QStringLiteral("采购台账"), QStringLiteral("caigou_taizhang_view"), make_caigou_taizhang_view},
        {{IDM_RUKU_TAIZHANG1, 32855}, QStringLiteral("入库台账"), QStringLiteral("ruku_taizhang_view"), make_ruku_taizhang_view},
        {{IDM_CHUKU_TAIZHANG1, 32856}, QStringLiteral("出库台账"), QStringLiteral("chuku_taizhang_view"), make_chuku_taizhang_view},
        {{IDM_ZONGZHANG_MINGXI, 0}, QStringLiteral("统计总账明细"), QStringLiteral("tongji_zongzhang_mingxi_view"), make_tongji_zongzhang_mingxi_view},
        {{IDM_TONGJI_ZONGZHANG, 0}, QStringLiteral("统计总账"), QStringLiteral("tongji_zongzhang_view"), make_tongji_zongzhang_view},
        {{IDM_TONGJI_MINGXIZHANG, 32785}, QStringLiteral("统计明细账"), QStringLiteral("tongji_mingxizhang_view"), make_tongji_mingxizhang_view},
        {{IDM_WUZIMINGXIZHANG, 0}, QStringLiteral("物资明细账"), QStringLiteral("wuzi_mingxizhang_view"), make_wuzi_mingxizhang_view},
        {{IDM_KUCUN_MINGXI_DAN, 0}, QStringLiteral("库存明细单"), QStringLiteral("kucun_mingxi_view"), make_kucun_mingxi_view},
        {{IDM_TONGJI_YUEMINGXIZHANG, 0}, QStringLiteral("按月统计明细账"), QStringLiteral("tongji_yuemingxizhang_view"), make_tongji_yuemingxizhang_view},
        {{IDM_WUZI_YUEZONGZHANG, 0}, QStringLiteral("物资月消耗表"), QStringLiteral("wuzi_yuemingxizhang_view"), make_wuzi_yuemingxizhang_view},
        {{IDM_TONGJI_CAIGOUDAN, 0}, QStringLiteral("统计采购单"), QStringLiteral("caigou_dan_view"), make_caigou_dan_view},
        {{IDM_RUKU_SANLIAN_DAN, 0}, QStringLiteral("入库三联单"), QStringLiteral("ruku_sanlian_dan_view"), make_ruku_sanlian_dan_view},
        {{IDM_CAIGOU_SANLIAN_DAN, 0}, QStringLiteral("采购三联单"), QStringLiteral("caigou_sanlian_dan_view"), make_caigou_sanlian_dan_view},
        {{IDM_CHUKU_SANLIAN_DAN, 0}, QStringLiteral("出库三联单"), QStringLiteral("chuku_sanlian_dan_view"), make_chuku_sanlian_dan_view},
        {{IDM_CHAOSHI_PANDIAN, 0}, QStringLiteral("物资盘点"), QStringLiteral("chaoshi_pandian_view"), make_chaoshi_pandian_view},
        {{IDM_CAOZUO_JILU, 0}, QStringLiteral("操作记录"), QStringLiteral("caozuo_jilu_view"), make_caozuo_jilu_view},
        // No ribbon element opens these two; the frame handles their commands all the same.
        {{32853, 0}, QStringLiteral("月入库单"), QStringLiteral("yue_ruku_dan_view"), make_yue_ruku_dan_view},
        {{32854, 0}, QStringLiteral("月出库单"), QStringLiteral("yue_chuku_dan_view"), make_yue_chuku_dan_view},
    };
}

// find_dialog_command scans these rows with the same first-match rule that find_module applies to
// the modules.
std::vector<dialog_command_entry> build_dialog_commands()
{
    // Dialogs plug in here like the views above.
    return {
        {IDM_USER_TYPE, QStringLiteral("用户类别管理"), QStringLiteral("user_type_dlg"), run_user_type_dialog},
        {IDM_USER_INFO, QStringLiteral("用户管理"), QStringLiteral("user_info_dlg"), run_user_dialog},
        {IDM_XIUGAI_MIMA, QStringLiteral("修改密码"), QStringLiteral("xiugai_mima_dlg"), run_password_dialog},
    };
}

} // namespace

const std::vector<module_entry>& module_table()
{
    // Built on the first call only. C++ runs this initialisation once even with concurrent
    // callers, and the vector is never changed afterwards, so the pointers find_module returns
    // stay valid for the rest of the run.
    static const std::vector<module_entry> table = build_modules();
    return table;
}

const module_entry* find_module(int command_id)
{
    // Rows without a second command id store 0 there. Without this test, id 0 would match the
    // first such row, the 物质类别 module, through its second slot.
    if (command_id == 0)
        return nullptr;
    for (const module_entry& m : module_table()) {
        // Either id finds a row. The 入库台账 row, for example, is found both by IDM_RUKU_TAIZHANG1
        // and by its second id.
        if (m.command_ids[0] == command_id || m.command_ids[1] == command_id)
            return &m;
    }
    return nullptr;
}

const std::vector<dialog_command_entry>& dialog_command_table()
{
    // Built once, like module_table(), so the entries returned from it last as long as the
    // program.
    static const std::vector<dialog_command_entry> table = build_dialog_commands();
    return table;
}

const dialog_command_entry* find_dialog_command(int command_id)
{
    // Each row has one id; the first row whose id equals command_id is returned, else nullptr.
    for (const dialog_command_entry& d : dialog_command_table()) {
        if (d.command_id == command_id)
            return &d;
    }
    return nullptr;
}
