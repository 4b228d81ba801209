#pragma once

#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include "platform/sheet/worksheet.h"

#include <QString>

#include <deque>

class QWidget;

// The register "食品采购索证与进货验收登记册" of the listed stock-in lots or stock-outs: a title row,
// two heading rows (索证类型 over three of them), one row per record in the order given, borders,
// panes frozen at B2 and an A4 landscape page with the title rows repeated. The stock-out
// register values every row at its stock-out price: 单价 is chuku_price and 总金额 is
// chuku_price × chuku_num.
//
// title_text: org_name + "食品采购索证与进货验收登记册(" + project + ")".
QString register_title(const QString& org_name, const QString& project);
sheet::worksheet stock_in_register(const std::deque<jgshipin_ruku>& lots, const QString& title);
sheet::worksheet stock_out_register(const std::deque<jgshipin_chuku>& stock_outs,
                                    const QString& title);

// Saves the sheet as a new file named after the title in the user's documents folder and
// opens it with the desktop's spreadsheet program; a failure to write or to open is shown
// under the application's title.
void save_and_open_register(const sheet::worksheet& sheet, const QString& title, QWidget* owner);
