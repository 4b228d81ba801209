#pragma once

#include "data/clarquent_doc.h"

#include "platform/ado/connection.h"

#include "support/pg_book.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh book with a ClarquentDoc on it. Parameterised by where the book is and which dialect
// the document speaks: a SQLite file made from schema/sqlite.sql in the file database's dialect
// (FileDb) or in the SQL Server dialect (SqlServer: the SQLite provider runs the SQL Server
// texts too), or a fresh PostgreSQL database made from schema/postgresql.sql in the SQL Server
// dialect (PostgreSQL: the provider translates the texts). Without a server the PostgreSQL
// cases skip, saying how to run them; with STOREROOM_REQUIRE_PG set they fail instead.
class doc_fixture : public ::testing::TestWithParam<int> {
public:
    static constexpr int file_db = 0, sql_server_on_file = 1, postgresql = 2;

protected:
    void SetUp() override;

    // The document's dialect flag: 1 for the SQL Server texts, 0 for the file database's.
    int dialect() const { return GetParam() == file_db ? 0 : 1; }
    // Whether the book is on the PostgreSQL server.
    bool on_server() const { return GetParam() == postgresql; }
    // Number of rows a statement returns (for checking what an operation left behind).
    std::size_t count(const QString& sql, const std::vector<ado::variant>& params = {});
    // Opens another connection to the same book, as another program would.
    void open_same_book(ado::connection& other) const;

    temp_dir dir;
    QString db_path; // the SQLite file; empty on the server
    pg_book server_book;
    ado::connection conn;
    ClarquentDoc doc;
};

// Two programs on one book: a second connection and document on the same book, in the same
// dialect, signed in as the storekeeper.
class two_programs_fixture : public doc_fixture {
protected:
    void SetUp() override;

    ado::connection other_conn;
    ClarquentDoc other;
};

std::string dialect_name(const ::testing::TestParamInfo<int>& info);

// Every case on the file in both dialects and on the PostgreSQL server.
#define STOREROOM_BOTH_DIALECTS(suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Dialects, suite,                                                     \
                             ::testing::Values(doc_fixture::sql_server_on_file,                   \
                                               doc_fixture::file_db, doc_fixture::postgresql),    \
                             dialect_name)

// Cases about the SQLite file itself (its bytes, its locks, a process killed on it): both
// dialects on the file only.
#define STOREROOM_FILE_DIALECTS(suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Dialects, suite,                                                     \
                             ::testing::Values(doc_fixture::sql_server_on_file,                   \
                                               doc_fixture::file_db),                             \
                             dialect_name)
