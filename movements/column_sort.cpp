/*
 * Sorts a list control's rows by one clicked column. Each cell is turned once into a key of the
 * column's kind, and a stable sort of row positions gives the order. The list is then reordered by
 * each row's rank in that order, while list_sort_state flips the direction before each sort and
 * records the column.
 */
#include "movements/column_sort.h"

#include "data/convert.h"

#include "platform/ui/number_text.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

long long leading_integer(const QString& text)
{
    // The whole number at the start of a text: "  -12abc" reads -12, and a sign with no digits
    // after it reads 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Reading stops before a digit that could overflow, so the value keeps the digits read so
        // far and stays within long long.
        if (value > (LLONG_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

double leading_number(const QString& text)
{
    // Never strtod: it reads the decimal point of the C locale, which Qt takes from the user's.
    return ui::leading_double_text(text);
}

sort_key cell_key(sort_kind kind, const QString& cell)
{
    switch (kind) {
    case sort_kind::integer:
        return leading_integer(cell);
    case sort_kind::number:
        return leading_number(cell);
    case sort_kind::text:
        break;
    }
    return get_pinyin_text(cell);
}

std::vector<int> sorted_order(sort_kind kind, const QStringList& cells, bool descending)
{
    std::vector<sort_key> keys;
    keys.reserve(std::size_t(cells.size()));
    for (const QString& c : cells)
        keys.push_back(cell_key(kind, c));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Every key of one kind holds the same variant alternative, so the variant's < compares
    // values. Comparing b < a for descending keeps ties in their first order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? keys[std::size_t(b)] < keys[std::size_t(a)]
                          : keys[std::size_t(a)] < keys[std::size_t(b)];
    });
    return order;
}

void list_sort_state::sort(ui::CQzvListCtrl& list, int clicked, sort_kind kind)
{
    descending = descending ? 0 : 1;
    column = clicked;
    // Keys once per row, not once per comparison: a pinyin key costs a table look-up per
    // character, and a year of stock-outs is some 40,000 rows.
    QStringList cells;
    cells.reserve(list.item_count());
    for (int i = 0; i < list.item_count(); ++i)
        cells << list.item_text(i, clicked);
    const std::vector<int> order = sorted_order(kind, cells, descending != 0);
    std::vector<int> rank(order.size());
    // rank maps a row to its place in the order: cells "b","a","c" ascending give order 1,0,2 and
    // rank 1,0,2, and the comparator's difference puts lower ranks first.
    for (std::size_t pos = 0; pos < order.size(); ++pos)
        rank[std::size_t(order[pos])] = int(pos);
    list.sort_items_ex([&](int a, int b) { return rank[std::size_t(a)] - rank[std::size_t(b)]; });
}
