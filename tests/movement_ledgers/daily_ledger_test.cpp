#include "data/records/jgxiangmu_info.h"
#include "reports/movement_ledgers/daily_ledger.h"
#include "reports/movement_ledgers/daily_ledger_session.h"
#include "data/money.h"

#include "ledger_fixture.h"
#include "support/stored_rows.h"

#include <functional>

using ado::ole_date;

class DailyLedgerReport : public ledger_fixture {
protected:
    void SetUp() override
    {
        ledger_fixture::SetUp();
        if (IsSkipped()) return;
        for (const auto& [name, heads, price] :
             {std::tuple{QStringLiteral("一食堂"), 120, 6.5},
              std::tuple{QStringLiteral("一食堂教工"), 30, 9.0}}) {
            jgxiangmu_info p{name, heads, price};
            ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        }
        const jgshipin_caigou rice =
            bought(purchase(QStringLiteral("大米"), 100, 4.5, ole_date(2024, 3, 1)));
        lot = stocked(rice, ole_date(2024, 3, 1), 5.0);
        const jgshipin_caigou other = bought(purchase(
            QStringLiteral("大米"), 100, 4.5, ole_date(2024, 3, 1), QStringLiteral("一食堂教工")));
        other_lot = stocked(other, ole_date(2024, 3, 1), 5.0);
    }

    jgmeiri_taizhang entered(ole_date day)
    {
        jgmeiri_taizhang d = load_day_record(doc, QStringLiteral("一食堂"), day).day;
        d.xiangmu = QStringLiteral("一食堂");
        d.riqi = day;
        d.shipu = QStringLiteral("米饭");
        return d;
    }
    std::vector<jgmeiri_taizhang> stored(ole_date day)
    {
        jgmeiri_taizhang_query q;
        q.riqi.from = q.riqi.to = day;
        q.riqi.enabled = 1;
        q.xiangmu.value = QStringLiteral("一食堂");
        q.xiangmu.enabled = 1;
        std::vector<jgmeiri_taizhang> rows;
        EXPECT_EQ(doc.load_meiri_taizhang(q, rows), result_ok);
        return rows;
    }

    jgshipin_ruku lot, other_lot;
};
STOREROOM_BOTH_DIALECTS(DailyLedgerReport);

// Projects stored with half a character: only the file's texts hold one (a server's UTF-8 texts
// refuse it).
class DailyLedgerReportAsStored : public DailyLedgerReport {};
STOREROOM_FILE_DIALECTS(DailyLedgerReportAsStored);

TEST_P(DailyLedgerReport, ANewDayIsPresetFromTheProjectAndStoresTheRemainderItShows)
{
    issued(lot, 10, ole_date(2024, 3, 5, 9, 0, 0));
    jgshipin_chuku odd = issued(lot, 3, ole_date(2024, 3, 5, 17, 30, 0));
    issued(other_lot, 50, ole_date(2024, 3, 5, 10, 0, 0)); // another project, a longer name
    issued(lot, 7, ole_date(2024, 3, 6, 0, 0, 1));         // the next day

    const ole_date day(2024, 3, 5, 14, 20, 0);
    jgmeiri_taizhang in = entered(day);
    EXPECT_EQ(in.yinggai_renshu, 120);
    EXPECT_EQ(in.shiji_renshu, 120);
    EXPECT_DOUBLE_EQ(in.price, 6.5);

    const daily_ledger d = compute_daily_ledger(doc, in);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].id, odd.chuku_id); // newest first
    EXPECT_EQ(d.spending_fen, 5850);        // 13 x 4.50, the lot's purchase price
    EXPECT_EQ(d.due_fen, 78000);
    EXPECT_EQ(d.remainder_fen, 72150);
    EXPECT_TRUE(d.day.riqi == ole_date(2024, 3, 5));

    jgmeiri_taizhang computed = d.day;
    ASSERT_EQ(save_day_record(doc, computed, std::nullopt), result_ok);
    std::vector<jgmeiri_taizhang> rows = stored(day);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].shiji_zhichu_num, 58.5);
    EXPECT_DOUBLE_EQ(rows[0].shengyu_num, 721.5);

    // The second 统计 of the day changes the stored row; the look-up now gives it back.
    const day_record read = load_day_record(doc, QStringLiteral("一食堂"), day);
    ASSERT_TRUE(read.stored);
    jgmeiri_taizhang again = read.day;
    EXPECT_EQ(again.shipu, QStringLiteral("米饭"));
    again.xiangmu = QStringLiteral("一食堂");
    again.shiji_renshu = 100;
    computed = compute_daily_ledger(doc, again).day;
    ASSERT_EQ(save_day_record(doc, computed, read.day), result_ok);
    rows = stored(day);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shiji_renshu, 100);

    // Saved from what was read before that: the diners stored since stay, and the day comes
    // back as stored. Read with no row, a day stored since is refused alike, in the words of
    // the add that save was.
    jgmeiri_taizhang stale = compute_daily_ledger(doc, read.day).day;
    stale.shipu = QStringLiteral("面条");
    EXPECT_EQ(save_day_record(doc, stale, read.day), text_changed_meanwhile);
    EXPECT_EQ(stale.shiji_renshu, 100);
    EXPECT_EQ(stale.shipu, QStringLiteral("米饭"));
    jgmeiri_taizhang unseen = computed;
    unseen.shipu = QStringLiteral("面条");
    EXPECT_EQ(save_day_record(doc, unseen, std::nullopt), QStringLiteral("增加失败:要添加的每日台账经存在!."));
    EXPECT_EQ(unseen.shipu, QStringLiteral("米饭"));
    rows = stored(day);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shipu, QStringLiteral("米饭"));
    EXPECT_EQ(rows[0].shiji_renshu, 100);

    // A stock-out deleted since mends the stored spending: no change by another user, since
    // every save computes the spending anew.
    jgshipin_chuku gone = odd;
    ASSERT_EQ(doc.delete_shipin_chuku(&gone), result_ok);
    jgmeiri_taizhang recomputed = compute_daily_ledger(doc, stored(day).front()).day;
    ASSERT_EQ(save_day_record(doc, recomputed, computed), result_ok);
}

TEST_P(DailyLedgerReport, WithoutTheSubsidyNothingIsDueAndNothingRemains)
{
    issued(lot, 2, ole_date(2024, 3, 5, 9, 0, 0));
    jgmeiri_taizhang in = entered(ole_date(2024, 3, 5));
    in.buzhu_qiyong = 0;
    const daily_ledger d = compute_daily_ledger(doc, in);
    EXPECT_EQ(d.spending_fen, 900);
    EXPECT_EQ(d.due_fen, 0);
    EXPECT_EQ(d.remainder_fen, 0);
    EXPECT_DOUBLE_EQ(d.day.shengyu_num, 0.0);

    // More spent than the subsidy covers: a negative remainder.
    const daily_ledger over = daily_ledger_of(in, {});
    EXPECT_EQ(over.spending_fen, 0);
    jgmeiri_taizhang small = in;
    small.buzhu_qiyong = 1;
    small.yinggai_renshu = 1;
    small.price = 5.0;
    EXPECT_EQ(compute_daily_ledger(doc, small).remainder_fen, -400);
}

TEST_P(DailyLedgerReport, AFailedLoadSavesNothing)
{
    issued(lot, 2, ole_date(2024, 3, 5, 9, 0, 0));
    jgmeiri_taizhang in = entered(ole_date(2024, 3, 5));
    conn.close();
    const daily_ledger d = compute_daily_ledger(doc, in);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.lines.empty());
    EXPECT_EQ(save_day_record(doc, in, std::nullopt), QStringLiteral("当前连接已断开,请重新连接。"));
    EXPECT_EQ(load_day_record(doc, QStringLiteral("一食堂"), ole_date(2024, 3, 5)).result,
              QStringLiteral("当前连接已断开,请重新连接。"));
}

// A project an earlier program stored with half a character in its name (cut at its field's
// limit): the purchase picked it then, and its lot and stock-outs copy it. Those copies are no
// input of the user's, so the lot is issued and the day counted and kept.
TEST_P(DailyLedgerReportAsStored, AProjectStoredWithHalfACharacterIsIssuedCountedAndKept)
{
    const QString cut = QStringLiteral("二食堂") + QString::fromUtf16(u"\U0001F34E").left(1);
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
                 {ado::variant(cut), ado::variant(std::int32_t(80)), ado::variant(7.0)});
    jgshipin_caigou p = bought(purchase(QStringLiteral("面粉"), 20, 3.0, ole_date(2024, 3, 1)));
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET xiangmu=? WHERE caigou_id=?"),
                 {ado::variant(cut), ado::variant(std::int32_t(p.caigou_id))});
    p.xiangmu = cut;
    const jgshipin_ruku cut_lot = stocked(p, ole_date(2024, 3, 1), 3.0);
    issued(cut_lot, 4, ole_date(2024, 3, 5, 9, 0, 0));

    const ole_date day(2024, 3, 5);
    jgmeiri_taizhang in = load_day_record(doc, cut, day).day;
    in.xiangmu = cut;
    in.riqi = day;
    const daily_ledger d = compute_daily_ledger(doc, in);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.spending_fen, 1200);
    jgmeiri_taizhang computed = d.day;
    ASSERT_EQ(save_day_record(doc, computed, std::nullopt).toStdString(), "OK");
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE xiangmu=?"),
                    {ado::variant(cut)}),
              1u);
}

// A stock-out counts for the project whose name as stored its project holds, byte for byte,
// and the day is stored under that name: one rule for 统计 and for the stored day a change
// moves. A lot whose project another tool stored with a blank after it is no stock-out of
// 一食堂: its issue neither counts there nor moves the stored day.
TEST_P(DailyLedgerReport, AStockOutOfAProjectStoredWithABlankCountsWhereItsDayMoves)
{
    const ole_date day(2024, 3, 5);
    issued(lot, 2, ole_date(2024, 3, 5, 9, 0, 0));
    const auto counted = [&] {
        jgmeiri_taizhang d = entered(day);
        return compute_daily_ledger(doc, d).day;
    };
    jgmeiri_taizhang first = counted();
    ASSERT_EQ(save_day_record(doc, first, std::nullopt), result_ok);
    ASSERT_DOUBLE_EQ(stored(day).front().shiji_zhichu_num, 9.0);

    for (const char* table : {"shipin_caigou", "shipin_ruku"})
        conn.execute(QStringLiteral("UPDATE %1 SET xiangmu='一食堂 '").arg(QString::fromLatin1(table)));
    issued(lot, 2, ole_date(2024, 3, 5, 10, 0, 0));
    EXPECT_DOUBLE_EQ(counted().shiji_zhichu_num, 9.0);
    EXPECT_DOUBLE_EQ(stored(day).front().shiji_zhichu_num, counted().shiji_zhichu_num);
}

// A project whose stored name ends in a cut sequence: 统计 counts its stock-outs, stores its
// day under the project's bytes, and the changes after it move that one row.
TEST_P(DailyLedgerReportAsStored, AProjectStoredWithACutSequenceKeepsOneDayAsCounted)
{
    const QString bytes = QStringLiteral("E4BA8CE9A39FE5A082F09F98"); // 二食堂, an emoji cut short
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) "
                                "VALUES(CAST(X'%1' AS TEXT),80,7.0)").arg(bytes));
    jgshipin_caigou p = bought(purchase(QStringLiteral("面粉"), 20, 3.0, ole_date(2024, 3, 1)));
    conn.execute(QStringLiteral("UPDATE shipin_caigou SET xiangmu=CAST(X'%1' AS TEXT) WHERE caigou_id=?")
                     .arg(bytes),
                 {ado::variant(std::int32_t(p.caigou_id))});
    const jgshipin_ruku cut_lot = stocked(stored_row(doc, p), ole_date(2024, 3, 1), 3.0);
    issued(stored_row(doc, cut_lot), 4, ole_date(2024, 3, 5, 9, 0, 0));

    std::vector<jgxiangmu_info> projects;
    ASSERT_EQ(doc.load_xiangmu_info({}, projects), result_ok);
    const auto project = std::find_if(projects.begin(), projects.end(), [](const jgxiangmu_info& x) {
        return x.name.startsWith(QStringLiteral("二食堂"));
    });
    ASSERT_NE(project, projects.end());
    const ole_date day(2024, 3, 5);
    const auto days_stored = [&] {
        return count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE hex(xiangmu)=?"),
                     {ado::variant(bytes)});
    };
    const auto counted = [&] {
        jgmeiri_taizhang d = load_day_record(doc, project->name, day, project->id).day;
        d.xiangmu = project->name;
        d.riqi = day;
        return compute_daily_ledger(doc, d).spending_fen;
    };

    daily_ledger_session s(doc);
    ASSERT_TRUE(s.choose(project->name, day, project->id));
    EXPECT_EQ(s.record().yinggai_renshu, 80);
    const daily_ledger_session::outcome o = s.query(s.record());
    ASSERT_TRUE(o.built);
    ASSERT_EQ(o.save_result.toStdString(), "OK");
    EXPECT_EQ(s.ledger()->spending_fen, 1200);
    EXPECT_EQ(days_stored(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);

    issued(stored_row(doc, cut_lot), 2, ole_date(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(counted(), 1800);
    const day_record read = load_day_record(doc, project->name, day, project->id);
    ASSERT_TRUE(read.stored);
    EXPECT_DOUBLE_EQ(read.day.shiji_zhichu_num, 18.0);

    daily_ledger_session again(doc);
    ASSERT_TRUE(again.choose(project->name, day, project->id));
    ASSERT_EQ(again.query(again.record()).save_result.toStdString(), "OK");
    EXPECT_EQ(again.ledger()->spending_fen, 1800);
    EXPECT_EQ(days_stored(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);
}

// A stored day holds what its last 统计 counted; every change that alters the day's stock-outs
// (their value at the purchase price, their day or their project, which of them exist) moves it
// to what 统计 now counts, the remainder with it.
TEST_P(DailyLedgerReport, EveryChangeOfADaysStockOutsKeepsItsStoredDayAsCounted)
{
    const QString school = QStringLiteral("学生食堂");
    const QString first = QStringLiteral("一食堂");
    jgxiangmu_info project{school, 300, 5.0}; // 1500.00 due a day
    ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
    const jgshipin_caigou oil = bought(purchase(QStringLiteral("油"), 20, 4.8, ole_date(2024, 12, 1), school));
    const jgshipin_ruku oil_lot = stocked(oil, ole_date(2024, 12, 1), 5.0);
    // Three stock-outs of 0.34 each empty the lot of 1.01: the last one takes 0.33.
    const jgshipin_caigou salt = bought(purchase(QStringLiteral("盐"), 3, 0.335, ole_date(2024, 12, 1), school));
    const jgshipin_ruku salt_lot = stocked(salt, ole_date(2024, 12, 1), 0.4);
    const jgshipin_chuku oil_out = issued(oil_lot, 10, ole_date(2024, 12, 9, 10, 0, 0));
    issued(salt_lot, 1, ole_date(2024, 12, 10, 10, 0, 0));
    const jgshipin_chuku salt_out = issued(salt_lot, 1, ole_date(2024, 12, 10, 11, 0, 0));
    const jgshipin_chuku salt_last = issued(salt_lot, 1, ole_date(2024, 12, 11, 10, 0, 0));

    const std::pair<QString, ole_date> days[] = {{school, ole_date(2024, 12, 9)},
                                                 {school, ole_date(2024, 12, 10)},
                                                 {school, ole_date(2024, 12, 11)},
                                                 {first, ole_date(2024, 12, 9)}};
    const auto figures = [](const jgmeiri_taizhang& d) {
        return QStringLiteral("%1 / %2").arg(d.shiji_zhichu_num, 0, 'f', 2).arg(d.shengyu_num, 0, 'f', 2);
    };
    const auto counted = [&](const QString& xiangmu, ole_date day) {
        jgmeiri_taizhang d = load_day_record(doc, xiangmu, day).day;
        d.xiangmu = xiangmu;
        d.riqi = day;
        return compute_daily_ledger(doc, d).day;
    };
    const auto stored_days = [&] {
        QStringList out;
        for (const auto& [xiangmu, day] : days)
            out << figures(load_day_record(doc, xiangmu, day).day);
        return out;
    };
    const auto counted_days = [&] {
        QStringList out;
        for (const auto& [xiangmu, day] : days)
            out << figures(counted(xiangmu, day));
        return out;
    };
    for (const auto& [xiangmu, day] : days) {
        jgmeiri_taizhang d = counted(xiangmu, day);
        ASSERT_EQ(save_day_record(doc, d, std::nullopt), result_ok);
    }
    ASSERT_EQ(stored_days(), QStringList({"48.00 / 1452.00", "0.68 / 1499.32", "0.33 / 1499.67", "0.00 / 780.00"}));

    const auto change_purchase = [&](const jgshipin_caigou& p, const std::function<void(jgshipin_caigou&)>& edit) {
        const jgshipin_caigou opened = stored_row(doc, p);
        jgshipin_caigou changed = opened;
        edit(changed);
        return doc.modify_shipin_caigou(&changed, opened);
    };
    const auto change_stock_out = [&](const jgshipin_chuku& c, const std::function<void(jgshipin_chuku&)>& edit) {
        const jgshipin_chuku opened = stored_row(doc, c);
        jgshipin_chuku changed = opened;
        edit(changed);
        return doc.modify_shipin_chuku(&changed, opened);
    };
    // A purchase price 修改 reprices the day's stock-outs.
    ASSERT_EQ(change_purchase(oil, [](auto& p) { p.price = 4.85; }), result_ok);
    EXPECT_EQ(stored_days(), QStringList({"48.50 / 1451.50", "0.68 / 1499.32", "0.33 / 1499.67", "0.00 / 780.00"}));
    EXPECT_EQ(counted_days(), stored_days());

    const struct {
        const char* change;
        std::function<QString()> run;
        bool moves;
    } changes[] = {
        {"a purchase quantity, so the lot is no longer emptied",
         [&] { return change_purchase(salt, [](auto& p) { p.num = 4; }); }, true},
        {"a stock-out's quantity", [&] { return change_stock_out(oil_out, [](auto& c) { c.chuku_num = 6; }); }, true},
        {"a stock-out's day",
         [&] { return change_stock_out(salt_last, [](auto& c) { c.chuku_riqi = ole_date(2024, 12, 10, 12, 0, 0); }); },
         true},
        {"a stock-out's project", [&] { return change_stock_out(oil_out, [&](auto& c) { c.xiangmu = first; }); }, true},
        {"a new stock-out", [&] { return issued(oil_lot, 2, ole_date(2024, 12, 9, 12, 0, 0)).chuku_id > 0 ? result_ok : QString(); },
         true},
        {"a lot's stock-out price, which the ledger does not value",
         [&] {
             const jgshipin_ruku opened = stored_row(doc, salt_lot);
             jgshipin_ruku changed = opened;
             changed.chuku_price = 0.5;
             return doc.modify_shipin_ruku(&changed, opened);
         },
         false},
        {"a purchase's project, down to its stock-outs",
         [&] { return change_purchase(oil, [&](auto& p) { p.xiangmu = first; }); }, true},
        {"a deleted stock-out",
         [&] {
             jgshipin_chuku gone = stored_row(doc, salt_out);
             return doc.delete_shipin_chuku(&gone);
         },
         true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const QStringList before = stored_days();
        ASSERT_EQ(c.run(), result_ok);
        EXPECT_EQ(stored_days(), counted_days());
        EXPECT_EQ(stored_days() != before, c.moves);
    }
}

// Another program saves a stock-out of the day after 统计 counted the day and before it saves
// it: adds one, changes one's quantity, deletes one; on a day not stored yet (the save adds it)
// and on a stored one. The stored 实际支付 and 余额 are what the day's stock-outs come to after
// both, never the figures counted before the other program's save.
TEST_P(DailyLedgerReport, AStockOutSavedBetweenTheCountAndTheSaveIsInTheStoredDay)
{
    ado::connection other_conn;
    ClarquentDoc other;
    open_other_program(other_conn, other);
    enum class change { add, quantity, deletion };
    const struct {
        const char* what;
        change made;
        bool stored_before;
        qint64 spent_fen; // 2 kg at 4.50 counted, then
    } rows[] = {
        {"an add, a new day", change::add, false, 2250},
        {"an add, a stored day", change::add, true, 2250},
        {"a quantity, a new day", change::quantity, false, 3150},
        {"a quantity, a stored day", change::quantity, true, 3150},
        {"a delete, a new day", change::deletion, false, 0},
        {"a delete, a stored day", change::deletion, true, 0},
    };
    int day_of_month = 10;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const ole_date day(2024, 3, ++day_of_month);
        const jgshipin_chuku first = issued(lot, 2, ole_date(2024, 3, day_of_month, 9, 0, 0));
        std::optional<jgmeiri_taizhang> opened;
        if (r.stored_before) {
            jgmeiri_taizhang d = compute_daily_ledger(doc, entered(day)).day;
            ASSERT_EQ(save_day_record(doc, d, std::nullopt), result_ok);
            opened = d;
        }
        const daily_ledger counted = compute_daily_ledger(doc, entered(day));
        ASSERT_EQ(counted.spending_fen, 900);

        switch (r.made) {
        case change::add: {
            jgshipin_chuku c = stock_out(lot, 3, ole_date(2024, 3, day_of_month, 10, 0, 0));
            ASSERT_EQ(other.add_shipin_chuku(&c), result_ok);
            break;
        }
        case change::quantity: {
            const jgshipin_chuku was = stored_row(other, first);
            jgshipin_chuku changed = was;
            changed.chuku_num = 7;
            ASSERT_EQ(other.modify_shipin_chuku(&changed, was), result_ok);
            break;
        }
        case change::deletion: {
            jgshipin_chuku gone = stored_row(other, first);
            ASSERT_EQ(other.delete_shipin_chuku(&gone), result_ok);
            break;
        }
        }

        jgmeiri_taizhang saved = counted.day;
        EXPECT_EQ(save_day_record(doc, saved, opened), result_ok);
        const std::vector<jgmeiri_taizhang> rows_stored = stored(day);
        ASSERT_EQ(rows_stored.size(), 1u);
        const daily_ledger now = compute_daily_ledger(doc, entered(day));
        EXPECT_EQ(now.spending_fen, r.spent_fen);
        EXPECT_EQ(fen::of(rows_stored[0].shiji_zhichu_num), r.spent_fen);
        EXPECT_EQ(fen::of(rows_stored[0].shengyu_num), 78000 - r.spent_fen);
        EXPECT_EQ(fen::of(saved.shiji_zhichu_num), r.spent_fen) << "handed back as stored";
    }
}

// Another tool stored a spending beyond what a day can hold: a change that would move it is
// refused whole, as a delete is.
TEST_P(DailyLedgerReport, AChangeThatWouldLeaveADayBeyondHoldingIsRefusedWhole)
{
    const jgshipin_chuku out = issued(lot, 10, ole_date(2024, 3, 5, 9, 0, 0));
    jgmeiri_taizhang d = entered(ole_date(2024, 3, 5));
    d.shiji_zhichu_num = 1e17;
    d.shengyu_num = 0;
    ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
    const jgshipin_chuku opened = stored_row(doc, out);
    jgshipin_chuku changed = opened;
    changed.chuku_num = 90;
    EXPECT_EQ(doc.modify_shipin_chuku(&changed, opened),
              QStringLiteral("保存失败:一食堂 2024-03-05的每日台账计入出库金额的变化后超出可记录的范围,没有保存。"));
    EXPECT_EQ(stored_row(doc, out).chuku_num, 10);
    EXPECT_DOUBLE_EQ(stored(ole_date(2024, 3, 5)).front().shiji_zhichu_num, 1e17);
    EXPECT_FALSE(conn.in_transaction());
}
