/*
 * Deleters that let unique_ptr close a connection with sqlite3_close_v2 and finalize a statement
 * when the handle is reset or destroyed.
 */
#pragma once

#include <sqlite3.h>

#include <memory>

namespace ado::sqlite {

struct database_closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct statement_finalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

using database_handle = std::unique_ptr<sqlite3, database_closer>;
using statement_handle = std::unique_ptr<sqlite3_stmt, statement_finalizer>;

} // namespace ado::sqlite
