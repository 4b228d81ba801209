#pragma once

#include <QString>

class ClarquentDoc;

// What still names a supplier or a material, or goes with a lot or a purchase when it is
// deleted: the delete questions of the list screens tell it before the user confirms.
struct reference_uses {
    int materials = 0;
    int purchases = 0;
    int lots = 0;
    int stock_outs = 0;

    bool any() const { return materials + purchases + lots + stock_outs > 0; }
};

// Counts by the id the rows carry (ghs_id, shipin_id, ruku_id, caigou_id). The data layer's
// result text; `out` is meaningful on result_ok.
QString count_supplier_uses(ClarquentDoc& doc, std::int64_t ghs_id, reference_uses& out);
QString count_material_uses(ClarquentDoc& doc, std::int64_t shipin_id, reference_uses& out);
QString count_lot_dependents(ClarquentDoc& doc, std::int64_t ruku_id, reference_uses& out);
QString count_purchase_dependents(ClarquentDoc& doc, std::int64_t caigou_id, reference_uses& out);

// One line of a delete question; empty when nothing depends on the row. A supplier or material
// stays named in the rows that copy it; a lot's stock-outs and a purchase's lots and stock-outs
// go with it.
QString supplier_use_line(const QString& name, const reference_uses& uses);
QString material_use_line(const QString& name, const reference_uses& uses);
QString lot_use_line(const QString& name, const reference_uses& uses);
QString purchase_use_line(const QString& name, const reference_uses& uses);
