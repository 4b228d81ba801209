#pragma once

#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"

#include "platform/ado/ole_date.h"

#include <QHash>
#include <QString>

#include <vector>

class ClarquentDoc;

// The inputs of an account report, as its view reads them; the dates are calendar days.
struct account_query {
    QString xiangmu;     // the project, matched exactly
    QString type_filter; // empty: every category; else matched anywhere in the category text
    QString shipin_name; // empty: every material; else exactly this material
    ado::ole_date first_day;
    ado::ole_date last_day;
    ado::ole_date balance_day; // the first day counted into the opening stock
};

// What an account report reads, loaded once per run: the lots taken in from the balance day to
// the last day and the stock-outs issued in that window, by descending id.
struct account_movements {
    shipin_ruku_list lots;
    shipin_chuku_list stock_outs;
};

// Loads both sets. "OK", or the first load's failure text (the sets are then incomplete and
// must not be reported).
QString load_account_movements(ClarquentDoc& doc, const account_query& query,
                               account_movements& out);

// Where a movement's calendar day falls: before the balance day, in the opening period
// (balance day .. day before the first day), in the record period, or after it.
enum class period_part { before, opening, record, after };
period_part part_of(const ado::ole_date& when, const account_query& query);

// The movements of one material, by descending id, with the lots split by period.
struct material_movements {
    std::vector<const jgshipin_ruku*> opening_lots;
    std::vector<const jgshipin_ruku*> period_lots;
    std::vector<const jgshipin_chuku*> opening_outs;
    std::vector<const jgshipin_chuku*> period_outs;
};

// The movements grouped by exact material name (pointers into movements, which must outlive the
// grouping), and the materials in the order the reports meet them: the stock-outs of the
// period first, then the lots of the period, then the lots of the whole window; each material
// keeps the material part of the record it was first met in.
struct grouped_movements {
    QHash<QString, material_movements> by_name;
    std::vector<jgshipin_info> materials;
    QHash<int, const jgshipin_ruku*> lot_by_id; // every lot of the window
};
grouped_movements group_by_material(const account_movements& movements, const account_query& query);

// An amount of money rounded to whole fen, so that printed figures add up.
double fen_amount(double amount);
