#pragma once

#include "data/records/jgmeiri_taizhang.h"
#include "data/records/row_key.h"
#include "reports/movement_ledgers/movement_line.h"

#include <QString>

#include <optional>
#include <vector>

class ClarquentDoc;

// One project's canteen day: its stock-outs, newest first, and the figures the daily usage
// ledger prints, in whole fen.
struct daily_ledger {
    QString result;                   // result_ok, or the stock-out load's message
    jgmeiri_taizhang day;             // as shown and stored: riqi at 00:00, spending, remainder
    std::vector<movement_line> lines; // priced at their lots' purchase price
    qint64 spending_fen = 0;
    qint64 due_fen = 0;       // expected diners x subsidy; 0 when 启用 is off
    qint64 remainder_fen = 0; // due - spending; 0 when 启用 is off
    bool ok() const;
};

// The stored record of a project's day, or, when there is none, a new record preset with the
// project's head count (both diner counts) and subsidy; result is the first failing load's
// message (or result_ok). The presets are those of the project row whose key is project_key
// (the list entry picked: twin rows listed under one name have their own), or with -1 of the
// first row listed under xiangmu. The day is that project's as it is stored (day.project), so
// its row and the stock-outs it counts are those of the project's stored name, byte for byte.
struct day_record {
    QString result;
    jgmeiri_taizhang day;
    bool stored = false; // day is the stored row
};
day_record load_day_record(ClarquentDoc& doc, const QString& xiangmu, const ado::ole_date& day,
                           picked_key project_key = no_row_key);

// What 统计 says of the figures entered for a day, naming the fields of the daily-ledger
// screen, or empty: diners or a subsidy below 0 mean nothing, and a subsidy beyond
// largest_figure no canteen's, 启用 or not, since the day stores them either way.
QString entered_figures_refusal(const jgmeiri_taizhang& entered);

// Counts the record's project day in one read (day_of_record: its project as stored, else
// xiangmu as written, and the calendar day of riqi; count_day) and computes the day; entered
// holds what the user typed (diners, subsidy, menu, remark, 启用). On a failed load there are
// no lines and the figures stay those entered.
daily_ledger compute_daily_ledger(ClarquentDoc& doc, const jgmeiri_taizhang& entered);

// The day's figures for lines already loaded.
daily_ledger daily_ledger_of(const jgmeiri_taizhang& entered, std::vector<movement_line> lines);

// Stores a computed day: changes the project's row of that day, or adds one. The save counts
// the day again inside its own transaction and stores the figures of that count (a stock-out
// another program saved since compute_daily_ledger counted is in them); `counted`, when given,
// takes the lines of that count, or stays empty when the save failed before it counted. Once
// stored, day takes the row as the reader reads it back (its 启用 kept), which the next change
// is held to. The change is held to opened, the row as it was read (none when the day had no
// row then): when another program stored the day since, nothing is written, day takes the
// stored row and the result is a refusal for another save of the day
// (refused_for_another_save): text_changed_meanwhile, or, where the day had no row when it was
// read, the add's text_day_exists. A failed look-up stores nothing and returns its message.
QString save_day_record(ClarquentDoc& doc, jgmeiri_taizhang& day,
                        const std::optional<jgmeiri_taizhang>& opened,
                        std::optional<std::vector<movement_line>>* counted = nullptr);

// Whether a save of the day was refused because another save stored the day first; the day
// saved then holds the stored row.
bool refused_for_another_save(const QString& result);
