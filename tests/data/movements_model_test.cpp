// A long random sequence of purchase, stock-in and stock-out operations, applied to the
// database and to a plain in-memory model of the stock rules. After every step both must hold
// the same rows, stock and statuses, and a refusal must leave the database as it was.

#include "data/money.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <QtGlobal>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

using namespace samples;

namespace {

// Each of the 250 steps picks a weighted operation. The operation method derives, from the model
// m, the result text the document should return, then runs the call through expect. On success it
// updates m as the stock rules say, and check_database_matches_model then compares every movement
// row and the log count with m. thousandths, too_little and through_text fix the rounding the
// model applies. any_id, drawing on the ever_* vectors, supplies ids that may already be gone in
// order to reach the refusal paths. expect and the check share refused_since_check and
// checked_tables, so a refused step is shown to leave the tables exactly as they were.
constexpr int steps = 250;
// Used unless STOREROOM_MODEL_SEED is set, and the dialect is added before seeding in either case.
constexpr unsigned default_seed = 20240301;

// The shortage and both "gone" texts must each be returned at least once per run, as the end of
// the test requires.
const QString model_text_shortage = QStringLiteral("库存不够,请重新更改出库数量!");
const QString model_text_modify_gone = QStringLiteral("要修改的记录不存在,可能已经被删除了");
const QString model_text_delete_gone = QStringLiteral("要删除的记录不存在,可能已经被删除了");
const QString model_text_not_positive = QStringLiteral("出库数量必须大于0");

// The rules as the storeroom states them, written out plainly.
double thousandths(double x) { return std::trunc(x * 1000.0 + 0.5); }
// Counts as a shortage only when wanted exceeds stock and the two differ after rounding to
// thousandths. Stock 1.0 and wanted 1.0004 both round to 1000, so that request takes the whole
// lot. Wanted 1.0006 rounds to 1001 and is refused.
bool too_little(double stock, double wanted)
{
    return stock - wanted < 0 && thousandths(wanted) != thousandths(stock);
}
// Stock moves through "%.7f" and back, so stock that empties is 0 (never -0).
double through_text(double x) { return QString::number(x, 'f', 7).toDouble() + 0.0; }

// num, pici and status are the model's truth for the purchase; record is what gets passed to the
// document.
struct model_purchase {
    jgshipin_caigou record; // as the purchase screen holds it (its status may be stale)
    double num = 0;
    int pici = 0;
    int status = 0;
};
// num is the purchase quantity the lot copied, and stock is what is left of it.
struct model_lot {
    jgshipin_ruku record;
    std::int64_t caigou_id = 0;
    double num = 0;
    double stock = 0;
};
// num is the purchase quantity and chuku_num the amount taken. snapshot is the lot stock recorded
// on the stock-out, which later changes move.
struct model_out {
    jgshipin_chuku record;
    std::int64_t ruku_id = 0;
    std::int64_t caigou_id = 0;
    double num = 0;
    double chuku_num = 0;
    double snapshot = 0;
};

// Maps are keyed by row id. log_entries is the number of caozuo_jilu rows the database should
// hold.
struct model {
    std::map<std::int64_t, model_purchase> purchases;
    std::map<std::int64_t, model_lot> lots;
    std::map<std::int64_t, model_out> outs;
    std::size_t log_entries = 0;

    // Gives one more than the highest pici among live purchases with the same name on the same
    // calendar day, and 1 when there are none, so a deleted purchase's number can be reused.
    int next_pici(const QString& name, const ado::ole_date& day) const
    {
        int top = 0;
        for (const auto& [id, p] : purchases)
            if (p.record.name == name &&
                p.record.caigou_riqi.date_only() == day.date_only())
                top = std::max(top, p.pici);
        return top + 1;
    }
    bool has_lot(std::int64_t caigou_id) const
    {
        for (const auto& [id, l] : lots)
            if (l.caigou_id == caigou_id)
                return true;
        return false;
    }
    // Erases every stock-out that match accepts, with key passing the id. The callers' captureless
    // lambdas convert to the function pointer.
    void remove_outs_where(bool (*match)(const model_out&, int), int key)
    {
        for (auto it = outs.begin(); it != outs.end();)
            it = match(it->second, key) ? outs.erase(it) : std::next(it);
    }
};

class MovementsModel : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // When the base SetUp has skipped the test, nothing else is prepared.
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("随机");
        const QByteArray env = qgetenv("STOREROOM_MODEL_SEED");
        // toULong yields 0 for text that is not a number, so a malformed seed quietly becomes 0.
        seed = env.isEmpty() ? default_seed : unsigned(env.toULong());
        rng.seed(seed + unsigned(dialect()));
    }

    // Returns 0..n-1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    double quarters(int max_quarters) { return 0.25 * (1 + pick(max_quarters)); }
    // Returns a live id 85% of the time when both sources have ids, and otherwise an id from ever,
    // which may still be live. When nothing was ever created, it returns 12345, which the empty
    // model cannot hold.
    template <typename Map>
    std::int64_t any_id(const Map& live, const std::vector<std::int64_t>& ever)
    {
        // Mostly a live row, sometimes one that is gone (a stale screen).
        if (!live.empty() && (ever.empty() || chance(0.85))) {
            auto it = live.begin();
            std::advance(it, pick(int(live.size())));
            return it->first;
        }
        return ever.empty() ? 12345 : ever[std::size_t(pick(int(ever.size())))];
    }
    // A quantity near, at, above or far from what a lot holds.
    double wanted_from(double stock)
    {
        // Case 0 gives a quarter multiple up to the stock; for example, stock 1.6 gives 0.25..1.5.
        // Case 1 lands within a hair of the stock, on either side of the thousandths rounding,
        // kept above 0 when the stock is empty. Case 2 gives up to 20, usually more than there is.
        // The last case gives 0.25..2.
        static const double hairs[] = {0.0004, -0.0004, 0.0006, -0.0006, 0.0, 0.002};
        switch (pick(4)) {
        case 0: return stock > 0.25 ? 0.25 * (1 + pick(int(stock / 0.25))) : quarters(4);
        case 1: return std::max(0.0001, stock + hairs[pick(6)]);
        case 2: return quarters(80);
        default: return quarters(8);
        }
    }

public:
    void add_purchase(bool automatic);
    void take_into_stock();
    void issue();
    void change_stock_out();
    void delete_stock_out();
    void change_purchase();
    void delete_purchase();
    void delete_lot();
    void change_lot();

protected:
    // Runs one operation: the result must be the model's, and a refusal changes nothing. The
    // movement tables before it are those the last check read (a step only reads before its
    // operation), and the check after the step compares them; the log is read here.
    template <typename F>
    void expect(const QString& expected, F&& run)
    {
        // Index 3 is the log table's query. The caller's lambda performs the document operation
        // and returns its result text.
        const char* const log_query = movement_table_queries[3];
        // The log is only captured before an expected refusal, because a success adds an entry
        // that m.log_entries accounts for.
        const QString log_before = expected == result_ok ? QString() : rows_text(conn, log_query);
        const QString got = run();
        // Asserting stops the step at the first mismatch, before either outcomes or the model
        // records anything.
        ASSERT_EQ(got, expected);
        ++outcomes[expected];
        EXPECT_FALSE(conn.in_transaction());
        if (expected != result_ok) {
            ASSERT_EQ(rows_text(conn, log_query), log_before);
            // Tells the next check to compare the whole tables with checked_tables.
            refused_since_check = true;
        }
    }
    void check_database_matches_model();
    // Reads the lot the database created for a purchase, and returns 0 when there is none.
    std::int64_t lot_id_of(std::int64_t caigou_id)
    {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"),
                                         {ado::variant(std::int32_t(caigou_id))});
        return rs.eof() ? 0 : variant_to_int(rs.collect(u"ruku_id"));
    }

    unsigned seed = default_seed;
    std::mt19937 rng;
    QString checked_tables; // the movement tables as the last check read them
    bool refused_since_check = false;
    model m;
    std::map<QString, int> outcomes;
    // Counts stock-outs whose wanted amount differed from the stock but rounded to it, so that the
    // whole lot was taken.
    int whole_lots_taken = 0;
    // Every id ever created, never pruned; any_id draws stale ids from them.
    std::vector<std::int64_t> ever_purchases, ever_lots, ever_outs;
};
STOREROOM_BOTH_DIALECTS(MovementsModel);

// The expected pici is computed from the model before the add. An automatic add also creates a
// full lot, whose id is read back from the database, and logs two entries where a plain add logs
// one.
void MovementsModel::add_purchase(bool automatic)
{
    static const QString names[] = {QStringLiteral("大米"), QStringLiteral("面粉"), QStringLiteral("菜油")};
    const QString name = names[pick(3)];
    // Dates fall on three days at random hours, so purchases of the same name often share a day
    // and next_pici must count them.
    jgshipin_caigou p = purchase(name, quarters(40), ado::ole_date(2024, 3, 1 + pick(3), pick(24), 0, 0));
    const int pici = m.next_pici(name, p.caigou_riqi);
    expect(result_ok, [&] { return doc.add_shipin_caigou(&p, automatic); });
    ASSERT_EQ(p.pici, pici);
    ASSERT_EQ(p.zhuangtai, automatic ? 1 : 0);
    ASSERT_EQ(m.purchases.count(p.caigou_id), 0u);
    m.purchases[p.caigou_id] = {p, p.num, pici, p.zhuangtai};
    ever_purchases.push_back(p.caigou_id);
    m.log_entries += automatic ? 2 : 1;
    if (automatic) {
        jgshipin_ruku lot;
        copy_caigou_to_ruku(lot, p);
        lot.ruku_id = lot_id_of(p.caigou_id);
        lot.kucun_num = p.num;
        m.lots[lot.ruku_id] = {lot, p.caigou_id, p.num, p.num};
        ever_lots.push_back(lot.ruku_id);
    }
}

void MovementsModel::take_into_stock()
{
    const std::int64_t id = any_id(m.purchases, ever_purchases);
    const auto it = m.purchases.find(id);
    // For a missing purchase, a throwaway purchase supplies the lot's fields, and caigou_id is
    // then set to the picked id.
    jgshipin_ruku lot = it == m.purchases.end() ? lot_of(purchase(QStringLiteral("盐"), 1)) : lot_of(it->second.record);
    lot.caigou_id = id;
    QString expected = result_ok;
    if (it == m.purchases.end())
        expected = QStringLiteral("增加失败:相关的采购记录不存在,可能已经被删除!");
    else if (it->second.status == 1)
        expected = QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!");
    if (expected == result_ok) {
        // The new lot starts full, at the model's current num.
        lot.num = it->second.num;
        lot.kucun_num = it->second.num;
    }
    expect(expected, [&] { return ClarquentDoc::add_shipin_ruku(&doc, &lot, 1); });
    if (expected != result_ok)
        return;
    it->second.status = 1;
    m.lots[lot.ruku_id] = {lot, id, lot.num, lot.kucun_num};
    ever_lots.push_back(lot.ruku_id);
    ++m.log_entries;
}

void MovementsModel::issue()
{
    const std::int64_t id = any_id(m.lots, ever_lots);
    const auto it = m.lots.find(id);
    // For a missing lot, an empty record carries only the picked id.
    jgshipin_ruku source = it == m.lots.end() ? jgshipin_ruku{} : it->second.record;
    source.ruku_id = id;
    const double stock = it == m.lots.end() ? 0 : it->second.stock;
    jgshipin_chuku out = stock_out_of(source, wanted_from(stock));
    const double wanted = out.chuku_num;
    QString expected = result_ok;
    if (it == m.lots.end())
        expected = QStringLiteral("增加失败:相关的库存记录不存在,可能已经被删除!");
    else if (too_little(stock, wanted))
        expected = model_text_shortage;
    expect(expected, [&] { return doc.add_shipin_chuku(&out); });
    if (expected != result_ok) {
        // A refused stock-out must leave the caller's quantity as it was.
        ASSERT_EQ(out.chuku_num, wanted);
        return;
    }
    // Wanted and stock that round to the same thousandth take the whole stock. For example, stock
    // 1.0 and wanted 0.9996 give chuku_num 1.0 with 0 left.
    const bool whole = thousandths(wanted) == thousandths(stock);
    whole_lots_taken += whole && wanted != stock;
    const double taken = whole ? stock : wanted;
    const double left = whole ? 0.0 : exact_difference(stock, wanted); // the decimal left
    ASSERT_DOUBLE_EQ(out.chuku_num, taken);
    ASSERT_DOUBLE_EQ(out.kucun_num, left);
    it->second.stock = left;
    // snapshot starts as the stock left by this stock-out.
    m.outs[out.chuku_id] = {out, id, it->second.caigou_id, it->second.num, taken, left};
    ever_outs.push_back(out.chuku_id);
    ++m.log_entries;
}

void MovementsModel::change_stock_out()
{
    const std::int64_t id = any_id(m.outs, ever_outs);
    const auto it = m.outs.find(id);
    jgshipin_chuku out = it == m.outs.end() ? jgshipin_chuku{} : it->second.record;
    out.chuku_id = id;
    out.chuku_yuanyin = chance(0.5) ? QStringLiteral("正常") : QStringLiteral("报损");
    if (it == m.outs.end()) {
        out.chuku_num = quarters(4);
        expect(model_text_modify_gone, [&] { return doc.modify_shipin_chuku(&out, stored_row(doc, out)); });
        return;
    }
    model_out& o = it->second;
    model_lot& lot = m.lots.at(o.ruku_id);
    const double old_num = o.chuku_num;
    // 15% of the time the quantity is unchanged. Otherwise, half the time it is the old quantity
    // plus a wanted_from amount, sometimes minus twice the stock, kept at least 0.0001; the rest
    // of the time it is 0.25..4.
    const double new_num = chance(0.15) ? old_num : chance(0.5) ? std::max(0.0001, old_num + wanted_from(lot.stock) - (chance(0.5) ? 0.0 : 2 * lot.stock)) : quarters(16);
    out.chuku_num = new_num;
    // A stock-out that took an empty lot holds 0, and a change must give it a quantity above 0,
    // as the stock-out dialog asks of every save.
    if (!(new_num > 0)) {
        expect(model_text_not_positive, [&] { return doc.modify_shipin_chuku(&out, stored_row(doc, out)); });
        return;
    }

    // For a plain change, delta is the amount handed back to the lot (old minus new). An increase
    // (extra > 0) draws on the lot instead.
    double num = new_num;
    double delta = old_num - new_num;
    const double extra = new_num - old_num;
    if (extra > 0) {
        if (too_little(lot.stock, extra)) {
            expect(model_text_shortage, [&] { return doc.modify_shipin_chuku(&out, stored_row(doc, out)); });
            return;
        }
        // An increase that rounds to all the lot holds takes exactly the lot's stock. For example,
        // old 1.0, stock 0.5 and new 1.5004 give extra 0.5004, so num becomes 1.5 and delta -0.5.
        if (thousandths(extra) == thousandths(lot.stock)) {
            num = lot.stock == extra ? new_num : old_num + lot.stock;
            delta = -lot.stock;
        }
    }
    expect(result_ok, [&] { return doc.modify_shipin_chuku(&out, stored_row(doc, out)); });
    // The lot's stock goes through through_text only when it moves, while the snapshot always
    // does.
    if (delta != 0)
        lot.stock = through_text(lot.stock + delta);
    o.snapshot = through_text(o.snapshot + delta);
    o.chuku_num = num;
    ASSERT_DOUBLE_EQ(out.chuku_num, num);
    ASSERT_DOUBLE_EQ(out.kucun_num, o.snapshot);
    o.record = out;
    ++m.log_entries;
}

void MovementsModel::delete_stock_out()
{
    const std::int64_t id = any_id(m.outs, ever_outs);
    const auto it = m.outs.find(id);
    jgshipin_chuku out = it == m.outs.end() ? jgshipin_chuku{} : it->second.record;
    out.chuku_id = id;
    if (it == m.outs.end()) {
        expect(model_text_delete_gone, [&] { return doc.delete_shipin_chuku(&out); });
        return;
    }
    // As a list read after the last change shows it (a purchase's change rewrites its stock-outs).
    out = stored_row(doc, out);
    // Deleting the stock-out returns its chuku_num to the lot.
    expect(result_ok, [&] { return doc.delete_shipin_chuku(&out); });
    double& stock = m.lots.at(it->second.ruku_id).stock;
    stock = through_text(it->second.chuku_num + stock);
    m.outs.erase(it);
    ++m.log_entries;
}

void MovementsModel::change_purchase()
{
    const std::int64_t id = any_id(m.purchases, ever_purchases);
    const auto it = m.purchases.find(id);
    jgshipin_caigou p = it == m.purchases.end() ? purchase(QStringLiteral("盐"), 1) : it->second.record;
    p.caigou_id = id;
    p.danjuhao = QStringLiteral("D-") + QString::number(pick(1000));
    if (it == m.purchases.end()) {
        expect(model_text_modify_gone, [&] { return doc.modify_shipin_caigou(&p, stored_row(doc, p)); });
        return;
    }
    model_purchase& mp = it->second;
    // -1 means the purchase has no lot.
    double lot_stock = -1;
    for (const auto& [lid, l] : m.lots)
        if (l.caigou_id == id)
            lot_stock = l.stock;
    // Raise, lower, or lower by exactly / just beyond what the lot holds.
    switch (pick(4)) {
    case 0: p.num = mp.num + quarters(8); break;
    case 1: p.num = std::max(0.25, mp.num - quarters(8)); break;
    // Lowering num by exactly the lot's stock leaves it at 0, which is still accepted. The case
    // below goes 0.25 past that and must be refused.
    case 2: p.num = lot_stock >= 0 ? mp.num - lot_stock : mp.num; break;
    default: p.num = lot_stock >= 0 ? mp.num - lot_stock - 0.25 : mp.num + 1; break;
    }
    // Tests the stock the lot would have after the change. For example, lot num 10, stock 3 and
    // new num 6.75 give -0.25, which must be refused.
    for (const auto& [lid, l] : m.lots)
        if (l.caigou_id == id && through_text(p.num - l.num + l.stock) < 0) {
            expect(QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0."),
                   [&] { return doc.modify_shipin_caigou(&p, stored_row(doc, p)); });
            return;
        }
    expect(result_ok, [&] { return doc.modify_shipin_caigou(&p, stored_row(doc, p)); });
    ASSERT_EQ(p.zhuangtai, mp.status); // the stored status, whatever the record said
    // The change in num moves the lot's stock and every stock-out's snapshot by the same
    // difference.
    for (auto& [lid, l] : m.lots)
        if (l.caigou_id == id) {
            l.stock = through_text(p.num - l.num + l.stock);
            l.num = p.num;
            l.record.num = p.num;
        }
    for (auto& [oid, o] : m.outs)
        if (o.caigou_id == id) {
            o.snapshot = through_text(p.num - o.num + o.snapshot);
            o.num = p.num;
            o.record.num = p.num;
        }
    // The purchase screen now holds this record, including its danjuhao.
    mp.num = p.num;
    mp.record = p;
    ++m.log_entries;
}

void MovementsModel::delete_purchase()
{
    const std::int64_t id = any_id(m.purchases, ever_purchases);
    const auto it = m.purchases.find(id);
    jgshipin_caigou p = it == m.purchases.end() ? purchase(QStringLiteral("盐"), 1) : it->second.record;
    p.caigou_id = id;
    if (it == m.purchases.end()) {
        expect(model_text_delete_gone, [&] { return doc.delete_shipin_caigou(&p); });
        return;
    }
    // Whatever was issued goes with it; its status is no part of the row as listed.
    p = stored_row(doc, p);
    // Flipping the record's zhuangtai shows that the delete goes by the stored status, not the
    // caller's.
    p.zhuangtai = 1 - it->second.status;
    expect(result_ok, [&] { return doc.delete_shipin_caigou(&p); });
    m.purchases.erase(id);
    // The purchase's lot and stock-outs go with it, under a single log entry.
    for (auto l = m.lots.begin(); l != m.lots.end();)
        l = l->second.caigou_id == id ? m.lots.erase(l) : std::next(l);
    m.remove_outs_where([](const model_out& o, int key) { return o.caigou_id == key; }, id);
    ++m.log_entries;
}

void MovementsModel::delete_lot()
{
    const std::int64_t id = any_id(m.lots, ever_lots);
    const auto it = m.lots.find(id);
    jgshipin_ruku lot = it == m.lots.end() ? jgshipin_ruku{} : it->second.record;
    lot.ruku_id = id;
    if (it == m.lots.end()) {
        expect(model_text_delete_gone, [&] { return doc.delete_shipin_ruku(&lot); });
        return;
    }
    lot = stored_row(doc, lot); // its stock-outs moved its stock
    expect(result_ok, [&] { return doc.delete_shipin_ruku(&lot); });
    // With its lot gone, the purchase can be stocked in again.
    m.purchases.at(it->second.caigou_id).status = 0;
    m.remove_outs_where([](const model_out& o, int key) { return o.ruku_id == key; }, id);
    m.lots.erase(it);
    ++m.log_entries;
}

// Only ruku_user varies. num and stock come from the model, so the change must succeed and leave
// the tracked values as they were.
void MovementsModel::change_lot()
{
    const std::int64_t id = any_id(m.lots, ever_lots);
    const auto it = m.lots.find(id);
    jgshipin_ruku lot = it == m.lots.end() ? jgshipin_ruku{} : it->second.record;
    lot.ruku_id = id;
    lot.ruku_user = QStringLiteral("改") + QString::number(pick(100));
    if (it == m.lots.end()) {
        expect(model_text_modify_gone, [&] { return doc.modify_shipin_ruku(&lot, stored_row(doc, lot)); });
        return;
    }
    lot.num = it->second.num;
    lot.kucun_num = it->second.stock;
    expect(result_ok, [&] { return doc.modify_shipin_ruku(&lot, stored_row(doc, lot)); });
    it->second.record = lot;
    ++m.log_entries;
}

void MovementsModel::check_database_matches_model()
{
    // The three tables are joined into one text with "--" separators, giving the value that the
    // next refusal is compared against.
    QString tables;
    std::size_t rows = 0;
    for (ado::recordset rs = conn.execute(QString::fromLatin1(movement_table_queries[0])); !rs.eof(); rs.move_next()) {
        ++rows;
        tables += row_text(rs);
        const int id = variant_to_int(rs.collect(u"caigou_id"));
        const auto it = m.purchases.find(id);
        ASSERT_NE(it, m.purchases.end()) << "purchase " << id;
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"num")), it->second.num) << "purchase " << id;
        EXPECT_EQ(variant_to_int(rs.collect(u"pici")), it->second.pici) << "purchase " << id;
        const int status = variant_to_int(rs.collect(u"zhuangtai"));
        EXPECT_EQ(status, it->second.status) << "purchase " << id;
        // The status must match both the model and whether the purchase has a lot.
        EXPECT_EQ(status, m.has_lot(id) ? 1 : 0) << "purchase " << id;
    }
    // Equal counts, together with every row being found in the model, mean the table holds no
    // extra and no missing rows.
    EXPECT_EQ(rows, m.purchases.size());
    tables += QStringLiteral("--\n");

    rows = 0;
    for (ado::recordset rs = conn.execute(QString::fromLatin1(movement_table_queries[1])); !rs.eof(); rs.move_next()) {
        ++rows;
        tables += row_text(rs);
        const int id = variant_to_int(rs.collect(u"ruku_id"));
        const auto it = m.lots.find(id);
        ASSERT_NE(it, m.lots.end()) << "lot " << id;
        EXPECT_EQ(variant_to_int(rs.collect(u"caigou_id")), it->second.caigou_id) << "lot " << id;
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"num")), it->second.num) << "lot " << id;
        const double stock = variant_to_double(rs.collect(u"kucun_num"));
        EXPECT_NEAR(stock, it->second.stock, 1e-9) << "lot " << id;
        EXPECT_GE(stock, 0.0) << "lot " << id;
    }
    EXPECT_EQ(rows, m.lots.size());
    tables += QStringLiteral("--\n");

    rows = 0;
    for (ado::recordset rs = conn.execute(QString::fromLatin1(movement_table_queries[2])); !rs.eof(); rs.move_next()) {
        ++rows;
        tables += row_text(rs);
        const int id = variant_to_int(rs.collect(u"chuku_id"));
        const auto it = m.outs.find(id);
        ASSERT_NE(it, m.outs.end()) << "stock-out " << id;
        EXPECT_EQ(variant_to_int(rs.collect(u"ruku_id")), it->second.ruku_id) << "stock-out " << id;
        EXPECT_EQ(variant_to_int(rs.collect(u"caigou_id")), it->second.caigou_id) << "stock-out " << id;
        EXPECT_NEAR(variant_to_double(rs.collect(u"chuku_num")), it->second.chuku_num, 1e-9) << "stock-out " << id;
        EXPECT_NEAR(variant_to_double(rs.collect(u"kucun_num")), it->second.snapshot, 1e-9) << "stock-out " << id;
        EXPECT_DOUBLE_EQ(variant_to_double(rs.collect(u"num")), it->second.num) << "stock-out " << id;
    }
    EXPECT_EQ(rows, m.outs.size());
    // exchange clears the flag while reading it. Only a refusal needs the text comparison, because
    // successes change the tables.
    if (std::exchange(refused_since_check, false)) {
        EXPECT_EQ(tables, checked_tables) << "a refusal changed the movement tables";
    }
    checked_tables = tables;
    ado::recordset log = conn.execute(QStringLiteral("SELECT COUNT(*) AS n FROM caozuo_jilu"));
    // Each successful operation and each automatic stock-in adds exactly one caozuo_jilu row.
    EXPECT_EQ(std::size_t(variant_to_int(log.collect(u"n"))), m.log_entries);
}

TEST_P(MovementsModel, RandomSequenceAgreesWithTheModel)
{
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " (set STOREROOM_MODEL_SEED to vary)");
    struct weighted {
        int weight;
        void (MovementsModel::*step)();
        const char* name;
    };
    const weighted ops[] = {
        {10, &MovementsModel::take_into_stock, "stock-in"},
        {22, &MovementsModel::issue, "stock-out"},
        {12, &MovementsModel::change_stock_out, "change stock-out"},
        {6, &MovementsModel::delete_stock_out, "delete stock-out"},
        {10, &MovementsModel::change_purchase, "change purchase"},
        {3, &MovementsModel::delete_purchase, "delete purchase"},
        {5, &MovementsModel::delete_lot, "delete stock-in"},
        {4, &MovementsModel::change_lot, "change stock-in"},
    };
    // The 22 covers 12 plain adds and 10 stocked adds, which with the table's 72 makes 94.
    int total = 22; // the two purchase adds below
    for (const weighted& w : ops)
        total += w.weight;

    // Also records checked_tables in case the first step is refused.
    check_database_matches_model(); // the tables before the first step
    for (int step = 0; step < steps; ++step) {
        // Rolls 0-11 make a plain add and 12-21 a stocked add. Higher rolls walk the table,
        // subtracting each weight until one covers the remainder.
        int roll = pick(total);
        const char* name = "add purchase";
        if (roll < 12) {
            SCOPED_TRACE(::testing::Message() << "step " << step << ": " << name);
            add_purchase(false);
        } else if ((roll -= 12) < 10) {
            SCOPED_TRACE(::testing::Message() << "step " << step << ": add purchase, stocked");
            add_purchase(true);
        } else {
            roll -= 10;
            for (const weighted& w : ops) {
                if (roll < w.weight) {
                    SCOPED_TRACE(::testing::Message() << "step " << step << ": " << w.name);
                    (this->*w.step)();
                    break;
                }
                roll -= w.weight;
            }
        }
        // An ASSERT inside the step ends it early, and the model may then be half updated, so
        // checking against it would only add noise.
        if (HasFatalFailure())
            return;
        SCOPED_TRACE(::testing::Message() << "after step " << step);
        check_database_matches_model();
        if (HasFailure())
            return;
    }
    // The sequence must have reached the interesting states.
    EXPECT_FALSE(m.outs.empty());
    EXPECT_GT(whole_lots_taken, 0);
    for (const QString& text :
         {model_text_shortage, model_text_delete_gone, model_text_modify_gone,
          QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!"),
          QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0.")})
        EXPECT_GT(outcomes[text], 0) << text.toStdString();
    // More than 125 of the 250 steps must have succeeded.
    EXPECT_GT(outcomes[result_ok], steps / 2);
}

} // namespace
