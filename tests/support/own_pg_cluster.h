#pragma once

#include "platform/ado/connection.h"
#include "support/pg_book.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A PostgreSQL cluster of a test's own (scripts/pg-cluster in a temporary folder), so the test
// can stop and start its server under open connections while other tests go on using theirs.
// Commits are written through before they are told (synchronous_commit), so what was saved
// outlives a stop. Stopped and removed again by the destructor.
class own_pg_cluster {
public:
    own_pg_cluster();
    ~own_pg_cluster();
    own_pg_cluster(const own_pg_cluster&) = delete;
    own_pg_cluster& operator=(const own_pg_cluster&) = delete;

    // Starts it; the failure's text, or an empty text.
    QString start();
    // Its connection string without a database, as pg_book takes one; empty until started.
    const QString& server() const { return m_server; }

    // Stops the server at once, as a machine that goes away (pg_ctl stop -m immediate), and
    // starts it again with its data; true when done.
    bool down();
    bool up();

private:
    QString m_folder;
    QString m_server;
};

// Tests on a fresh book on a cluster of the suite's own, started once for the suite; `conn` is
// open on the book after SetUp. A case that fails with the server stopped leaves it running
// for the next.
class own_cluster_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (pg_book::server().isEmpty())
            return;
        cluster = std::make_unique<own_pg_cluster>();
        start_failure = cluster->start();
    }
    static void TearDownTestSuite() { cluster.reset(); }

    void SetUp() override
    {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        ASSERT_TRUE(start_failure.isEmpty()) << start_failure.toStdString();
        book = std::make_unique<pg_book>(cluster->server());
        const QString failed = book->create();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        conn.open(book->connection_string());
    }

    void TearDown() override
    {
        if (cluster)
            cluster->up();
    }

    static inline std::unique_ptr<own_pg_cluster> cluster;
    static inline QString start_failure;
    std::unique_ptr<pg_book> book;
    ado::connection conn;
};
