#pragma once

#include "reports/accounts/model/account_movements.h"
#include "reports/accounts/model/chaoshi_pandian_records.h"
#include "reports/accounts/model/opening_balance.h"

#include <vector>

// One material of the stocktaking or the material statement: its parameters (texts, period,
// project and opening balance in yu_num, yu_jinjia, yu_shoujia; the grand totals are left for
// the page set to carry) and its movement rows of the record period in key order.
struct movement_entry {
    jgchaoshi_pandian_params params;
    std::vector<jgchaoshi_pandian_data> rows;
};

// The parameters of a material's entry: the query's period (calendar days) and project, the
// material's texts (its category also as leibie) and its opening balance.
jgchaoshi_pandian_params movement_entry_params(const jgshipin_info& material,
                                               const account_query& query,
                                               const opening_balance& opening);

// A material's rows: the lots of the record period, then its stock-outs of the record period
// issued from a lot of the window (a lot taken in before the balance day is not counted), each
// inserted in key order (insert_chaoshi_pandian_data) with its amounts at the purchase and the
// stock-out price.
std::vector<jgchaoshi_pandian_data> movement_entry_rows(const material_movements& material,
                                                        const grouped_movements& grouped,
                                                        const stock_out_amounts& amounts);
