#pragma once

#include "data/doc/operation.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/stock_out_amounts.h"
#include "data/stored_text.h"

#include "platform/ado/ole_date.h"
#include "platform/ado/recordset.h"

#include <optional>

// A project's day of the daily ledger: the one definition of which stock-outs it counts and
// which row of meiri_taizhang stores it, for 统计 and for every change that moves stored days
// (day_spending.h). The project is its name as the book stores it, byte for byte (stored_text):
// a stock-out counts for the project whose stored name its project column holds, bytes for
// bytes, on the calendar day of its date; the day's row is stored under those bytes, one row
// per project and day. A name with blanks at its ends, or with bytes that are not whole UTF-8,
// is its own project: no trimmed or replaced reading stands for it.
struct project_day {
    stored_text project;
    ado::ole_date day; // its midnight

    friend bool operator==(const project_day& a, const project_day& b)
    {
        return a.project == b.project && a.day.day_number() == b.day.day_number();
    }
    friend bool operator<(const project_day& a, const project_day& b)
    {
        if (a.project != b.project)
            return a.project < b.project;
        return a.day.day_number() < b.day.day_number();
    }
};

// The day a stock-out counts in, its project as stored given: none for a stock-out without a
// date.
std::optional<project_day> day_of_stock_out(const stored_text& project, const ado::ole_date& date);

// The project a day record was read with or picked for (jgmeiri_taizhang::project), while its
// xiangmu is that project's name as listed; none otherwise.
std::optional<stored_text> project_of_record(const jgmeiri_taizhang& r);
// The key of a day record: project_of_record, else its xiangmu as a write of it stores it, and
// the calendar day of riqi.
project_day day_of_record(const jgmeiri_taizhang& r);

// The rows of the day of one of the two tables that hold days: those of the project and
// calendar day.
struct day_table {
    const char16_t* table;
    const char16_t* date; // the column of the date; the project's is xiangmu in both
};
inline constexpr day_table stock_out_days{u"shipin_chuku", u"chuku_riqi"};
inline constexpr day_table ledger_days{u"meiri_taizhang", u"riqi"};

// Opens (updatable) the rows that may be of the day: the project compared in SQL (which on SQL
// Server ignores blanks at the end) on the day's range; of_day tells which are.
ado::recordset open_day_rows(operation& op, const project_day& d, const day_table& t);
// Whether the current row of open_day_rows is of the day: its project holds d's bytes.
bool of_day(const ado::recordset& rs, const project_day& d);
// Moves to the first row of the day from the current one; false at the end.
bool to_row_of_day(ado::recordset& rs, const project_day& d);

// What 统计 counts of a project's day, read in one transaction: the day's stock-outs, and the
// amounts of every stock-out of their lots (the one that empties a lot takes its tail).
struct day_count {
    shipin_chuku_list stock_outs;
    stock_out_amounts amounts;
    // The stock-outs at their purchase price, in whole fen (fen_overflow beyond holding).
    std::int64_t spending_fen() const;
};
day_count count_day(operation& op, const project_day& d);

// A day's figures in whole fen: the spending, and, where 启用 applies the diners and the
// subsidy, the amount due (expected diners x subsidy) and what remains of it; without 启用
// nothing is due and nothing remains. fen_overflow where an amount cannot be held.
struct day_figures {
    std::int64_t spending_fen = 0;
    std::int64_t due_fen = 0;
    std::int64_t remainder_fen = 0;
};
day_figures figures_of_day(const jgmeiri_taizhang& entered, std::int64_t spending_fen);
// The record takes the figures a day stores: 实际支付 and 余额 (no number where beyond holding).
void take_figures(jgmeiri_taizhang& r, const day_figures& f);

// An add's refusal of a day another save stored first.
inline const QString text_day_exists = QStringLiteral("增加失败:要添加的每日台账经存在!.");
