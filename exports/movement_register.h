#pragma once

#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/stock_out_amounts.h"

#include "platform/sheet/worksheet.h"

#include <QString>

#include <deque>

class QWidget;

// The register "食品采购索证与进货验收登记册" of the listed stock-in lots or stock-outs: a title row,
// two heading rows (索证类型 over three of them), one row per record in the order given, borders,
// panes frozen at B2 and an A4 landscape page with the title rows repeated. The stock-out
// register values every row at its stock-out price: 单价 is chuku_price and 总金额 the
// stock-out's amount at that price (amounts, so the stock-out that empties its lot keeps the
// lot's tail); a lot's 总金额 is num × price as it comes, not rounded. 总金额 shows 2 decimals.
//
// title_text: org_name + "食品采购索证与进货验收登记册(" + project + ")".
QString register_title(const QString& org_name, const QString& project);

enum class register_kind { stock_in, stock_out };
// The file name of a register: its title named after its kind, the project in brackets only
// when one was chosen ("城南中学食品采购索证与进货验收登记册-出库(一食堂)").
QString register_file_name(const QString& org_name, register_kind kind, const QString& project);
sheet::worksheet stock_in_register(const std::deque<jgshipin_ruku>& lots, const QString& title);
sheet::worksheet stock_out_register(const std::deque<jgshipin_chuku>& stock_outs,
                                    const stock_out_amounts& amounts, const QString& title);

// Saves the sheet as a new file of that name (register_file_name) in the user's documents
// folder and opens it with the desktop's spreadsheet program; a failure to write or to open is
// shown under the application's title.
void save_and_open_register(const sheet::worksheet& sheet, const QString& file_name, QWidget* owner);
