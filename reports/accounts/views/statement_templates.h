#pragma once

#include "platform/ui/dialog_template.h"

// The forms of the material statement (352) and the monthly consumption (357): one layout.
const ui::dialog_template& wuzi_mingxizhang_form();
const ui::dialog_template& wuzi_yuemingxizhang_form();
