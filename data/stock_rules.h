#pragma once

#include <initializer_list>

// The storeroom's stock arithmetic, free of any database: what a stock-out may take from a lot,
// how a change of a stock-out or of a purchase quantity moves the lot's stock, and what a
// deleted stock-out gives back. The movement operations apply these to the rows they read.

// A quantity in thousandths: x * 1000 + 0.5 truncated toward zero. Kept as a whole double so
// that quantities beyond the 32-bit range compare the same way instead of overflowing.
double scaled_thousandths(double x);

// What a stock-out of `wanted` does to a lot holding `stock`.
struct stock_out_result {
    bool refused = false; // too little stock, to the thousandth (or a quantity that is no number)
    double taken = 0;     // the quantity the stock-out records
    double left = 0;      // the lot's stock afterwards
};

// Refused when stock - wanted is below 0 and the two differ in thousandths. When they are equal
// in thousandths the stock-out takes exactly what the lot holds and leaves 0. A non-finite
// quantity or stock is refused, since it would turn the lot's stock into no number.
stock_out_result take_stock(double stock, double wanted);

// A stock-out changed from old_num to new_num on a lot holding `stock`: taking more is held to
// the rule of take_stock for the extra quantity; giving back is never refused.
struct stock_out_change {
    bool refused = false;
    double chuku_num = 0;  // the new quantity of the stock-out (snapped like take_stock)
    double delta = 0;      // what the lot (and the stock-out's snapshot) moves by: old - new
    double lot_stock = 0;  // the lot's new stock, through seven decimals
};
stock_out_change change_stock_out(double stock, double old_num, double new_num);

// Whether every quantity, price and amount of a record is a number: NaN or an infinity would
// make a lot's stock and every sum built on it no number.
bool all_finite(std::initializer_list<double> values);

// A sum written through the text "%.7f" and read back, as the lot's stock is after a change.
double seven_decimals(double x);

// A stock (a lot's, or a stock-out's snapshot of it) moved by `by`: every move of stock but a
// stock-out's own take (take_stock) goes through this one rounding, so stock that empties is
// exactly 0 and never a remainder of the binary sum (7.1e-15 or -8.9e-16).
double moved_stock(double stock, double by);

// A purchase quantity changed to new_num, for a lot (or stock-out snapshot) whose copy of the
// purchase quantity is row_num and whose stock is `stock`: stock moves by new_num - row_num
// (moved_stock).
double shifted_stock(double new_num, double row_num, double stock);
// A lot may not fall below 0 by a purchase change (exactly 0 passes), nor become no number.
bool purchase_change_allowed(double new_lot_stock);
