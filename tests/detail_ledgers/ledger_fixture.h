/*
 * Writes the two tables the ledgers read into the database of doc_fixture. lot inserts a stock-in
 * under a chosen id, day, quantity and price, and issue inserts a stock-out copied from an
 * existing lot. Because issue selects from shipin_ruku, its lot must be written first; with no
 * matching ruku_id it inserts no row. inputs builds the matching query for project 一食堂, which is
 * also lot's default project.
 */
#pragma once

// A project's stock-in lots and stock-outs written straight into a fresh database, with the ids
// and times a case needs.

#include "reports/accounts/detail_ledgers/ledger_inputs.h"

#include "support/doc_fixture.h"

#include "platform/ado/recordset.h"

class ledger_fixture : public doc_fixture {
protected:
    // Every lot gets the same unit, type 粮油, storage and supplier, and a kucun_num equal to num
    // whatever is issued later.
    void lot(int id, const QString& name, ado::ole_date day, double num, double price,
             const QString& project = QStringLiteral("一食堂"),
             const QString& guige = QStringLiteral("袋装"))
    {
        conn.execute(
            QStringLiteral("INSERT INTO shipin_ruku (ruku_id, name, danwei, guige, type, cunfangdi, "
                           "gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, kucun_num) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {std::int32_t(id), name, QStringLiteral("公斤"), guige, QStringLiteral("粮油"),
             QStringLiteral("一号库"), QStringLiteral("东城供货"), QStringLiteral("李四 123"), num,
             price, project, day, num});
    }

    // A stock-out of lot ruku_id, carrying the lot's fields as the stock-out screen copies them.
    void issue(int id, int ruku_id, ado::ole_date day, double num)
    {
        conn.execute(
            QStringLiteral("INSERT INTO shipin_chuku (chuku_id, ruku_id, name, danwei, guige, type, "
                           "cunfangdi, gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, "
                           "chuku_riqi, chuku_num) SELECT ?, ruku_id, name, danwei, guige, type, "
                           "cunfangdi, gonghuoshang, ghs_lianxi, num, price, xiangmu, ruku_riqi, ?, ? "
                           "FROM shipin_ruku WHERE ruku_id=?"),
            {std::int32_t(id), day, num, std::int32_t(ruku_id)});
    }

    // An empty material leaves the choice of materials open, which the tests rely on for the whole
    // book.
    static ledger_inputs inputs(ado::ole_date first, ado::ole_date last, ado::ole_date balance,
                                const QString& material = {})
    {
        ledger_inputs in;
        in.xiangmu = QStringLiteral("一食堂");
        in.first_day = first;
        in.last_day = last;
        in.balance_day = balance;
        in.material = material;
        return in;
    }
};
