#pragma once

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include <QString>
#include <QStringList>

#include <vector>

// The columns of the movement lists as data: heading, width in pixels, how a click on the
// heading sorts, and the cell text of a record. Numbers (ids, batch numbers, quantities,
// prices, stock) sort as numbers; dates ("%Y-%m-%d") and texts by their pinyin sort key.
enum class sort_kind { integer, number, text };

template <typename Record>
struct column_def {
    const char16_t* heading;
    int width;
    sort_kind kind;
    QString (*cell)(const Record&);
};

template <typename Record>
using column_table = std::vector<column_def<Record>>;

const column_table<jgshipin_caigou>& purchase_list_columns();    // the purchase screen
const column_table<jgshipin_caigou>& purchase_pick_columns();    // the stock-in selection
const column_table<jgshipin_ruku>& stock_in_list_columns();      // the stock-in screen
const column_table<jgshipin_ruku>& stock_in_pick_columns();      // the stock-out selection
const column_table<jgshipin_chuku>& stock_out_list_columns();    // the stock-out screen
// What a change refused for another save names: each list's columns and the fields of its
// change dialog that the list leaves out (the purchase's 生产日期 and 生产批号, the lot's
// 出库单价, the stock-out's 出库项目), each under the caption the dialog gives it (存放地点,
// not the list's 物资存放地点).
const column_table<jgshipin_caigou>& purchase_change_columns();
const column_table<jgshipin_ruku>& stock_in_change_columns();
const column_table<jgshipin_chuku>& stock_out_change_columns();

template <typename Record>
QStringList headings_of(const column_table<Record>& columns)
{
    QStringList out;
    for (const column_def<Record>& c : columns)
        out << QString::fromUtf16(c.heading);
    return out;
}

template <typename Record>
QStringList row_texts(const column_table<Record>& columns, const Record& r)
{
    QStringList out;
    out.reserve(qsizetype(columns.size()));
    for (const column_def<Record>& c : columns)
        out << c.cell(r);
    return out;
}
