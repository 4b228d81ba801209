#pragma once

#include "reports/accounts/model/account_query.h"

#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/stock_out_amounts.h"

#include <QHash>
#include <QString>

#include <deque>
#include <vector>

class ClarquentDoc;

// What an account report reads, loaded once per run: the lots taken in from the balance day to
// the last day and the stock-outs issued in that window, by descending id, with the stock-outs'
// amounts.
struct account_movements {
    shipin_ruku_list lots;
    shipin_chuku_list stock_outs;
    stock_out_amounts amounts;
};

// Loads both sets: project by equality, category anywhere in the column, material name by
// equality when given; every value bound. result_ok, or the first failing load's text (the sets
// are then incomplete and must not be reported).
QString load_account_movements(ClarquentDoc& doc, const account_query& query,
                               account_movements& out);

// The movements of one material, each list by descending id.
struct material_movements {
    std::vector<const jgshipin_ruku*> opening_lots;
    std::vector<const jgshipin_ruku*> period_lots;
    std::vector<const jgshipin_chuku*> opening_outs;
    std::vector<const jgshipin_chuku*> period_outs;
};

// The movements grouped by exact material name (pointers into the grouping's own copies of the
// records), the materials in the order the reports meet them (the stock-outs of
// the period first, then the lots of the period, then the lots of the whole window; each
// material keeps the material part of the record it was first met in), and every lot of the
// window by id.
struct grouped_movements {
    // Moving keeps the records where they are; a copy would point into the original's.
    grouped_movements() = default;
    grouped_movements(grouped_movements&&) = default;
    grouped_movements& operator=(grouped_movements&&) = default;
    grouped_movements(const grouped_movements&) = delete;
    grouped_movements& operator=(const grouped_movements&) = delete;

    // The records the pointers refer to: the lists give copies.
    std::deque<jgshipin_ruku> lots;
    std::deque<jgshipin_chuku> stock_outs;
    QHash<QString, material_movements> by_name;
    std::vector<jgshipin_info> materials;
    QHash<int, const jgshipin_ruku*> lot_by_id;

    // The lot a stock-out was issued from, when it is in the window and carries the stock-out's
    // material name (a lot of another material is another material's filter); else null.
    const jgshipin_ruku* lot_of(const jgshipin_chuku& out) const;
};
grouped_movements group_by_material(const account_movements& movements, const account_query& query);

// The materials a report walks: when the query names a material, that one alone with nothing
// but its name (its heading takes no texts); else every material met, in the grouping's order.
std::vector<jgshipin_info> reported_materials(const grouped_movements& grouped,
                                              const account_query& query);
