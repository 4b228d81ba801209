// A list filtered by a date range reads about the rows of the range, wherever it lies in the
// book and however its keys run: a month in the middle of ten years, and a day into which a row
// added years later was back-dated. The engine's work is counted: on the server the table's rows
// it touched (its statistics), on the file the steps of its engine.
// A walk of the key from its ends passed half the book before reaching the month, and the
// back-dated row stretched the keys between the day's least and greatest over the whole table.

#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgcaozuo_jilu.h"

#include "platform/ado/recordset.h"

#include "support/doc_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using ado::ole_date;

// Ten years of rows, six a day, their keys rising with their dates: enough in a month that the
// server would rather find the month's least and greatest key by walking the key's index.
constexpr int dated_rows = 21900;
// The moment of a row entered years later with the day it happened: the newest key on an old day.
const ole_date back_dated(2019, 7, 15, 9, 30, 0);

class ListDateRange : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped())
            return;
        fill(QStringLiteral("shipin_chuku"), QStringLiteral("name,chuku_riqi"), QStringLiteral("'大米'"));
        fill(QStringLiteral("caozuo_jilu"), QStringLiteral("neirong,riqi"), QStringLiteral("'修改物资'"));
        conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, chuku_riqi) VALUES ('补录', ?)"), {back_dated});
        conn.execute(QStringLiteral("INSERT INTO caozuo_jilu (neirong, riqi) VALUES ('补录', ?)"), {back_dated});
        if (on_server())
            conn.execute(QStringLiteral("ANALYZE")); // as the server's own upkeep leaves a book
    }

    void fill(const QString& table, const QString& columns, const QString& text)
    {
        if (on_server())
            conn.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3, timestamp '2015-01-01 08:00:00' + "
                                        "(i * 3650 / %4) * interval '1 day' FROM generate_series(1, %4) AS i")
                             .arg(table, columns, text)
                             .arg(dated_rows));
        else
            conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %4) "
                                        "INSERT INTO %1 (%2) SELECT %3, date('2015-01-01', '+' || (i * 3650 / %4) "
                                        "|| ' days') || ' 08:00:00' FROM n")
                             .arg(table, columns, text)
                             .arg(dated_rows));
    }

    // The engine's work for `run`: on the server the rows of `table` it touched, from the
    // table's statistics (sent at the end of a statement when asked for); on the file its steps,
    // in hundreds.
    std::int64_t work(const QString& table, const std::function<void()>& run)
    {
        if (!on_server()) {
            std::int64_t ticks = 0;
            conn.set_work_tick(
                [&] {
                    ++ticks;
                    return true;
                },
                100);
            run();
            conn.set_work_tick({});
            return ticks;
        }
        const auto touched = [&] {
            conn.execute(QStringLiteral("SELECT pg_stat_force_next_flush() AS x"));
            const ado::recordset rs = conn.execute(
                QStringLiteral("SELECT coalesce(seq_tup_read, 0) + coalesce(idx_tup_fetch, 0) AS n "
                               "FROM pg_stat_user_tables WHERE relname = ?"),
                {table});
            return rs.collect(u"n").int_payload();
        };
        const std::int64_t before = touched();
        run();
        return touched() - before;
    }

    // The keys of a table's rows on the days from .. to, in key order, as a plain ORDER BY
    // gives them.
    std::vector<std::int64_t> keys_on(const QString& table, const QString& key, const QString& column,
                                      const ole_date& from, const ole_date& to, bool newest_first)
    {
        std::vector<std::int64_t> keys;
        for (ado::recordset rs = conn.execute(QStringLiteral("SELECT %1 AS k FROM %2 WHERE %3 >= ? AND %3 < ? "
                                                             "ORDER BY %1%4")
                                                  .arg(key, table, column,
                                                       newest_first ? QStringLiteral(" DESC") : QString()),
                                              {from, ole_date(to.date_only().day_number() + 1)});
             !rs.eof(); rs.move_next())
            keys.push_back(rs.collect(u"k").int_payload());
        return keys;
    }
};
STOREROOM_BOTH_DIALECTS(ListDateRange);

} // namespace

TEST_P(ListDateRange, ReadsTheRangesRowsNotTheBooks)
{
    struct range {
        const char* what;
        ole_date from, to;
    };
    const range ranges[] = {
        {"a month in the middle", ole_date(2020, 3, 1), ole_date(2020, 3, 31)},
        {"a day with a row back-dated into it", back_dated.date_only(), back_dated.date_only()},
    };
    // A walk of every row, for scale: a range of a hundredth of the book, its rows read whole,
    // costs a small share of it; a walk of half the book by key, half of it.
    const std::int64_t whole = work(QStringLiteral("shipin_chuku"), [&] {
        EXPECT_EQ(conn.execute(QStringLiteral("SELECT COUNT(*) AS n FROM shipin_chuku WHERE chuku_id + 0 > 0 "
                                              "AND chuku_riqi IS NOT NULL"))
                      .collect(u"n")
                      .int_payload(),
                  dated_rows + 1);
    });
    ASSERT_GE(whole, 100) << "the engine's work is counted";
    for (const range& r : ranges) {
        SCOPED_TRACE(r.what);
        {
            SCOPED_TRACE("出库 by 出库日期, newest first");
            const std::vector<std::int64_t> expected =
                keys_on(QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), QStringLiteral("chuku_riqi"),
                        r.from, r.to, true);
            ASSERT_GE(expected.size(), 3u);
            jgshipin_chuku_query q;
            q.chuku_riqi = conditions::days(QStringLiteral("chuku_riqi"), r.from, r.to);
            q.order = list_order::newest_first;
            shipin_chuku_list list;
            const std::int64_t touched = work(QStringLiteral("shipin_chuku"), [&] {
                EXPECT_EQ(doc.load_shipin_chuku(q, list), result_ok);
            });
            std::vector<std::int64_t> loaded;
            for (int i = 0; i < list.size(); ++i)
                loaded.push_back(list.get_at(i).chuku_id);
            std::sort(loaded.rbegin(), loaded.rend());
            EXPECT_EQ(loaded, expected);
            EXPECT_LE(touched * 5, whole) << touched << " against " << whole << " for every row";
        }
        {
            SCOPED_TRACE("操作记录 by 日期, in key order");
            const std::vector<std::int64_t> expected = keys_on(
                QStringLiteral("caozuo_jilu"), QStringLiteral("id"), QStringLiteral("riqi"), r.from, r.to, false);
            jgcaozuo_jilu_query q;
            q.riqi = conditions::days(QStringLiteral("riqi"), r.from, r.to);
            std::vector<jgcaozuo_jilu> rows;
            const std::int64_t touched = work(QStringLiteral("caozuo_jilu"), [&] {
                EXPECT_EQ(doc.load_caozuo_jilu(q, rows), result_ok);
            });
            std::vector<std::int64_t> loaded;
            for (const jgcaozuo_jilu& row : rows)
                loaded.push_back(row.id);
            EXPECT_EQ(loaded, expected) << "the rows in the order read";
            EXPECT_LE(touched * 5, whole) << touched << " against " << whole << " for every row";
        }
    }
}
