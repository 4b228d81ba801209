#include "data/lists/reference_names.h"
#include "data/records/jgxiangmu_info.h"
#include "data/money.h"
#include "platform/work_progress.h"
#include "reports/movement_ledgers/daily_ledger_session.h"

#include "ledger_fixture.h"

#include <utility>

using ado::ole_date;

class DailyLedgerSession : public ledger_fixture {
protected:
    void SetUp() override
    {
        ledger_fixture::SetUp();
        if (IsSkipped()) return;
        jgxiangmu_info p{QStringLiteral("一食堂"), 80, 5.0};
        ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        const jgshipin_caigou rice =
            bought(purchase(QStringLiteral("大米"), 100, 2.0, ole_date(2024, 3, 1)));
        lot = stocked(rice, ole_date(2024, 3, 1), 2.0);
    }
    jgshipin_ruku lot;
};
STOREROOM_BOTH_DIALECTS(DailyLedgerSession);

// Projects an earlier program stored twice under one listed name (exactly, and with a blank):
// the 项目 list has an entry per row, and each entry presets its own row's head count and
// subsidy; picking the other entry of the name is a real change.
TEST_P(DailyLedgerSession, EachEntryOfTwinProjectsPresetsItsOwnRowsFigures)
{
    const QString insert = QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)");
    conn.execute(insert, {ado::variant(QStringLiteral("一食堂")), ado::variant(std::int32_t(90)), ado::variant(6.0)});
    conn.execute(insert, {ado::variant(QStringLiteral("一食堂 ")), ado::variant(std::int32_t(70)), ado::variant(4.0)});
    std::vector<reference_name> entries;
    ASSERT_EQ(load_reference_names(doc, reference_table::projects, entries), result_ok);
    ASSERT_EQ(entries.size(), 3u);
    const ole_date day(2024, 3, 5);
    daily_ledger_session s(doc);
    const std::pair<int, double> presets[] = {{80, 5.0}, {90, 6.0}, {70, 4.0}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].name, QStringLiteral("一食堂"));
        const jgmeiri_taizhang d = load_day_record(doc, entries[i].name, day, entries[i].id).day;
        EXPECT_EQ(std::pair(d.yinggai_renshu, d.price), presets[i]);
        EXPECT_TRUE(s.choose(entries[i].name, day, entries[i].id));
        EXPECT_EQ(std::pair(s.record().shiji_renshu, s.record().price), presets[i]);
    }
}

TEST_P(DailyLedgerSession, ReloadsOncePerRealChangeAndDropsTheOldDaysLedger)
{
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));
    daily_ledger_session s(doc);
    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5, 8, 0, 0)));
    EXPECT_EQ(s.record().yinggai_renshu, 80);
    // The same calendar day at another time of day (the picker's second notification) is no
    // change.
    EXPECT_FALSE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5, 22, 0, 0)));

    jgmeiri_taizhang entered = s.record();
    entered.shiji_renshu = 77;
    const daily_ledger_session::outcome o = s.query(entered);
    EXPECT_TRUE(o.built);
    EXPECT_EQ(o.save_result, result_ok);
    ASSERT_TRUE(s.ledger());
    EXPECT_EQ(s.ledger()->spending_fen, 1000);
    EXPECT_DOUBLE_EQ(s.record().shengyu_num, 390.0);

    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 6)));
    EXPECT_FALSE(s.ledger()); // nothing of 5 March stays to be printed under 6 March
    EXPECT_EQ(s.record().shiji_renshu, 80);
    EXPECT_EQ(s.save_again(), result_ok); // no 统计 for 6 March: nothing stored
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 1u);
    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5)));
    EXPECT_EQ(s.record().shiji_renshu, 77); // the stored day comes back
    EXPECT_DOUBLE_EQ(s.record().shengyu_num, 390.0);
}

TEST_P(DailyLedgerSession, AFailedLoadKeepsThePreviousLedgerAndStoresNothing)
{
    daily_ledger_session s(doc);
    s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5));
    ASSERT_TRUE(s.query(s.record()).built);
    conn.close();
    const daily_ledger_session::outcome o = s.query(s.record());
    EXPECT_FALSE(o.built);
    EXPECT_EQ(o.load_result, QStringLiteral("当前连接已断开,请重新连接。"));
    EXPECT_TRUE(s.ledger());
}

// The session's transitions, step by step: which choices reload, which are the screen's own
// field work and ignored, which 统计 builds, and what is stored when.
TEST_P(DailyLedgerSession, TransitionsFollowTheChoicesAndStoreOnlyWhatAStatisticsComputed)
{
    jgxiangmu_info other{QStringLiteral("二食堂"), 40, 6.0};
    ASSERT_EQ(doc.add_xiangmu_info(&other), result_ok);
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));

    enum class act { choose, choose_in_field_work, query, save_again };
    struct step {
        const char* what;
        act action;
        const char* xiangmu;
        ole_date day;
        bool answer;     // choose: reloaded; query: built; save_again: OK
        bool has_ledger; // a ledger stands to be printed and stored again
        std::size_t stored;
        const char* shown_project;
    };
    const ole_date march5(2024, 3, 5, 8, 0, 0), march6(2024, 3, 6);
    const step steps[] = {
        {"first choice", act::choose, "一食堂", march5, true, false, 0, "一食堂"},
        {"nothing computed, nothing stored", act::save_again, "", {}, true, false, 0, "一食堂"},
        {"the same day at another hour", act::choose, "一食堂", ole_date(2024, 3, 5, 22, 0, 0), false, false, 0, "一食堂"},
        {"统计 builds and stores", act::query, "", {}, true, true, 1, "一食堂"},
        {"stored again as computed", act::save_again, "", {}, true, true, 1, "一食堂"},
        {"the combo filling", act::choose_in_field_work, "二食堂", march5, false, true, 1, "一食堂"},
        {"a record being shown", act::choose_in_field_work, "一食堂", march6, false, true, 1, "一食堂"},
        {"another day", act::choose, "一食堂", march6, true, false, 1, "一食堂"},
        {"nothing of that day to store", act::save_again, "", {}, true, false, 1, "一食堂"},
        {"another project", act::choose, "二食堂", march6, true, false, 1, "二食堂"},
        {"its 统计 stores its day", act::query, "", {}, true, true, 2, "二食堂"},
    };
    daily_ledger_session s(doc);
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        bool answer = false;
        switch (st.action) {
        case act::choose:
            answer = s.choose(QString::fromUtf8(st.xiangmu), st.day);
            break;
        case act::choose_in_field_work: {
            const auto work = s.working_on_fields();
            answer = s.choose(QString::fromUtf8(st.xiangmu), st.day);
            break;
        }
        case act::query:
            answer = s.query(s.record()).built;
            break;
        case act::save_again:
            answer = s.save_again() == result_ok;
            break;
        }
        EXPECT_EQ(answer, st.answer);
        EXPECT_EQ(bool(s.ledger()), st.has_ledger);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), st.stored);
        EXPECT_EQ(s.xiangmu(), QString::fromUtf8(st.shown_project));
    }
    // Field work ends with its holder: the choice it kept out is taken afterwards.
    EXPECT_TRUE(s.choose(QStringLiteral("一食堂"), march5));
}

// 启用 is read once, from the entered record, for the figures and the record shown: only a
// plain tick applies the diners and the subsidy (80 x 5.00 due, 10.00 spent).
TEST_P(DailyLedgerSession, TheSubsidyBoxIsTakenOncePerStatistics)
{
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));
    struct row {
        int entered;
        qint64 due_fen;
        double shengyu;
        int shown;
    };
    const row rows[] = {{1, 40000, 390.0, 1}, {0, 0, 0.0, 0}, {2, 0, 0.0, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.entered);
        daily_ledger_session s(doc);
        s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5));
        jgmeiri_taizhang entered = s.record();
        entered.buzhu_qiyong = r.entered;
        ASSERT_TRUE(s.query(entered).built);
        EXPECT_EQ(s.ledger()->due_fen, r.due_fen);
        EXPECT_EQ(s.ledger()->spending_fen, 1000);
        EXPECT_DOUBLE_EQ(s.record().shengyu_num, r.shengyu);
        EXPECT_EQ(s.record().buzhu_qiyong, r.shown);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE shengyu_num=?"), {r.shengyu}),
                  1u);
    }
}

// Two programs show the same day: what one stores is never overwritten by the other's 统计
// from what it read before; that 统计 keeps what was typed over the stored day, its ledger is
// the day as stored until a save of what was typed goes through, and the next save stores it,
// held to the day it was refused over. Where this program was adding the day (none was stored
// when it read it) the refusal is the add's, whether the other program stored the day before
// this 统计 or as its save began.
TEST_P(DailyLedgerSession, AStatisticsFromAStaleDayKeepsTheOtherProgramsDay)
{
    ado::connection other_conn;
    ClarquentDoc other_doc;
    open_other_program(other_conn, other_doc);
    const QString day_exists = QStringLiteral("增加失败:要添加的每日台账经存在!.");
    const struct {
        const char* what;
        int day_of_month;
        bool stored_before;
        bool theirs_as_the_save_begins;
        QString refusal;
    } cases[] = {
        {"a new day", 5, false, false, day_exists},
        {"a new day, stored as this save begins", 6, false, true, day_exists},
        {"a stored day", 7, true, false, text_changed_meanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ole_date day(2024, 3, c.day_of_month);
        issued(lot, c.day_of_month, ole_date(2024, 3, c.day_of_month, 9, 0, 0));
        const qint64 spent_fen = 200 * c.day_of_month; // the day's one stock-out
        if (c.stored_before) {
            daily_ledger_session first(doc);
            first.choose(QStringLiteral("一食堂"), day);
            ASSERT_EQ(first.query(first.record()).save_result, result_ok);
        }
        daily_ledger_session here(doc), there(other_doc);
        here.choose(QStringLiteral("一食堂"), day);
        there.choose(QStringLiteral("一食堂"), day);
        jgmeiri_taizhang theirs = there.record();
        theirs.shipu = QStringLiteral("面条");
        const auto they_save = [&] { ASSERT_EQ(there.query(theirs).save_result, result_ok); };
        bool saved_meanwhile = false;
        if (c.theirs_as_the_save_begins) {
            doc.set_save_progress([&]() -> std::unique_ptr<work_progress> {
                if (!std::exchange(saved_meanwhile, true))
                    they_save();
                return nullptr;
            });
        } else {
            they_save();
        }

        jgmeiri_taizhang mine = here.record();
        mine.shiji_renshu = 50;
        const daily_ledger_session::outcome o = here.query(mine);
        doc.set_save_progress({});
        EXPECT_EQ(saved_meanwhile, c.theirs_as_the_save_begins);
        EXPECT_TRUE(o.built);
        EXPECT_EQ(o.save_result, c.refusal);
        ASSERT_TRUE(o.read && o.stored);
        EXPECT_EQ(o.read->shipu, QString());
        EXPECT_EQ(o.stored->shipu, QStringLiteral("面条"));
        // What was typed stays, over the stored day: the other's menu, these diners; counted
        // over the day's stock-out, and not stored.
        EXPECT_EQ(here.record().shipu, QStringLiteral("面条"));
        EXPECT_EQ(here.record().shiji_renshu, 50);
        EXPECT_FALSE(here.record_kept());
        EXPECT_DOUBLE_EQ(here.record().shiji_zhichu_num, spent_fen / 100.0);
        // The ledger beside the fields prints what is stored, counted over the day's stock-out.
        ASSERT_TRUE(here.ledger());
        EXPECT_EQ(here.ledger()->day.shipu, QStringLiteral("面条"));
        EXPECT_EQ(here.ledger()->day.shiji_renshu, 80);
        EXPECT_EQ(here.ledger()->lines.size(), 1u);
        EXPECT_EQ(here.ledger()->spending_fen, spent_fen);
        const auto stored = [&] { return load_day_record(doc, QStringLiteral("一食堂"), day).day; };
        EXPECT_EQ(stored().shipu, QStringLiteral("面条"));
        EXPECT_EQ(stored().shiji_renshu, 80);

        // A third save of the day meanwhile refuses it again; then it stores over the day shown.
        jgmeiri_taizhang third = there.record();
        third.beizhu = QStringLiteral("停水");
        ASSERT_EQ(there.query(third).save_result, result_ok);
        EXPECT_EQ(here.save_again(), text_changed_meanwhile);
        EXPECT_EQ(here.record().beizhu, QStringLiteral("停水"));
        EXPECT_EQ(here.ledger()->day.beizhu, QStringLiteral("停水"));
        EXPECT_EQ(here.ledger()->day.shiji_renshu, 80);
        EXPECT_EQ(here.save_again(), result_ok);
        EXPECT_TRUE(here.record_kept());
        EXPECT_EQ(here.ledger()->day.shiji_renshu, 50);
        EXPECT_EQ(here.ledger()->lines.size(), 1u);
        EXPECT_EQ(here.ledger()->spending_fen, spent_fen);
        EXPECT_EQ(stored().shipu, QStringLiteral("面条"));
        EXPECT_EQ(stored().beizhu, QStringLiteral("停水"));
        EXPECT_EQ(stored().shiji_renshu, 50);
    }
}

// Another program issues a stock-out of the day while 统计 runs, after its count, as its save
// begins: the day is stored with it, and the ledger the page prints is the day as stored.
TEST_P(DailyLedgerSession, AStockOutIssuedAsTheStatisticsSavesIsInTheDayAndItsLedger)
{
    ado::connection other_conn;
    ClarquentDoc other_doc;
    open_other_program(other_conn, other_doc);
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));
    for (const bool stored_before : {false, true}) {
        SCOPED_TRACE(stored_before ? "a stored day" : "a new day");
        daily_ledger_session s(doc);
        s.choose(QStringLiteral("一食堂"), ole_date(2024, 3, 5));
        bool issued_meanwhile = false;
        doc.set_save_progress([&]() -> std::unique_ptr<work_progress> {
            if (!std::exchange(issued_meanwhile, true)) {
                jgshipin_chuku c = stock_out(lot, 2, ole_date(2024, 3, 5, 11, 0, 0));
                EXPECT_EQ(other_doc.add_shipin_chuku(&c), result_ok);
            }
            return nullptr;
        });
        const daily_ledger_session::outcome o = s.query(s.record());
        doc.set_save_progress({});
        ASSERT_TRUE(issued_meanwhile);
        ASSERT_TRUE(o.built);
        EXPECT_EQ(o.save_result, result_ok);
        const jgmeiri_taizhang stored = load_day_record(doc, QStringLiteral("一食堂"), ole_date(2024, 3, 5)).day;
        const qint64 spent_fen = stored_before ? 1800 : 1400; // 5 kg, then 2 kg each time, at 2.00
        EXPECT_EQ(compute_daily_ledger(doc, stored).spending_fen, spent_fen);
        EXPECT_EQ(fen::of(stored.shiji_zhichu_num), spent_fen);
        EXPECT_EQ(fen::of(stored.shengyu_num), 40000 - spent_fen);
        ASSERT_TRUE(s.ledger());
        EXPECT_EQ(s.ledger()->spending_fen, spent_fen);
        EXPECT_EQ(s.ledger()->remainder_fen, 40000 - spent_fen);
        EXPECT_EQ(s.ledger()->lines.size(), stored_before ? 3u : 2u);
        EXPECT_DOUBLE_EQ(s.record().shiji_zhichu_num, stored.shiji_zhichu_num);
    }
}

namespace {

// The wait for another program's write lock, 取消 at its first ask.
class stopped_at_once : public work_progress {
public:
    bool advance(int, int) override { return false; }
    bool go_on() override { return false; }
};

} // namespace

// Whatever refuses the save of a 统计 (another program's write lock, waited for until 取消;
// figures too large to hold), the fields keep what was entered, not stored, and the ledger the
// page prints is the day as stored, counted over its stock-outs, until a save goes through.
TEST_P(DailyLedgerSession, AfterAnyFailedSaveTheLedgerIsTheDayAsStored)
{
    issued(lot, 5, ole_date(2024, 3, 5, 9, 0, 0));
    const ole_date day(2024, 3, 5);
    ado::connection other;
    open_same_book(other);
    const struct {
        const char* what;
        int diners;
        double subsidy;
        bool locked;
        QString told;
    } cases[] = {
        {"the book locked by another program", 730, 5.0, true, text_wait_stopped},
        {"figures too large to hold", 2147483647, 100000000.0, false, text_not_a_number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        daily_ledger_session s(doc);
        s.choose(QStringLiteral("一食堂"), day);
        jgmeiri_taizhang first = s.record();
        first.yinggai_renshu = 722;
        ASSERT_EQ(s.query(first).save_result, result_ok);

        if (c.locked) {
            other.begin_trans();
            if (on_server())
                other.execute(QStringLiteral("LOCK TABLE meiri_taizhang IN EXCLUSIVE MODE"));
            doc.set_lock_wait([] { return std::make_unique<stopped_at_once>(); });
        }
        jgmeiri_taizhang refused = s.record();
        refused.yinggai_renshu = c.diners;
        refused.price = c.subsidy;
        const daily_ledger_session::outcome o = s.query(refused);
        doc.set_lock_wait({});
        if (c.locked)
            other.rollback_trans();
        ASSERT_TRUE(o.built);
        EXPECT_EQ(o.save_result, c.told);
        EXPECT_FALSE(o.read || o.stored) << "no other save of the day";
        EXPECT_FALSE(s.record_kept());
        EXPECT_EQ(s.record().yinggai_renshu, c.diners);
        ASSERT_TRUE(s.ledger());
        EXPECT_EQ(s.ledger()->day.yinggai_renshu, 722);
        EXPECT_EQ(s.ledger()->due_fen, 722 * 500);
        EXPECT_EQ(s.ledger()->spending_fen, 1000);
        EXPECT_EQ(s.ledger()->remainder_fen, 722 * 500 - 1000);
        EXPECT_EQ(load_day_record(doc, QStringLiteral("一食堂"), day).day.yinggai_renshu, 722);

        if (c.locked) {
            EXPECT_EQ(s.save_again(), result_ok);
            EXPECT_TRUE(s.record_kept());
            EXPECT_EQ(s.ledger()->day.yinggai_renshu, c.diners);
            EXPECT_EQ(load_day_record(doc, QStringLiteral("一食堂"), day).day.yinggai_renshu, c.diners);
        }
        conn.execute(QStringLiteral("DELETE FROM meiri_taizhang"));
    }
}
