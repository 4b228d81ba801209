// A program on a book on a PostgreSQL server whose server goes away and comes back under its
// open connection: while it is idle, during a load and during a change. The loss is told in the
// program's words, a change cut off in its middle is told as not known to be saved (and is not
// run again), and once the server is back the next action works on the same connection.

#include "movement_samples.h"

#include "support/own_pg_cluster.h"
#include "support/pg_book.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/records/jggonghuoshang_info.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

class ServerRestart : public own_cluster_test {
protected:
    void SetUp() override
    {
        own_cluster_test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        doc.set_connection(&conn);
        doc.sql_server_dialect = 1;
    }

    // A purchase taken into stock; its lot.
    jgshipin_ruku stocked(double num)
    {
        jgshipin_caigou p = samples::purchase(QStringLiteral("大米"), num);
        EXPECT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        jgshipin_ruku lot = samples::lot_of(p);
        EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        return lot;
    }

    QString load_purchases(std::size_t* rows = nullptr)
    {
        shipin_caigou_list list;
        const QString result = doc.load_shipin_caigou(jgshipin_caigou_query(), list);
        if (rows)
            *rows = list.size();
        return result;
    }

    std::size_t count(const QString& sql) { return conn.execute(sql).record_count(); }

    // The result, or what is wrong with it.
    static std::string told_in_the_programs_words(const QString& result, const QString& what)
    {
        const QString expected = QStringLiteral("ADO访问出错:ODBC ") + what +
                                 QStringLiteral("\n未指定的错误\r\n");
        return result == expected ? std::string("as expected") : result.toStdString();
    }

    ClarquentDoc doc;
};

} // namespace

TEST_F(ServerRestart, AnIdleConnectionGoesOnAfterTheServerCameBack)
{
    stocked(10);
    ASSERT_TRUE(cluster->down());
    ASSERT_TRUE(cluster->up());

    // A load in a transaction, one without (suppliers), a change: each the first after the restart.
    std::size_t rows = 0;
    EXPECT_EQ(load_purchases(&rows).toStdString(), "OK");
    EXPECT_EQ(rows, 1u);
    ASSERT_TRUE(cluster->down());
    ASSERT_TRUE(cluster->up());
    std::vector<jggonghuoshang_info> suppliers;
    EXPECT_EQ(doc.load_gonghuoshang_info(jggonghuoshang_info_query(), suppliers).toStdString(),
              "OK");
    ASSERT_TRUE(cluster->down());
    ASSERT_TRUE(cluster->up());
    stocked(20);
    EXPECT_EQ(load_purchases(&rows).toStdString(), "OK");
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(conn.state(), ado::connection::state_open);
}

TEST_F(ServerRestart, WhileTheServerIsAwayEachActionSaysSoAndTheNextAfterItsReturnWorks)
{
    const jgshipin_ruku lot = stocked(10);
    ASSERT_TRUE(cluster->down());
    EXPECT_EQ(told_in_the_programs_words(load_purchases(), text_connection_lost), "as expected");
    jgshipin_chuku out = samples::stock_out_of(lot, 4);
    // Nothing reached the server: the change is known not to be saved.
    EXPECT_EQ(told_in_the_programs_words(doc.add_shipin_chuku(&out), text_connection_lost),
              "as expected");
    std::vector<jggonghuoshang_info> suppliers;
    EXPECT_EQ(told_in_the_programs_words(
                  doc.load_gonghuoshang_info(jggonghuoshang_info_query(), suppliers),
                  text_connection_lost),
              "as expected");

    ASSERT_TRUE(cluster->up());
    std::size_t rows = 0;
    EXPECT_EQ(load_purchases(&rows).toStdString(), "OK");
    EXPECT_EQ(rows, 1u);
    out = samples::stock_out_of(lot, 4);
    EXPECT_EQ(doc.add_shipin_chuku(&out).toStdString(), "OK");
    EXPECT_EQ(samples::lot_stock(conn, lot.ruku_id), 6.0);
}

TEST_F(ServerRestart, ALoadCutOffIsToldAndTheNextLoadReadsEveryRow)
{
    stocked(10);
    conn.execute(QStringLiteral("INSERT INTO shipin_caigou (name, num, price) "
                                "SELECT 'r' || n, n, 1.5 FROM generate_series(1, 4000) AS n"));
    // Asked before the statement, then between the blocks of rows read: the server goes away
    // after the first blocks.
    int asked = 0;
    doc.set_load_check([&] {
        if (++asked == 3) {
            EXPECT_TRUE(cluster->down());
        }
        return true;
    });
    EXPECT_EQ(told_in_the_programs_words(load_purchases(), text_connection_lost), "as expected");
    EXPECT_GE(asked, 3);
    ASSERT_TRUE(cluster->up());
    std::size_t rows = 0;
    EXPECT_EQ(load_purchases(&rows).toStdString(), "OK");
    EXPECT_EQ(rows, 4001u);
    doc.set_load_check({});
}

TEST_F(ServerRestart, AChangeCutOffMidWayIsToldAsNotKnownToBeSavedAndNotRunAgain)
{
    const jgshipin_ruku lot = stocked(10);
    // The stock-out's insert, after the lot's stock was read and moved in the same transaction,
    // stalls until the server goes away under it.
    {
        ado::connection admin;
        admin.open_odbc(book->driver_string());
        admin.execute(QStringLiteral(
            "CREATE FUNCTION stall() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(60); "
            "RETURN NEW; END $$ LANGUAGE plpgsql"));
        admin.execute(QStringLiteral("CREATE TRIGGER stall BEFORE INSERT ON shipin_chuku "
                                     "FOR EACH ROW EXECUTE FUNCTION stall()"));
    }
    std::atomic<bool> stopped{false};
    std::thread server_goes([&] {
        ado::connection watcher;
        watcher.open(book->connection_string());
        for (int i = 0; i < 3000; ++i) {
            if (!watcher.execute(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE wait_event = 'PgSleep'"))
                     .eof())
                break;
            QThread::msleep(10);
        }
        stopped = cluster->down();
    });
    jgshipin_chuku out = samples::stock_out_of(lot, 4);
    const QString result = doc.add_shipin_chuku(&out);
    server_goes.join();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(told_in_the_programs_words(result, text_change_not_known_saved), "as expected");

    ASSERT_TRUE(cluster->up());
    // The server never had its commit: nothing of it is stored, and it was not run again.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 0u);
    EXPECT_EQ(samples::lot_stock(conn, lot.ruku_id), 10.0);
    conn.execute(QStringLiteral("DROP TRIGGER stall ON shipin_chuku"));
    out = samples::stock_out_of(lot, 4);
    EXPECT_EQ(doc.add_shipin_chuku(&out).toStdString(), "OK");
    EXPECT_EQ(samples::lot_stock(conn, lot.ruku_id), 6.0);
}
