#pragma once

#include "platform/ui/dialog_template.h"

// The form templates of the two ledger screens.
const ui::dialog_template& tongji_mingxizhang_form();   // 328, 统计明细账
const ui::dialog_template& tongji_yuemingxizhang_form(); // 356, 按月统计明细账
