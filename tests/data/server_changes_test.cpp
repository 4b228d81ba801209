// A change on a server book meets other programs' changes of the same rows: a row another
// program holds locked is waited for in steps that ask the wait's progress (取消 ends it), and a
// transaction the server gives up for another's is run again whole, a bounded number of times.

#include "movement_samples.h"

#include "support/asked_progress.h"
#include "support/doc_fixture.h"

#include "data/clarquent_doc.h"
#include "data/doc/change_attempts.h"
#include "data/doc/result_text.h"

#include "platform/ado/recordset.h"
#include "platform/work_progress.h"

#include <functional>

namespace {

class ServerChanges : public doc_fixture {
protected:
    // A purchase of 10 taken into stock; its lot as stored.
    jgshipin_ruku lot_of_ten()
    {
        jgshipin_caigou p = samples::purchase(QStringLiteral("大米"), 10);
        EXPECT_EQ(doc.add_shipin_caigou(&p, 1), result_ok);
        jgshipin_ruku lot;
        const ado::recordset rs = conn.execute(
            QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"), {ado::variant(p.caigou_id)});
        lot.ruku_id = variant_to_int(rs.collect(u"ruku_id"));
        EXPECT_EQ(doc.load_stored(lot), result_ok);
        return lot;
    }

    double stock_of(int ruku_id)
    {
        return variant_to_double(
            conn.execute(QStringLiteral("SELECT kucun_num FROM shipin_ruku WHERE ruku_id=?"), {ado::variant(ruku_id)})
                .collect(u"kucun_num"));
    }
};

TEST_P(ServerChanges, ARowAnotherProgramHoldsLockedIsWaitedForAskingTheProgressTill取消)
{
    const jgshipin_ruku lot = lot_of_ten();
    const std::size_t logged = count(QStringLiteral("SELECT * FROM caozuo_jilu"));
    ado::connection other;
    open_same_book(other);
    other.begin_trans();
    other.execute(QStringLiteral("UPDATE shipin_ruku SET kucun_num = 9 WHERE ruku_id=?"), {ado::variant(lot.ruku_id)});

    int asks = 0;
    int progresses = 0;
    doc.set_lock_wait([&]() -> std::unique_ptr<work_progress> {
        ++progresses;
        return std::make_unique<asked_progress>([&](int n) {
            asks = n;
            return n < 3; // 取消 at the third ask
        });
    });
    jgshipin_chuku out = samples::stock_out_of(lot, 2);
    EXPECT_EQ(doc.add_shipin_chuku(&out), text_wait_stopped);
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(progresses, 1) << "one wait, one progress";

    other.rollback_trans();
    EXPECT_EQ(stock_of(lot.ruku_id), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), logged);
}

TEST_P(ServerChanges, ALockLetGoDuringTheWaitLetsTheChangeThroughOnTheRowAsStoredThen)
{
    const jgshipin_ruku lot = lot_of_ten();
    ado::connection other;
    open_same_book(other);
    other.begin_trans();
    other.execute(QStringLiteral("UPDATE shipin_ruku SET kucun_num = 7 WHERE ruku_id=?"), {ado::variant(lot.ruku_id)});

    doc.set_lock_wait([&]() -> std::unique_ptr<work_progress> {
        return std::make_unique<asked_progress>([&](int n) {
            if (n == 1)
                other.commit_trans();
            return true;
        });
    });
    jgshipin_chuku out = samples::stock_out_of(lot, 2);
    ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
    EXPECT_EQ(out.kucun_num, 5);
    EXPECT_EQ(stock_of(lot.ruku_id), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 1u);
}

// The work reads the lot, another program then saves it, and the work writes it: the server
// gives the transaction up (it read the row before that save), and the frame runs it again.
TEST_P(ServerChanges, ATransactionTheServerGivesUpRunsAgainWholeAndIsToldWhenItAlwaysIs)
{
    struct named_case {
        const char* why;
        int saves_by_other; // in the first runs
        QString result;
        int runs;
        double stock;
    };
    const named_case cases[] = {
        {"once: the second run reads the other's save and stores over it", 1, result_ok, 2, 110},
        {"at every run: given up after the bounded runs, told, nothing written",
         change_attempts::conflict_attempts,
         QStringLiteral("ADO访问出错:ODBC ") + text_changed_by_others_at_once +
             QStringLiteral("\n未指定的错误\r\n"),
         change_attempts::conflict_attempts, 10 + change_attempts::conflict_attempts},
    };
    for (const named_case& c : cases) {
        SCOPED_TRACE(c.why);
        const jgshipin_ruku lot = lot_of_ten();
        ado::connection other;
        open_same_book(other);
        const ado::variant id(lot.ruku_id);
        int runs = 0;
        double read = 0;
        const QString result = doc.run_change(
            [&](operation& op) -> QString {
                ++runs;
                read = variant_to_double(
                    op.open(QStringLiteral("SELECT * FROM shipin_ruku WHERE ruku_id=?"), {id}).collect(u"kucun_num"));
                if (runs <= c.saves_by_other)
                    other.execute(QStringLiteral("UPDATE shipin_ruku SET kucun_num = kucun_num + 1 WHERE ruku_id=?"),
                                  {id});
                op.execute(QStringLiteral("UPDATE shipin_ruku SET kucun_num = ? WHERE ruku_id=?"),
                           {ado::variant(read * 10), id});
                return result_ok;
            },
            std::nullopt);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(stock_of(lot.ruku_id), c.stock);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, ServerChanges, ::testing::Values(doc_fixture::postgresql), dialect_name);

} // namespace
