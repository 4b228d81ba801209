/*
 * Reloads one stored record by its key column: a SELECT of the whole row from the record's table
 * fills the record through its reader. A missing row gives text_modify_gone, and a stock-out also
 * needs its lot row in shipin_ruku.
 */
#include "data/clarquent_doc.h"

#include "data/doc/record_rows.h"
#include "data/records/record_tables.h"

namespace {

// One row of R's table by its key, through the reader its load uses.
template <class R>
QString load_by_key(ClarquentDoc& doc, const QString& key, std::int64_t id, R& record)
{
    // The lambda's string is the result; `record` is overwritten only when a row is found.
    return doc.run_load([&](operation& op) {
        ado::recordset row = op.execute(QStringLiteral("SELECT * FROM ") +
                                            QString::fromUtf16(record_table<R>::table) +
                                            QStringLiteral(" WHERE ") + key + QStringLiteral("=?"),
                                        {key_value(id)});
        // No row: the record was deleted since it was listed, and `record` keeps the caller's
        // values.
        if (row.eof())
            return text_modify_gone;
        record = record_reader<R>(row).read(row);
        return result_ok;
    });
}

} // namespace

QString ClarquentDoc::load_stored(jgshipin_info& record)
{
    return load_by_key(*this, QStringLiteral("shipin_id"), record.shipin_id, record);
}

QString ClarquentDoc::load_stored(jgshipin_caigou& record)
{
    return load_by_key(*this, QStringLiteral("caigou_id"), record.caigou_id, record);
}

QString ClarquentDoc::load_stored(jgshipin_ruku& record)
{
    return load_by_key(*this, QStringLiteral("ruku_id"), record.ruku_id, record);
}

QString ClarquentDoc::load_stored(jgshipin_chuku& record)
{
    const QString found = load_by_key(*this, QStringLiteral("chuku_id"), record.chuku_id, record);
    if (found != result_ok)
        return found;
    // A stock-out whose lot is gone is told at 修改, not after the dialog.
    return run_load([&](operation& op) {
        // This runs after the first load, so it checks the stored ruku_id, not the one the caller
        // held.
        const ado::recordset lot = op.execute(
            QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE ruku_id=?"), {key_value(record.ruku_id)});
        return lot.eof() ? text_stock_out_lot_gone : result_ok;
    });
}
