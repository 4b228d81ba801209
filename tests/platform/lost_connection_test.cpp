// The PostgreSQL provider under a connection whose server went away and came back: what is
// run again on a new connection (what the server cannot have kept anything of) and what is
// not (a change outside a transaction, a transaction already under way).

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/recordset.h"

#include "support/own_pg_cluster.h"
#include "support/pg_book.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace ado;

namespace {

class LostConnection : public own_cluster_test {
protected:
    void SetUp() override
    {
        own_cluster_test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        conn.set_isolation(isolation_level::serializable);
    }

    void restart()
    {
        ASSERT_TRUE(cluster->down());
        ASSERT_TRUE(cluster->up());
    }

    void add(const QString& name)
    {
        conn.execute(QStringLiteral("INSERT INTO shipin_type (name) VALUES(?)"), {variant(name)});
    }

    QStringList names()
    {
        QStringList out;
        for (recordset rs = conn.execute(QStringLiteral("SELECT name FROM shipin_type ORDER BY name"));
             !rs.eof(); rs.move_next())
            out << rs.collect(u"name").text_payload();
        return out;
    }

    // What a command threw, as it bears on the connection; "ran" when it threw nothing.
    template <class Command>
    std::string outcome(Command&& command)
    {
        try {
            command();
        } catch (const database_error& e) {
            const database_error seen = conn.explained(e);
            return seen.connection_cut() ? "cut" : seen.connection_lost() ? "lost" : "other";
        }
        return "ran";
    }
};

} // namespace

TEST_F(LostConnection, AReadOrATransactionsFirstStatementRunsAgainOnANewConnection)
{
    add(QStringLiteral("a"));
    restart();
    EXPECT_EQ(names(), QStringList{QStringLiteral("a")});
    restart();
    conn.begin_trans();
    EXPECT_EQ(outcome([&] { add(QStringLiteral("b")); }), "ran");
    add(QStringLiteral("c"));
    conn.commit_trans();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(conn.state(), connection::state_open);
}

TEST_F(LostConnection, AChangeOutsideATransactionIsNotRunAgain)
{
    add(QStringLiteral("a"));
    restart();
    // The server may have run it before the connection broke: the caller is told, and looks.
    EXPECT_EQ(outcome([&] { add(QStringLiteral("b")); }), "cut");
    EXPECT_EQ(outcome([&] { add(QStringLiteral("c")); }), "ran");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(LostConnection, ATransactionUnderWayIsNotCarriedOnANewConnection)
{
    conn.begin_trans();
    add(QStringLiteral("a"));
    restart();
    // Its first statement went with the old connection: the next fails, and so does the commit.
    EXPECT_EQ(outcome([&] { add(QStringLiteral("b")); }), "cut");
    EXPECT_TRUE(conn.in_transaction());
    EXPECT_EQ(outcome([&] { conn.commit_trans(); }), "cut");
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(names(), QStringList());

    conn.begin_trans();
    add(QStringLiteral("c"));
    ASSERT_TRUE(cluster->down());
    EXPECT_EQ(outcome([&] { conn.commit_trans(); }), "cut");
    EXPECT_FALSE(conn.in_transaction());
    // While the server is away each command says so, and nothing that would need it is begun.
    EXPECT_EQ(outcome([&] { names(); }), "lost");
    EXPECT_EQ(outcome([&] { conn.begin_trans(); }), "lost");
    EXPECT_FALSE(conn.in_transaction());
    ASSERT_TRUE(cluster->up());
    EXPECT_EQ(names(), QStringList());
    conn.begin_trans();
    add(QStringLiteral("d"));
    conn.rollback_trans();
    EXPECT_EQ(names(), QStringList());
}

// A connection found lost is closed as soon as nothing made on it is read any more: it does not
// stay open (its server session and locks with it) until the program ends.
TEST_F(LostConnection, ALostConnectionIsClosedOnceNothingReadsOnIt)
{
    conn.execute(QStringLiteral("INSERT INTO shipin_type (name) SELECT 'n' || g FROM generate_series(1, 20000) g"));
    const long connections = odbc::live_handles<SQL_HANDLE_DBC>;
    const long statements = odbc::live_handles<SQL_HANDLE_STMT>;
    for (int round = 0; round < 3; ++round) {
        // A recordset still on its cursor when the server goes.
        recordset open = conn.execute(QStringLiteral("SELECT name FROM shipin_type"));
        ASSERT_FALSE(open.eof());
        restart();
        // Its cursor's failure, if reading its rows in met the lost connection, is told once.
        if (outcome([&] { names(); }) != "ran") {
            EXPECT_EQ(outcome([&] { names(); }), "ran");
        }
        EXPECT_EQ(odbc::live_handles<SQL_HANDLE_DBC>, connections) << "round " << round;
        // What it holds stays readable once its statement is freed; rows it lost with the
        // connection make its end fail as lost.
        EXPECT_NE(outcome([&] {
                      for (; !open.eof(); open.move_next()) {
                      }
                  }),
                  "other");
    }
    EXPECT_EQ(odbc::live_handles<SQL_HANDLE_STMT>, statements);
    EXPECT_EQ(odbc::live_handles<SQL_HANDLE_DBC>, connections);
}

// A recordset read by cursor whose server goes between two of its blocks has every row or fails
// as lost, never ends as if it had read them all: also when its rows are taken in by another
// command (whose failure is another recordset's, or that connects again), or as its connection
// closes.
TEST_F(LostConnection, ACursorCutOffByALostServerFailsAndNeverEndsShort)
{
    constexpr std::size_t all = 20000;
    conn.execute(QStringLiteral("INSERT INTO shipin_type (name) SELECT 'n' || g FROM generate_series(1, 20000) g"));
    enum class then { read_on, another_command, two_open_and_another_command, close };
    for (const then t : {then::read_on, then::another_command, then::two_open_and_another_command,
                         then::close}) {
        SCOPED_TRACE(int(t));
        const QString select = QStringLiteral("SELECT name FROM shipin_type");
        recordset first = conn.execute(select);
        recordset second;
        if (t == then::two_open_and_another_command)
            second = conn.execute(select);
        ASSERT_TRUE(cluster->down());
        ASSERT_TRUE(cluster->up());
        if (t == then::another_command || t == then::two_open_and_another_command)
            outcome([&] { conn.execute(QStringLiteral("SELECT 1")); });
        if (t == then::close)
            conn.close();
        for (recordset* rs : {&first, &second}) {
            if (!rs->is_open())
                continue;
            std::size_t rows = 0;
            bool failed = false;
            try {
                for (; !rs->eof(); rs->move_next())
                    ++rows;
            } catch (const database_error& e) {
                failed = true;
                if (t != then::close) {
                    const database_error seen = conn.explained(e);
                    EXPECT_TRUE(seen.connection_lost()) << seen.description().toStdString();
                }
            }
            if (!failed) {
                EXPECT_EQ(rows, all) << "a list cut short ended as if whole";
            }
        }
        if (t == then::close)
            conn.open(book->connection_string());
        EXPECT_EQ(outcome([&] { names(); }), "ran");
    }
}
