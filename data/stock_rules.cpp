#include "data/stock_rules.h"

#include "data/money.h"

#include <QString>

#include <cmath>

double scaled_thousandths(double x)
{
    return std::trunc(x * 1000.0 + 0.5);
}

stock_out_result take_stock(double stock, double wanted)
{
    stock_out_result r;
    if (!std::isfinite(stock) || !std::isfinite(wanted)) {
        r.refused = true;
        return r;
    }
    // The sign test comes first and uses the unscaled values, so a shortfall smaller than half a
    // thousandth is let through and then snapped to what the lot holds.
    const double left = stock - wanted;
    const bool same = scaled_thousandths(wanted) == scaled_thousandths(stock);
    if (left < 0 && !same) {
        r.refused = true;
        return r;
    }
    r.taken = same ? stock : wanted;
    // The lot keeps the decimal a bookkeeper would write (1.005 - 0.335 leaves 0.67, not
    // 0.6699999999999999), so a later stock-out of the rest takes the typed quantity and
    // empties the lot exactly.
    r.left = same ? 0.0 : exact_difference(stock, wanted);
    return r;
}

stock_out_change change_stock_out(double stock, double old_num, double new_num)
{
    stock_out_change c;
    if (!std::isfinite(stock) || !std::isfinite(old_num) || !std::isfinite(new_num)) {
        c.refused = true;
        return c;
    }
    const double extra = new_num - old_num;
    if (extra > 0) {
        const stock_out_result more = take_stock(stock, extra);
        if (more.refused) {
            c.refused = true;
            return c;
        }
        c.chuku_num = more.taken == extra ? new_num : old_num + more.taken;
        c.delta = -more.taken;
    } else {
        c.chuku_num = new_num;
        c.delta = old_num - new_num;
    }
    c.lot_stock = moved_stock(stock, c.delta);
    return c;
}

double seven_decimals(double x)
{
    // QString::number is locale-free; the round trip keeps what the text form keeps.
    return QString::number(x, 'f', 7).toDouble();
}

double moved_stock(double stock, double by)
{
    const double sum = by + stock;
    // A sum that is no number stays one, for the callers' finiteness tests; + 0.0 turns the -0
    // of a tiny negative sum into 0.
    return std::isfinite(sum) ? seven_decimals(sum) + 0.0 : sum;
}

double shifted_stock(double new_num, double row_num, double stock)
{
    return moved_stock(stock, new_num - row_num);
}

bool purchase_change_allowed(double new_lot_stock)
{
    return std::isfinite(new_lot_stock) && !(new_lot_stock < 0);
}

bool all_finite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}
