/*
 * Builds one printed movement line from a purchase, stock-in or stock-out record. take_material
 * copies the shared material fields, each line_of sets the record's own id and dates, and
 * take_amount stores the quantity, the unit price and the fen amount rounded once from them.
 */
#include "reports/movement_ledgers/movement_line.h"

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "reports/movement_ledgers/ledger_money.h"

namespace {

void take_material(movement_line& l, const jgshipin_info& m)
{
    l.name = m.name;
    l.danwei = m.danwei;
    l.guige = m.guige;
    l.type = m.type;
    l.gonghuoshang = m.gonghuoshang;
}

void take_amount(movement_line& l, double quantity, double price)
{
    l.quantity = quantity;
    l.unit_price = price;
    l.amount_fen = amount_fen(quantity, price);
}

} // namespace

movement_line line_of(const jgshipin_caigou& p)
{
    movement_line l;
    take_material(l, p);
    l.id = p.caigou_id;
    l.date = p.caigou_riqi;
    l.baozhi_riqi = p.baozhi_riqi;
    take_amount(l, p.num, p.price);
    return l;
}

movement_line line_of(const jgshipin_ruku& r)
{
    movement_line l;
    take_material(l, r);
    l.id = r.ruku_id;
    l.date = r.ruku_riqi;
    l.baozhi_riqi = r.baozhi_riqi;
    take_amount(l, r.num, r.price);
    return l;
}

movement_line line_of(const jgshipin_chuku& c, chuku_pricing pricing)
{
    movement_line l;
    take_material(l, c);
    l.id = c.chuku_id;
    l.date = c.chuku_riqi;
    l.baozhi_riqi = c.baozhi_riqi;
    l.note = c.ck_xiangmu;
    // A stock-out is priced at its lot's purchase price (price) or its own stock-out price
    // (chuku_price), and its note column carries ck_xiangmu.
    take_amount(l, c.chuku_num, pricing == chuku_pricing::purchase_price ? c.price : c.chuku_price);
    return l;
}
