#pragma once

#include <QString>

#include <gtest/gtest.h>

// A fresh PostgreSQL database for one test, copied from a template made once from
// schema/postgresql.sql (named after the schema's digest, so a changed schema makes a new one),
// and dropped again. The server comes from STOREROOM_TEST_PG, a connection string of the
// program's own form without a database ("Provider=PostgreSQL;Data Source=host,port;User ID=..."),
// which `eval "$(scripts/pg-cluster start)"` sets.
class pg_book {
public:
    pg_book() : pg_book(server()) {}
    // On another server (a connection string of the same form).
    explicit pg_book(QString on_server) : m_server(std::move(on_server)) {}
    ~pg_book();
    pg_book(const pg_book&) = delete;
    pg_book& operator=(const pg_book&) = delete;

    // The server's connection string; empty when none is set.
    static QString server();
    // The same server's "127.0.0.1,port" where it listens on TCP with password logins only
    // (STOREROOM_PG_TCP, which `scripts/pg-cluster start --tcp` sets); empty when it does not.
    static QString tcp_server();
    // Whether a missing server fails the test rather than skipping it (CI sets
    // STOREROOM_REQUIRE_PG).
    static bool required();
    // The one line a skipped case prints.
    static const char* how_to_run();
    static const char* how_to_run_tcp();

    // Makes the database; the failure's text, or an empty text.
    QString create();
    // Names a fresh database without making it, for a test that makes it as a user would
    // (storeroom-createdb); it is dropped all the same.
    const QString& reserve_name();
    // The connection string of the database made.
    QString connection_string() const;
    // The same database as the ODBC driver takes it, for statements that run as written,
    // untranslated by the provider (ado::connection::open_odbc).
    QString driver_string() const;
    const QString& name() const { return m_name; }

private:
    QString with_database(const QString& database) const;

    QString m_server;
    QString m_name;
};

// In a test or its SetUp: without that server (an empty text) the test skips, saying how to run
// it, or fails when a server is required.
#define STOREROOM_NEED_PG_SERVER(server, how_to_run)                                               \
    do {                                                                                           \
        if ((server).isEmpty()) {                                                                  \
            if (pg_book::required())                                                               \
                FAIL() << "STOREROOM_REQUIRE_PG is set, but: " << (how_to_run);                    \
            GTEST_SKIP() << (how_to_run);                                                          \
        }                                                                                          \
    } while (false)
