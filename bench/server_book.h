#pragma once

#include <QString>

namespace bench {

// The PostgreSQL server the benchmarks also run on: STOREROOM_TEST_PG, a connection string of
// the program's own form without a database (`eval "$(scripts/pg-cluster start)"` sets it), or
// empty.
QString bench_server();

// The line a benchmark prints when it finds no server, and skips its server run.
QString server_skipped_line();

// The full ten-year book on that server, made when missing: the generator writes the same rows
// as into the file book, in batched multi-row inserts, into a database made from
// schema/postgresql.sql under a temporary name, which is renamed once it is whole; the
// database is named after the generator version and the schema, so it is made once. Returns
// its connection string. Throws ado::database_error or std::runtime_error.
QString server_bench_database();

// An empty book on that server, made from schema/postgresql.sql under `name` (dropped first when
// it is there), for a benchmark that writes its own rows; its connection string. The benchmark
// drops it again with drop_server_database.
QString server_empty_database(const QString& name);
void drop_server_database(const QString& name);

} // namespace bench
