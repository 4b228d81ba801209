/*
 * Checks, under each SQL dialect the fixture runs, that report parameters start with day zero as
 * the lower date, a valid upper date and empty project and type filters. It also checks that a
 * stock-in query with no filter enabled builds an empty WHERE clause, and that turning the project
 * filter on narrows the loaded lots.
 */
#include "data/lists/shipin_ruku_list.h"
#include "data/query/where_builders.h"
#include "data/records/jgreport_params.h"

#include "ledger_fixture.h"

using ado::ole_date;

class ReportRecords : public ledger_fixture {};
STOREROOM_BOTH_DIALECTS(ReportRecords);

TEST_P(ReportRecords, StockInFilterAndReportParameters)
{
    const jgreport_params p;
    EXPECT_TRUE(p.date_from == ole_date(0.0));
    EXPECT_TRUE(p.date_to.is_valid());
    EXPECT_TRUE(p.xiangmu.isEmpty() && p.type.isEmpty());

    // Each project gets one purchase stocked in on the same day, giving three lots. Only two of
    // the project names contain 食堂.
    for (const QString& project :
         {QStringLiteral("一食堂"), QStringLiteral("食堂二部"), QStringLiteral("教工餐厅")}) {
        const jgshipin_caigou bought_one =
            bought(purchase(QStringLiteral("大米"), 1, 1, ole_date(2024, 3, 1), project));
        stocked(bought_one, ole_date(2024, 3, 1), 1);
    }
    jgshipin_ruku_query q;
    EXPECT_TRUE(build_where_clause_shipin_ruku(q, dialect()).empty());
    shipin_ruku_list all;
    ASSERT_EQ(doc.load_shipin_ruku(q, all), result_ok);
    EXPECT_EQ(all.size(), 3);

    q.xiangmu.column = QStringLiteral("xiangmu");
    q.xiangmu.value = QStringLiteral("食堂");
    q.xiangmu.op = 7;
    q.xiangmu.enabled = 1;
    // The copy must build the same WHERE text and load the same two rows as the query it was
    // copied from.
    const jgshipin_ruku_query copy = q;
    EXPECT_EQ(build_where_clause_shipin_ruku(copy, dialect()).text,
              build_where_clause_shipin_ruku(q, dialect()).text);
    shipin_ruku_list some;
    ASSERT_EQ(doc.load_shipin_ruku(copy, some), result_ok);
    EXPECT_EQ(some.size(), 2);
}
