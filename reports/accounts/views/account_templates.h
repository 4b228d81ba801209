#pragma once

#include "platform/ui/dialog_template.h"

// The form templates of the account report screens.
const ui::dialog_template& chaoshi_pandian_form();         // 351, 物资盘点
const ui::dialog_template& wuzi_mingxizhang_form();        // 352, 物资明细账
const ui::dialog_template& wuzi_yuemingxizhang_form();     // 357, 物资月消耗表
const ui::dialog_template& kucun_mingxi_form();            // 350, 库存明细单
const ui::dialog_template& tongji_zongzhang_form();        // 339, 统计总账
const ui::dialog_template& tongji_zongzhang_mingxi_form(); // 340, 统计总账明细
