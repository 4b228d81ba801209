// The date filters of the reports and lists: whole calendar days at their edges, and read
// through an index rather than over the whole table. Loads never wait for a change.

#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/query/where_builders.h"
#include "platform/ado/recordset.h"

#include "support/doc_fixture.h"

#include <QRegularExpression>

#include <QStringList>

namespace {

using ado::ole_date;

jgquery_text_item project(const QString& column = QStringLiteral("xiangmu"))
{
    return {column, QStringLiteral("一食堂"), 1, 1};
}

jgquery_date_range_item days(const QString& column, int mode = 8)
{
    // Times on the bounds do not count: the days are whole.
    return {column, ole_date(2024, 1, 1, 15, 0, 0), ole_date(2024, 1, 31, 8, 0, 0), mode, 1};
}

class ReportFilters : public doc_fixture {
protected:
    void add_stock_out(const QString& xiangmu, const ole_date& day)
    {
        conn.execute(QStringLiteral("INSERT INTO shipin_chuku (xiangmu, chuku_riqi) VALUES(?, ?)"),
                     {xiangmu, day});
    }

    // The dates of the stock-outs a filter loads, in date order.
    QStringList loaded(const jgshipin_chuku_query& q)
    {
        shipin_chuku_list list;
        EXPECT_EQ(doc.load_shipin_chuku(q, list), result_ok);
        QStringList out;
        for (const jgshipin_chuku& c : list.by_date())
            out << c.chuku_riqi.iso_text();
        return out;
    }

    QString plan(const QString& select, const sql_where& where)
    {
        if (on_server()) {
            // An empty table is read whole however it is indexed: the plan asked for is the
            // one the server takes when the table is large.
            conn.execute(QStringLiteral("SET enable_seqscan = off"));
            ado::recordset rs = conn.execute(QStringLiteral("EXPLAIN ") + select + where.clause(),
                                             where.params);
            QStringList lines;
            for (; !rs.eof(); rs.move_next())
                lines << rs.collect_at(0).text_payload();
            return lines.join(u'\n');
        }
        ado::recordset rs =
            conn.execute(QStringLiteral("EXPLAIN QUERY PLAN ") + select + where.clause(), where.params);
        QStringList lines;
        for (; !rs.eof(); rs.move_next())
            lines << rs.collect(u"detail").text_payload();
        return lines.join(u'\n');
    }
};
STOREROOM_BOTH_DIALECTS(ReportFilters);

} // namespace

TEST_P(ReportFilters, DaysRunFromTheFirstMidnightToTheLastSecondOfTheLastDay)
{
    for (const ole_date& d : {ole_date(2023, 12, 31, 23, 59, 59), ole_date(2024, 1, 1),
                              ole_date(2024, 1, 31, 23, 59, 59), ole_date(2024, 2, 1)})
        add_stock_out(QStringLiteral("一食堂"), d);
    add_stock_out(QStringLiteral("二食堂"), ole_date(2024, 1, 15, 12, 0, 0));

    jgshipin_chuku_query within;
    within.xiangmu = project();
    within.chuku_riqi = days(QStringLiteral("chuku_riqi"));
    EXPECT_EQ(loaded(within), (QStringList{QStringLiteral("2024-01-01 00:00:00"),
                                           QStringLiteral("2024-01-31 23:59:59")}));

    jgshipin_chuku_query outside = within;
    outside.chuku_riqi = days(QStringLiteral("chuku_riqi"), 9);
    EXPECT_EQ(loaded(outside), (QStringList{QStringLiteral("2023-12-31 23:59:59"),
                                            QStringLiteral("2024-02-01 00:00:00")}));

    jgshipin_chuku_query one_day;
    one_day.chuku_riqi = {QStringLiteral("chuku_riqi"), ole_date(2024, 1, 15, 23, 0, 0),
                          ole_date(2024, 1, 15), 8, 1};
    EXPECT_EQ(loaded(one_day), QStringList{QStringLiteral("2024-01-15 12:00:00")});
}

TEST_P(ReportFilters, ReportsAndListsReadThroughAnIndex)
{
    const int d = dialect();
    jgshipin_chuku_query ledger; // stock-out ledger, stocktaking, daily ledger
    ledger.xiangmu = project();
    ledger.name = {QStringLiteral("name"), QStringLiteral("米"), 7, 1};
    ledger.chuku_riqi = days(QStringLiteral("chuku_riqi"));
    jgshipin_chuku_query every_project;
    every_project.chuku_riqi = days(QStringLiteral("chuku_riqi"));
    jgshipin_ruku_query lots; // stocktaking, ledgers of materials
    lots.xiangmu = project();
    lots.ruku_riqi = days(QStringLiteral("ruku_riqi"));
    jgshipin_ruku_query period_lots; // general ledger
    period_lots.xiangmu = project();
    period_lots.caigou_riqi = days(QStringLiteral("caigou_riqi"));
    jgshipin_ruku_query lot_list;
    lot_list.ruku_riqi = days(QStringLiteral("ruku_riqi"));
    jgshipin_caigou_query purchases; // purchase ledger
    purchases.xiangmu = project();
    purchases.caigou_riqi = days(QStringLiteral("caigou_riqi"));
    jgshipin_caigou_query purchase_list;
    purchase_list.caigou_riqi = days(QStringLiteral("caigou_riqi"));
    jgmeiri_taizhang_query ledger_day;
    ledger_day.riqi = days(QStringLiteral("riqi"));
    ledger_day.xiangmu = project();

    struct row {
        const char* select;
        sql_where where;
        const char* index;
    };
    const row rows[] = {
        {"SELECT * FROM shipin_chuku ", build_where_clause_shipin_chuku(ledger, d),
         "ix_shipin_chuku_xiangmu_chuku_riqi"},
        {"SELECT * FROM shipin_chuku ", build_where_clause_shipin_chuku(every_project, d),
         "ix_shipin_chuku_chuku_riqi"},
        {"SELECT * FROM shipin_ruku ", build_where_clause_shipin_ruku(lots, d),
         "ix_shipin_ruku_xiangmu_ruku_riqi"},
        {"SELECT * FROM shipin_ruku ", build_where_clause_shipin_ruku(period_lots, d),
         "ix_shipin_ruku_xiangmu_caigou_riqi"},
        {"SELECT * FROM shipin_ruku ", build_where_clause_shipin_ruku(lot_list, d),
         "ix_shipin_ruku_ruku_riqi"},
        {"SELECT * FROM shipin_caigou ", build_where_clause_shipin_caigou(purchases, d),
         "ix_shipin_caigou_xiangmu_caigou_riqi"},
        {"SELECT * FROM shipin_caigou ", build_where_clause_shipin_caigou(purchase_list, d),
         "ix_shipin_caigou_caigou_riqi"},
        {"SELECT * FROM meiri_taizhang ", build_where_clause_meiri_taizhang(ledger_day, d),
         "ix_meiri_taizhang_xiangmu_riqi"},
    };
    for (const row& r : rows) {
        const QString p = plan(QString::fromLatin1(r.select), r.where);
        // The index bounds the date as well, not only the project.
        // On the server an empty table's statistics leave the choice between the project's
        // index and the date's to the planner: either bounds the date.
        static const QRegularExpression server_bound(QStringLiteral("Index Cond: [^\\n]*riqi >= "));
        const bool bounded =
            on_server() ? p.contains(server_bound)
                        : p.contains(QStringLiteral("%1 (").arg(QString::fromLatin1(r.index))) &&
                              p.contains(QStringLiteral("riqi>? AND"));
        EXPECT_TRUE(bounded)
            << r.select << r.where.text.toStdString() << "\n" << p.toStdString();
    }
}

TEST_P(ReportFilters, LoadsReadToTheEndWhileAnotherConnectionHoldsTheWriteLock)
{
    add_stock_out(QStringLiteral("一食堂"), ole_date(2024, 1, 15, 12, 0, 0));
    add_stock_out(QStringLiteral("一食堂"), ole_date(2024, 1, 16, 12, 0, 0));
    conn.execute(QStringLiteral("INSERT INTO meiri_taizhang (xiangmu, riqi) VALUES(?, ?)"),
                 {QStringLiteral("一食堂"), ole_date(2024, 1, 15)});

    ado::connection saving;
    open_same_book(saving);
    saving.begin_trans(); // a change's transaction: the write lock, held across the loads
    saving.execute(QStringLiteral("INSERT INTO shipin_chuku (xiangmu, chuku_riqi) VALUES(?, ?)"),
                   {QStringLiteral("一食堂"), ole_date(2024, 1, 17)});

    jgshipin_chuku_query q;
    q.chuku_riqi = days(QStringLiteral("chuku_riqi"));
    // What was committed before, not the change under way.
    EXPECT_EQ(loaded(q), (QStringList{QStringLiteral("2024-01-15 12:00:00"),
                                      QStringLiteral("2024-01-16 12:00:00")}));
    jgmeiri_taizhang_query ledger_days;
    ledger_days.riqi = days(QStringLiteral("riqi"));
    std::vector<jgmeiri_taizhang> ledger;
    EXPECT_EQ(doc.load_meiri_taizhang(ledger_days, ledger), result_ok);
    EXPECT_EQ(ledger.size(), 1u);

    saving.commit_trans();
    EXPECT_EQ(loaded(q).size(), 3);
}
