#pragma once

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class ClarquentDoc;
class operation;
class shipin_chuku_list;
struct jgshipin_chuku;

// What the lot rule reads of one stock-out.
struct stock_out_step {
    std::int64_t chuku_id = 0;
    std::int64_t ruku_id = 0;
    double riqi = 0;      // chuku_riqi as a day number
    double chuku_num = 0;
    double num = 0;       // the lot's quantity taken in
    double price = 0;
    double chuku_price = 0;
};

// The amount of every stock-out, at its purchase price and at its stock-out price. A stock-out
// is worth round(chuku_num x price) to the fen, except the one that empties its lot: taken in
// date-then-id order over all of the lot's stock-outs, the one after which num less the
// stock-outs so far is exactly zero takes the lot's tail, round(num x price) less the amounts of
// the lot's earlier stock-outs, so an emptied lot is worth 0.00. An overdrawn lot has no tail.
class stock_out_amounts {
public:
    std::int64_t at_price(const jgshipin_chuku& c) const;
    std::int64_t at_chuku_price(const jgshipin_chuku& c) const;

    // Takes every stock-out of the lots concerned, in any order.
    void take_lots(std::vector<stock_out_step> steps);

private:
    struct tail {
        std::int64_t at_price = 0;
        std::int64_t at_chuku_price = 0;
    };
    std::unordered_map<std::int64_t, tail> m_tails; // by chuku_id
};

// Reads every stock-out of the lots the given stock-outs were issued from (by the lot index, a
// few hundred lots a query) and takes them into out. result_ok or the load's error text.
QString load_stock_out_amounts(ClarquentDoc& doc, const shipin_chuku_list& stock_outs,
                               stock_out_amounts& out);
// The same inside an operation (a load's or a change's transaction); throws as operations do.
void read_stock_out_amounts(operation& op, const shipin_chuku_list& stock_outs,
                            stock_out_amounts& out);
