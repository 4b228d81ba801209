/*
 * Counts the rows that carry a given supplier, material, lot or purchase id and turns the counts
 * into one line of a delete question. count_rows runs one COUNT(*) per table inside a single
 * doc.run_load, storing each count in the reference_uses field its table is paired with. Each
 * public counter picks only the id column and the tables that copy it. The line builders join the
 * counts that are not 0. A supplier or material is phrased as still named by those rows, while a
 * lot or purchase is phrased as taking them with it.
 */
#include "data/reference_uses.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/doc/operation.h"
#include "data/doc/result_text.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace {

// Pairs a table with the reference_uses member its count goes to, so one loop can fill any subset
// of the four fields.
struct counted {
    const char16_t* table;
    int reference_uses::*field;
};

QString count_rows(ClarquentDoc& doc, const char16_t* column, std::int64_t id,
                   std::initializer_list<counted> tables, reference_uses& out)
{
    // Reset first, so the fields of tables not in the list stay 0.
    out = {};
    return doc.run_load([&](operation& op) {
        for (const counted& t : tables) {
            // Only the id is bound as a parameter. Table and column come from the callers' fixed
            // literals.
            ado::recordset rs = op.execute(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2=?")
                                               .arg(QString::fromUtf16(t.table),
                                                    QString::fromUtf16(column)),
                                           {ado::variant(id)});
            // No row back counts as 0.
            out.*t.field = rs.eof() ? 0 : variant_to_int(rs.collect_ref(u"n"));
        }
        return result_ok;
    });
}

// "31种物资、48条采购记录和2条出库记录": the counts that are not 0, the last joined by 和.
QString listed(const reference_uses& u, bool with_materials)
{
    QStringList parts;
    // going_with passes false, so a materials count is never listed there.
    if (with_materials && u.materials > 0)
        parts << QStringLiteral("%1种物资").arg(u.materials);
    for (const auto& [n, what] : {std::pair{u.purchases, u"条采购记录"}, std::pair{u.lots, u"条入库记录"},
                                  std::pair{u.stock_outs, u"条出库记录"}}) {
        if (n > 0)
            parts << QString::number(n) + QString::fromUtf16(what);
    }
    // No parts give an empty text, and one part gives that part alone, e.g. "2条出库记录".
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    // For three parts: "31种物资、48条采购记录" + "和" + "2条出库记录".
    return parts.join(QStringLiteral("、")) + QStringLiteral("和") + last;
}

QString still_named(const QString& what, const QString& name, const reference_uses& uses)
{
    // An empty line tells the caller there is nothing to warn of.
    if (!uses.any())
        return {};
    return what + QStringLiteral("“") + name + QStringLiteral("”仍被") + listed(uses, true) +
           QStringLiteral("使用,删除后它们仍保留这个名称.");
}

QString going_with(const QString& what, const QString& name, const reference_uses& uses)
{
    if (!uses.any())
        return {};
    return QStringLiteral("“") + name + QStringLiteral("”的这条") + what + QStringLiteral("有") +
           listed(uses, false) + QStringLiteral(",将随它一起删除.");
}

} // namespace

// Every one of the four tables carries ghs_id, so all four fields can be filled.
QString count_supplier_uses(ClarquentDoc& doc, std::int64_t ghs_id, reference_uses& out)
{
    return count_rows(doc, u"ghs_id", ghs_id,
                      {{u"shipin_info", &reference_uses::materials},
                       {u"shipin_caigou", &reference_uses::purchases},
                       {u"shipin_ruku", &reference_uses::lots},
                       {u"shipin_chuku", &reference_uses::stock_outs}},
                      out);
}

// shipin_info is not counted, so materials stays 0.
QString count_material_uses(ClarquentDoc& doc, std::int64_t shipin_id, reference_uses& out)
{
    return count_rows(doc, u"shipin_id", shipin_id,
                      {{u"shipin_caigou", &reference_uses::purchases},
                       {u"shipin_ruku", &reference_uses::lots},
                       {u"shipin_chuku", &reference_uses::stock_outs}},
                      out);
}

// Only stock-outs carry a ruku_id.
QString count_lot_dependents(ClarquentDoc& doc, std::int64_t ruku_id, reference_uses& out)
{
    return count_rows(doc, u"ruku_id", ruku_id, {{u"shipin_chuku", &reference_uses::stock_outs}},
                      out);
}

QString count_purchase_dependents(ClarquentDoc& doc, std::int64_t caigou_id, reference_uses& out)
{
    return count_rows(doc, u"caigou_id", caigou_id,
                      {{u"shipin_ruku", &reference_uses::lots},
                       {u"shipin_chuku", &reference_uses::stock_outs}},
                      out);
}

QString supplier_use_line(const QString& name, const reference_uses& uses)
{
    return still_named(QStringLiteral("供货商"), name, uses);
}

QString material_use_line(const QString& name, const reference_uses& uses)
{
    return still_named(QStringLiteral("物资"), name, uses);
}

QString lot_use_line(const QString& name, const reference_uses& uses)
{
    return going_with(QStringLiteral("入库记录"), name, uses);
}

QString purchase_use_line(const QString& name, const reference_uses& uses)
{
    return going_with(QStringLiteral("采购记录"), name, uses);
}
