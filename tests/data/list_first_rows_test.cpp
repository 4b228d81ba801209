// Every list shows its first rows before it reads the rest, whatever its filter: the engine's
// work is counted by its work tick (asked every so many of its steps), and the rows a list holds
// are looked at between its batches. A list read through the index of a date range sorted every
// row of the range by key before the first came, so its first rows came with the last tick.

#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgxiangmu_info.h"

#include "support/doc_fixture.h"

#include <functional>

namespace {

using ado::ole_date;

constexpr int rows_a_table = 30000;
// The log holds more rows than any other table, as a book's does: enough that the engine's own
// work outweighs the ask the connection makes before each of the load's two statements.
constexpr int log_rows = 4 * rows_a_table;

// Ten years of rows under rising keys, the dates rising with them; a day's times are not in key
// order (a changed clock or a copied row leaves them so). A lot is taken 10 days after its
// purchase, and issued 10 days later.
QString dated(int days_later, int rows = rows_a_table)
{
    // Each row's date is (i * 3650) / rows days after 2015-01-01, plus days_later, so with 30000
    // rows about eight share a day. Its time is i * 7919 seconds folded into a day: i = 9 and i =
    // 11 both fall on day 1 (32850 / 30000 and 40150 / 30000), at 19:47:51 and 00:11:49, so the
    // later key has the earlier time. The time part is appended after both arg calls, so none of
    // its text is read as a marker.
    return QStringLiteral("date('2015-01-01', '+' || ((i * 3650) / %1 + %2) || ' days') || ' ' || ")
               .arg(rows)
               .arg(days_later) +
           QStringLiteral("printf('%02d:%02d:%02d', (i * 7919) / 3600 % 24, (i * 7919) / 60 % 60, "
                          "(i * 7919) % 60)");
}

// Builds one INSERT that counts i from 1 to rows in a recursive query and evaluates values once
// per i. The first arg fills %1 with the count, then the three-string arg fills %2 to %4 in order.
QString rows_of(const QString& table, const QString& columns, const QString& values, int rows = rows_a_table)
{
    // The values may refer to i, since the inserted rows are selected from n.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO %2(%3) SELECT %4 FROM n")
        .arg(rows)
        .arg(table, columns, values);
}

// The purchase columns every movement table has, then the table's own.
const QString purchase_columns = QStringLiteral("name,type,qiye_name,gonghuoshang,xiangmu,caigou_riqi,baozhi_riqi,num,price");
// Gives fifty names ('大米0' to '大米49', by i % 50), one producer and supplier, a purchase date, a
// shelf date a year later, and fixed num and price.
QString purchase_values()
{
    return QStringLiteral("'大米' || (i % 50), '粮油', '北方粮油', '百货公司', '一食堂', ") + dated(0) +
           QStringLiteral(", ") + dated(365) + QStringLiteral(", 10, 3");
}

// Ends of the ranges the filters ask for: all ten years, or the older half alone.
const ole_date first_day(2015, 1, 1), last_day(2024, 12, 31), older_half_ends(2019, 12, 31);

// What one counted load saw: every tick, and the state of its list each time the load's check or
// the final report looked.
struct work_count {
    // Ticks seen during the whole load, both statements included.
    int ticks = 0;
    // Stays -1 until a report first finds rows held, then keeps the tick count of that moment.
    int ticks_at_first_rows = -1;
    // Overwritten by every report, so the report after the load leaves the final count.
    int rows = 0;
    // The key of the list's first row at the first report that held rows, never updated later.
    std::int64_t first_key = 0;
};

class ListFirstRows : public doc_fixture {
protected:
    // Every table gets its rows under rising keys; the three movement tables share the purchase
    // columns, so a filter on caigou_riqi means the same days in each.
    void SetUp() override
    {
        doc_fixture::SetUp();
        // 30000 purchases dated over the ten years.
        conn.execute(rows_of(QStringLiteral("shipin_caigou"), purchase_columns, purchase_values()));
        // Stock-in adds an entry ten days after purchase and a stock of i % 7, so one row in seven
        // has none left.
        conn.execute(rows_of(QStringLiteral("shipin_ruku"), purchase_columns + QStringLiteral(",ruku_riqi,kucun_num"),
                             purchase_values() + QStringLiteral(", ") + dated(10) + QStringLiteral(", i % 7")));
        // Stock-out adds the issue date twenty days after purchase and a reason of '领用' on every
        // row.
        conn.execute(rows_of(QStringLiteral("shipin_chuku"),
                             purchase_columns + QStringLiteral(",ruku_riqi,kucun_num,chuku_riqi,chuku_yuanyin,ck_xiangmu,chuku_num"),
                             purchase_values() + QStringLiteral(", ") + dated(10) + QStringLiteral(", i % 7, ") +
                                 dated(20) + QStringLiteral(", '领用', '早餐', 1")));
        // The log spreads 120000 rows over the same ten years, about 33 a day, and every entry
        // contains '物资'.
        conn.execute(rows_of(QStringLiteral("caozuo_jilu"), QStringLiteral("neirong,fangshi,caozuo_user,riqi"),
                             QStringLiteral("'修改物资:第' || i || '种', '修改', '张三', ") + dated(0, log_rows),
                             log_rows));
        // ghs_id alternates 2, 1, 2, ... from i = 1, so the odd keys, 15000 rows, belong to
        // supplier 2.
        conn.execute(rows_of(QStringLiteral("shipin_info"), QStringLiteral("name,qiye_name,gonghuoshang,ghs_id"),
                             QStringLiteral("'大米' || i, '北方粮油', '百货公司', i % 2 + 1")));
        // The four name tables get '食堂1' onward, so a name filter on '食堂' matches each of their
        // rows.
        for (const char* names : {"xiangmu_info", "gonghuoshang_info", "chuku_xiangmu", "shipin_type"})
            conn.execute(rows_of(QLatin1String(names), QStringLiteral("name"), QStringLiteral("'食堂' || i")));
    }

    // Runs load (which fills a list whose size rows_held tells) counting the engine's work.
    work_count counted(const std::function<QString(std::function<void(int, std::int64_t)>)>& load)
    {
        // A fresh count per load, since the hooks below write into it by reference.
        work_count w;
        // Each tick adds one; the callback answers true on every call.
        conn.set_work_tick([&] {
            ++w.ticks;
            return true;
        });
        // The load receives seen and calls it with the rows held and the first row's key.
        const QString result = load([&](int held, std::int64_t first_key) {
            // Only the first report with rows fixes the tick count and key; later reports change
            // just the row count.
            if (held > 0 && w.ticks_at_first_rows < 0) {
                w.ticks_at_first_rows = w.ticks;
                w.first_key = first_key;
            }
            w.rows = held;
        });
        // Both hooks are cleared before returning: they capture this count and the caller's list
        // by reference, which no longer exist once this returns.
        conn.set_work_tick({});
        doc.set_load_check({});
        // A failed load fails the case here, though its counts are still returned and compared.
        EXPECT_EQ(result, result_ok);
        return w;
    }

    // A movement load, newest first as the screens read, watched between its batches.
    template <class List, class Query, class Load>
    work_count movement(Query q, Load load)
    {
        // Forces newest first on this copy of the query, so the expected first key is the highest
        // one.
        q.order = list_order::newest_first;
        return counted([&](auto seen) {
            List list;
            // Between batches, reports how many rows the list holds and the key of its row 0.
            doc.set_load_check([&] {
                seen(list.size(), list.size() ? key_of(list.get_at(0)) : 0);
                return true;
            });
            // Calls the document's load through the member pointer handed in by the case.
            const QString result = (doc.*load)(q, list);
            // A last report after the load, so the complete count is seen even if no check ran
            // after the final batch.
            seen(list.size(), list.size() ? key_of(list.get_at(0)) : 0);
            return result;
        });
    }

    // A list of records in a vector, in the order of its keys.
    template <class Record, class Query, class Load>
    work_count listed(const Query& q, Load load, std::int64_t Record::*key)
    {
        // The same as movement, for loads that fill a vector; the key is read through the record's
        // member pointer.
        return counted([&](auto seen) {
            std::vector<Record> rows;
            doc.set_load_check([&] {
                seen(int(rows.size()), rows.empty() ? 0 : rows.front().*key);
                return true;
            });
            const QString result = (doc.*load)(q, rows);
            seen(int(rows.size()), rows.empty() ? 0 : rows.front().*key);
            return result;
        });
    }

    // These overloads let movement find each movement record's own key.
    static std::int64_t key_of(const jgshipin_caigou& r) { return r.caigou_id; }
    static std::int64_t key_of(const jgshipin_ruku& r) { return r.ruku_id; }
    static std::int64_t key_of(const jgshipin_chuku& r) { return r.chuku_id; }

    // The rows a statement counts, and its first key.
    std::pair<int, std::int64_t> expected(const QString& table, const QString& key, const QString& where,
                                          bool newest_first)
    {
        // One statement gives both the row count and the first key: MAX when the list runs newest
        // first, MIN in key order.
        ado::recordset rs = conn.execute(QStringLiteral("SELECT COUNT(*) AS n, %1(%2) AS k FROM %3 WHERE %4")
                                             .arg(newest_first ? QStringLiteral("MAX") : QStringLiteral("MIN"),
                                                  key, table, where));
        return {int(rs.collect(u"n").int_payload()), rs.collect(u"k").int_payload()};
    }
};
STOREROOM_FILE_DIALECTS(ListFirstRows);

// Every range starts on first_day, the earliest date any generated row has, so only its end
// varies.
jgquery_date_range_item range(const QString& column, const ole_date& to)
{
    return conditions::days(column, first_day, to);
}

jgquery_text_item contains(const QString& column, const QString& text)
{
    return conditions::contains(column, text);
}

// The filter of a case on the table's rows, as the test's own SQL, for the rows expected.
QString days_sql(const QString& column, const ole_date& to)
{
    // Compares only the date part as text: a row at '2019-12-31 02:11:59' gives '2019-12-31',
    // which is <= '2019-12-31' and kept. No lower bound is needed, since nothing is dated before
    // first_day.
    return QStringLiteral("substr(%1, 1, 10) <= '%2'").arg(column, to.iso_text().left(10));
}

} // namespace

// Each case states its expected rows in its own SQL, so the list's count and first key are checked
// against the table as well as the ticks.
TEST_P(ListFirstRows, EveryListAndFilterShowsItsFirstRowsBeforeReadingTheRest)
{
    struct one_case {
        QString what;
        QString table, key, where; // the rows expected
        bool newest_first;
        std::function<work_count()> run;
    };
    // Each case's run copies its query into the lambda, so the queries built in the loops below
    // outlive their scope.
    std::vector<one_case> cases;
    // Each movement screen with each of its filters: no filter, each date over ten years and
    // over the older half (its keys far from the newest), a text, a text with a date.
    const QString every = QStringLiteral("1=1");
    for (const ole_date& to : {last_day, older_half_ends}) {
        // Labels each case with its span, since both spans run the same filters.
        const QString span = to == last_day ? QStringLiteral(" (ten years)") : QStringLiteral(" (older half)");
        for (const QString& date : {QStringLiteral("caigou_riqi")}) {
            jgshipin_caigou_query q;
            q.caigou_riqi = range(date, to);
            cases.push_back({QStringLiteral("物资采购 ") + date + span, QStringLiteral("shipin_caigou"),
                             QStringLiteral("caigou_id"), days_sql(date, to), true, [this, q] {
                                 return movement<shipin_caigou_list>(q, &ClarquentDoc::load_shipin_caigou);
                             }});
        }
        for (const QString& date : {QStringLiteral("caigou_riqi"), QStringLiteral("ruku_riqi")}) {
            jgshipin_ruku_query q;
            (date == QLatin1String("ruku_riqi") ? q.ruku_riqi : q.caigou_riqi) = range(date, to);
            cases.push_back({QStringLiteral("入库 ") + date + span, QStringLiteral("shipin_ruku"),
                             QStringLiteral("ruku_id"), days_sql(date, to), true, [this, q] {
                                 return movement<shipin_ruku_list>(q, &ClarquentDoc::load_shipin_ruku);
                             }});
        }
        // Stock-out has three dates, each shifted ten days from the one before it, so the older
        // half holds slightly fewer rows by the later dates.
        for (const QString& date :
             {QStringLiteral("caigou_riqi"), QStringLiteral("ruku_riqi"), QStringLiteral("chuku_riqi")}) {
            jgshipin_chuku_query q;
            (date == QLatin1String("chuku_riqi") ? q.chuku_riqi : date == QLatin1String("ruku_riqi") ? q.ruku_riqi : q.caigou_riqi) =
                range(date, to);
            cases.push_back({QStringLiteral("出库 ") + date + span, QStringLiteral("shipin_chuku"),
                             QStringLiteral("chuku_id"), days_sql(date, to), true, [this, q] {
                                 return movement<shipin_chuku_list>(q, &ClarquentDoc::load_shipin_chuku);
                             }});
        }
        jgcaozuo_jilu_query log;
        log.riqi = range(QStringLiteral("riqi"), to);
        // The log is read in key order, so its first key is the lowest.
        cases.push_back({QStringLiteral("操作记录 riqi") + span, QStringLiteral("caozuo_jilu"), QStringLiteral("id"),
                         days_sql(QStringLiteral("riqi"), to), false, [this, log] {
                             return listed<jgcaozuo_jilu>(log, &ClarquentDoc::load_caozuo_jilu, &jgcaozuo_jilu::id);
                         }});
    }
    {
        jgshipin_caigou_query q;
        cases.push_back({QStringLiteral("物资采购 no filter"), QStringLiteral("shipin_caigou"),
                         QStringLiteral("caigou_id"), every, true,
                         [this, q] { return movement<shipin_caigou_list>(q, &ClarquentDoc::load_shipin_caigou); }});
        jgshipin_ruku_query lots;
        // '米1' matches the names with i % 50 equal to 1 or 10 to 19, 11 of the 50. With kucun_num
        // > 0 that gives about 30000 * 11/50 * 6/7, close to 5660 rows.
        lots.name = contains(QStringLiteral("name"), QStringLiteral("米1"));
        lots.kucun_num = conditions::number(QStringLiteral("kucun_num"), 0, 2);
        cases.push_back({QStringLiteral("入库 name and stock"), QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"),
                         QStringLiteral("name LIKE '%米1%' AND kucun_num > 0"), true,
                         [this, lots] { return movement<shipin_ruku_list>(lots, &ClarquentDoc::load_shipin_ruku); }});
        jgshipin_chuku_query out;
        // Every stock-out row's reason contains '领', so the expected rows are set by the date
        // alone.
        out.chuku_yuanyin = contains(QStringLiteral("chuku_yuanyin"), QStringLiteral("领"));
        out.chuku_riqi = range(QStringLiteral("chuku_riqi"), older_half_ends);
        cases.push_back({QStringLiteral("出库 reason and older half"), QStringLiteral("shipin_chuku"),
                         QStringLiteral("chuku_id"), days_sql(QStringLiteral("chuku_riqi"), older_half_ends), true,
                         [this, out] { return movement<shipin_chuku_list>(out, &ClarquentDoc::load_shipin_chuku); }});
        jgcaozuo_jilu_query log;
        log.neirong = contains(QStringLiteral("neirong"), QStringLiteral("物资"));
        cases.push_back({QStringLiteral("操作记录 neirong"), QStringLiteral("caozuo_jilu"), QStringLiteral("id"), every,
                         false, [this, log] {
                             return listed<jgcaozuo_jilu>(log, &ClarquentDoc::load_caozuo_jilu, &jgcaozuo_jilu::id);
                         }});
        jgshipin_info_query materials;
        materials.qiye_name = contains(QStringLiteral("qiye_name"), QStringLiteral("粮油"));
        cases.push_back({QStringLiteral("物资 producer"), QStringLiteral("shipin_info"), QStringLiteral("shipin_id"),
                         every, false, [this, materials] {
                             return listed<jgshipin_info>(materials, &ClarquentDoc::load_shipin_info,
                                                          &jgshipin_info::shipin_id);
                         }});
        jgshipin_info_query of_supplier;
        // The expected rows for this case are those with ghs_id = 2.
        of_supplier.ghs_id = conditions::key(QStringLiteral("ghs_id"), 2, 1);
        cases.push_back({QStringLiteral("物资 supplier"), QStringLiteral("shipin_info"), QStringLiteral("shipin_id"),
                         QStringLiteral("ghs_id = 2"), false, [this, of_supplier] {
                             return listed<jgshipin_info>(of_supplier, &ClarquentDoc::load_shipin_info,
                                                          &jgshipin_info::shipin_id);
                         }});
        jgname_query projects;
        projects.item1 = conditions::text(QStringLiteral("name"), QStringLiteral("食堂"), 7);
        cases.push_back({QStringLiteral("项目 name"), QStringLiteral("xiangmu_info"), QStringLiteral("id"), every, false,
                         [this, projects] {
                             return listed<jgxiangmu_info>(projects, &ClarquentDoc::load_xiangmu_info,
                                                           &jgxiangmu_info::id);
                         }});
        jggonghuoshang_info_query suppliers;
        suppliers.name = conditions::text(QStringLiteral("name"), QStringLiteral("食堂"), 7);
        cases.push_back({QStringLiteral("供货商 name"), QStringLiteral("gonghuoshang_info"), QStringLiteral("id"), every,
                         false, [this, suppliers] {
                             return listed<jggonghuoshang_info>(suppliers, &ClarquentDoc::load_gonghuoshang_info,
                                                                &jggonghuoshang_info::id);
                         }});
        jgchuku_xiangmu_query stock_out_projects;
        stock_out_projects.name = conditions::text(QStringLiteral("name"), QStringLiteral("食堂"), 7);
        cases.push_back({QStringLiteral("出库项目 name"), QStringLiteral("chuku_xiangmu"), QStringLiteral("id"), every,
                         false, [this, stock_out_projects] {
                             return listed<jgchuku_xiangmu>(stock_out_projects, &ClarquentDoc::load_chuku_xiangmu,
                                                            &jgchuku_xiangmu::id);
                         }});
        // Runs the stock type list with the name query built for the projects above.
        cases.push_back({QStringLiteral("物资类别 name"), QStringLiteral("shipin_type"), QStringLiteral("id"), every,
                         false, [this, projects] {
                             return listed<jgshipin_type>(projects, &ClarquentDoc::load_shipin_type,
                                                          &jgshipin_type::id);
                         }});
    }
    for (const one_case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // Counted before the run, so the load's own ticks are not mixed with this query.
        const auto [rows, first_key] = expected(c.table, c.key, c.where, c.newest_first);
        // Each case must select over a thousand rows, so a filter that matched almost nothing
        // could not pass.
        ASSERT_GT(rows, 1000);
        const work_count w = c.run();
        // The final report must hold every expected row.
        EXPECT_EQ(w.rows, rows);
        EXPECT_EQ(w.first_key, first_key) << "the first row listed first";
        // Fewer than two ticks would leave the half-way comparison below without meaning.
        ASSERT_GE(w.ticks, 2) << "the engine's work is counted";
        EXPECT_GE(w.ticks_at_first_rows, 0);
        // The first rows must appear before half the work: with 40 ticks, first rows at tick 19
        // pass (38 < 40) and at tick 20 fail.
        EXPECT_LT(w.ticks_at_first_rows * 2, w.ticks) << w.ticks_at_first_rows << " of " << w.ticks;
    }
}
