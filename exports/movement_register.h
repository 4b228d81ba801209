#pragma once

#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include "platform/sheet/sheet_export.h"

#include <QString>

#include <cstddef>
#include <functional>

class QWidget;

// The register "食品采购索证与进货验收登记册" of the listed stock-in lots or stock-outs: a title row,
// two heading rows (索证类型 over three of them), one row per record in the order given, borders,
// panes frozen at B2 and an A4 landscape page with the title rows repeated. 总金额 is the
// row's own 单价 × 数量, as both registers write it: a lot's round(num × price), a stock-out's,
// valued at its stock-out price (单价 is chuku_price), round(chuku_num × chuku_price). It holds
// the amount rounded to the fen, under 2 decimals; 数量 and 单价 hold the stored figures.
//
// title_text: org_name + "食品采购索证与进货验收登记册(" + project + ")".
QString register_title(const QString& org_name, const QString& project);

enum class register_kind { stock_in, stock_out };
// The file name of a register: its title named after its kind, the project in brackets only
// when one was chosen ("城南中学食品采购索证与进货验收登记册-出库(一食堂)").
QString register_file_name(const QString& org_name, register_kind kind, const QString& project);
// Where a register goes and who hears of it.
struct register_export {
    QString title;     // register_title
    QString file_name; // register_file_name
    QWidget* owner = nullptr;
    // Hears the rows written of all after each batch; false stops the export.
    std::function<bool(int done, int total)> progress;
    // Asked every few tens of milliseconds while the written file is closed and read back;
    // false stops the export.
    std::function<bool()> go_on;
    QString folder = sheet::documents_folder();
};

// Writes the register of `count` records, record_at(i) being the i-th, to a new file of that
// name in the folder and opens it with the desktop's spreadsheet program. Rows go to the file
// as they are made, so a long list is never held twice. true once saved; a failure to write or
// to open is shown under the application's title; a stop removes the unfinished file and shows
// nothing.
bool export_stock_in_register(std::size_t count, const std::function<jgshipin_ruku(std::size_t)>& record_at,
                              const register_export& to);
bool export_stock_out_register(std::size_t count,
                               const std::function<jgshipin_chuku(std::size_t)>& record_at,
                               const register_export& to);
