#include "reports/accounts/detail_ledgers/ledger_materials.h"

#include "data/money.h"
#include "data/stock_out_amounts.h"
#include "reports/accounts/detail_ledgers/ledger_row_order.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"

#include <QHash>

#include <cmath>
#include <cstdint>
#include <deque>

namespace {

// Whole days, compared as the loaders compare them.
struct day_span {
    double from = 0;
    double to = -1;
    bool holds(const ado::ole_date& d) const
    {
        if (!d.is_valid())
            return false;
        const double day = d.date_only().day_number();
        return day >= from && day <= to;
    }
};

double day_of(const ado::ole_date& d) { return d.date_only().day_number(); }

struct material_acc {
    jgtongji_mingxizhang_head head;
    double opening_num = 0.0;
    std::int64_t opening_fen = 0;
    std::vector<jgtongji_mingxizhang_data> rows;
};

class material_index {
public:
    // The accumulator of a name, made from the record that brings the material in.
    material_acc& of(const jgshipin_info& m)
    {
        const auto found = m_index.constFind(m.name);
        if (found != m_index.constEnd())
            return m_items[std::size_t(*found)];
        m_index.insert(m.name, int(m_items.size()));
        material_acc acc;
        acc.head.shipin_name = m.name;
        acc.head.cunfangdi = m.cunfangdi;
        acc.head.type = m.type;
        acc.head.danwei = m.danwei;
        m_items.push_back(std::move(acc));
        return m_items.back();
    }
    material_acc* find(const QString& name)
    {
        const auto found = m_index.constFind(name);
        return found == m_index.constEnd() ? nullptr : &m_items[std::size_t(*found)];
    }
    std::vector<material_acc>& items() { return m_items; }

private:
    QHash<QString, int> m_index;
    std::vector<material_acc> m_items;
};

void take_guige(jgtongji_mingxizhang_head& head, const QString& guige)
{
    if (head.guige.isEmpty())
        head.guige = guige;
}

jgquery_text_item exact(const QString& column, const QString& value)
{
    jgquery_text_item item;
    item.column = column;
    item.value = value;
    item.op = 1;
    item.enabled = 1;
    return item;
}

jgquery_date_range_item days(const QString& column, const ado::ole_date& from,
                             const ado::ole_date& to)
{
    jgquery_date_range_item item;
    item.column = column;
    item.from = from;
    item.to = to;
    item.mode = 8;
    item.enabled = 1;
    return item;
}

} // namespace

ledger_materials compute_ledger_materials(ClarquentDoc& doc, const ledger_inputs& in)
{
    ledger_materials out;
    out.result = check_ledger_inputs(in);
    if (out.result != result_ok)
        return out;

    const ado::ole_date balance = in.balance_day.date_only();
    const ado::ole_date last = in.last_day.date_only();
    const double first = day_of(in.first_day);
    const day_span record{first, day_of(last)};
    const day_span opening{day_of(balance), first - 1};

    jgshipin_ruku_query lot_filter;
    lot_filter.xiangmu = exact(QStringLiteral("xiangmu"), in.xiangmu);
    lot_filter.ruku_riqi = days(QStringLiteral("ruku_riqi"), balance, last);
    jgshipin_chuku_query out_filter;
    out_filter.xiangmu = exact(QStringLiteral("xiangmu"), in.xiangmu);
    out_filter.chuku_riqi = days(QStringLiteral("chuku_riqi"), balance, last);
    if (!in.material.isEmpty()) {
        lot_filter.name = exact(QStringLiteral("name"), in.material);
        out_filter.name = exact(QStringLiteral("name"), in.material);
    }

    shipin_ruku_list lots;
    out.result = doc.load_shipin_ruku(lot_filter, lots);
    if (out.result != result_ok)
        return out;
    shipin_chuku_list issues;
    out.result = doc.load_shipin_chuku(out_filter, issues);
    if (out.result != result_ok)
        return out;
    stock_out_amounts amounts;
    out.result = load_stock_out_amounts(doc, issues, amounts);
    if (out.result != result_ok)
        return out;

    // The list gives copies; the index points into these.
    const auto listed_lots = lots.by_id();
    const std::deque<jgshipin_ruku> lot_records(listed_lots.begin(), listed_lots.end());
    QHash<int, const jgshipin_ruku*> lot_by_id;
    lot_by_id.reserve(lots.size());
    for (const jgshipin_ruku& lot : lot_records)
        lot_by_id.insert(lot.ruku_id, &lot);

    material_index materials;
    if (in.material.isEmpty()) {
        for (const jgshipin_chuku& c : issues.by_id())
            if (record.holds(c.chuku_riqi))
                materials.of(c);
        for (const jgshipin_ruku& lot : lots.by_id())
            if (record.holds(lot.ruku_riqi))
                materials.of(lot);
        for (const jgshipin_ruku& lot : lots.by_id())
            materials.of(lot);
    } else {
        jgshipin_info named;
        named.name = in.material;
        materials.of(named);
    }

    // The lot a stock-out was issued from, when it is a lot of the window of the same material.
    const auto lot_of = [&lot_by_id](const jgshipin_chuku& c) -> const jgshipin_ruku* {
        const jgshipin_ruku* lot = lot_by_id.value(c.ruku_id, nullptr);
        return lot && lot->name == c.name ? lot : nullptr;
    };

    // Opening balance: the lots first, then their stock-outs, as the heading's 规格 is taken
    // from the first of them that has one.
    for (const jgshipin_ruku& lot : lots.by_id()) {
        if (!opening.holds(lot.ruku_riqi))
            continue;
        if (material_acc* m = materials.find(lot.name)) {
            m->opening_num = exact_sum(m->opening_num, lot.num);
            m->opening_fen += amount_fen(lot.num, lot.price);
            take_guige(m->head, lot.guige);
        }
    }
    for (const jgshipin_chuku& c : issues.by_id()) {
        if (!opening.holds(c.chuku_riqi))
            continue;
        const jgshipin_ruku* lot = lot_of(c);
        if (!lot || !opening.holds(lot->ruku_riqi))
            continue;
        if (material_acc* m = materials.find(c.name)) {
            m->opening_num = exact_difference(m->opening_num, c.chuku_num);
            m->opening_fen -= amounts.at_price(c);
            take_guige(m->head, c.guige);
        }
    }

    // Rows: the lots of the record period, then the stock-outs, in the order they are entered.
    for (const jgshipin_ruku& lot : lots.by_id()) {
        if (!record.holds(lot.ruku_riqi))
            continue;
        if (material_acc* m = materials.find(lot.name)) {
            jgtongji_mingxizhang_data row;
            row.riqi = lot.ruku_riqi;
            row.ruku_id = lot.ruku_id;
            row.leixing = 0;
            row.ghs_name = lot.gonghuoshang;
            row.ghs_lianxi = lot.ghs_lianxi;
            row.ru_num = lot.num;
            row.ru_price = lot.price;
            row.guige = lot.guige;
            m->rows.push_back(std::move(row));
        }
    }
    for (const jgshipin_chuku& c : issues.by_id()) {
        if (!record.holds(c.chuku_riqi) || !lot_of(c))
            continue;
        if (material_acc* m = materials.find(c.name)) {
            jgtongji_mingxizhang_data row;
            row.riqi = c.chuku_riqi;
            row.ruku_id = c.ruku_id;
            row.leixing = 1;
            row.chuku_id = c.chuku_id;
            row.ghs_name = c.gonghuoshang;
            row.ghs_lianxi = c.ghs_lianxi;
            row.chu_num = c.chuku_num;
            row.chu_price = c.price;
            row.amount_fen = amounts.at_price(c);
            row.guige = c.guige;
            m->rows.push_back(std::move(row));
        }
    }

    for (material_acc& m : materials.items()) {
        if (m.rows.empty())
            continue;
        m.head.xiangmu = in.xiangmu;
        m.head.qichu_num = m.opening_num;
        m.head.qichu_jine = double(m.opening_fen) / 100.0;
        sort_ledger_rows(m.rows);
        out.materials.push_back({std::move(m.head), std::move(m.rows)});
    }
    return out;
}
