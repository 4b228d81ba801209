#pragma once

#include <QString>

// A fresh PostgreSQL database for one test, copied from a template made once from
// schema/postgresql.sql (named after the schema's digest, so a changed schema makes a new one),
// and dropped again. The server comes from STOREROOM_TEST_PG, a connection string of the
// program's own form without a database ("Provider=PostgreSQL;Data Source=host,port;User ID=..."),
// which `eval "$(scripts/pg-cluster start)"` sets.
class pg_book {
public:
    pg_book() = default;
    ~pg_book();
    pg_book(const pg_book&) = delete;
    pg_book& operator=(const pg_book&) = delete;

    // The server's connection string; empty when none is set.
    static QString server();
    // Whether a missing server fails the test rather than skipping it (CI sets
    // STOREROOM_REQUIRE_PG).
    static bool required();
    // The one line a skipped case prints.
    static const char* how_to_run();

    // Makes the database; the failure's text, or an empty text.
    QString create();
    // The connection string of the database made.
    QString connection_string() const;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};
