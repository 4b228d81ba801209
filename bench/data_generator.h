#pragma once

#include <QString>

#include <cstdint>

namespace ado {
class connection;
}

namespace bench {

// Bump whenever the generated data changes, so that cached databases are made again.
constexpr int generator_version = 1;

// How much to generate. The default is the full book: a canteen over ten years.
struct generator_scale {
    int materials = 2000;
    int suppliers = 100;
    int projects = 20;
    int purchases = 200000;   // each taken into stock as one stock-in
    int stock_outs = 400000;
    int years = 10;
    int ledger_days = 365;    // daily ledger rows per project, for the last days of the span

    // The full book with every count multiplied by factor (at least one of each).
    static generator_scale scaled(double factor);
    // One year of the same canteen: the materials, suppliers and projects of the full book, a
    // tenth of its movements, and the daily ledger of every day.
    static generator_scale one_year();
};

struct generator_counts {
    int materials = 0;
    int suppliers = 0;
    int purchases = 0;
    int stock_ins = 0;
    int stock_outs = 0;
    int ledger_rows = 0;
};

// Fills an empty database (laid out by the file-database schema) with a deterministic book:
// the same scale and seed give the same rows on every machine and standard library. Stock never
// goes below zero: every stock-out's kucun_num is what its stock-in held after it, and each
// stock-in's kucun_num is its quantity less everything issued from it. Throws
// ado::database_error.
generator_counts generate_book(const QString& database_file, const generator_scale& scale = {},
                               std::uint64_t seed = 20150101);

// The same rows into an empty book on an open connection (a server's), in batched multi-row
// inserts that give every row its id.
generator_counts generate_book(ado::connection& conn, const generator_scale& scale = {},
                               std::uint64_t seed = 20150101);

// Creates a database file from the file-database schema and fills it. Fails when the file
// exists.
generator_counts create_book(const QString& database_file, const generator_scale& scale = {},
                             std::uint64_t seed = 20150101);

// Creates a database file from the file-database schema, with no rows, for a benchmark that
// writes its own.
void create_empty_book(const QString& database_file);

// The schema script of the file database, from the source tree.
QString sqlite_schema_file();

// A ready full-size book, cached in the temp directory under the generator version and the
// schema (e.g. /tmp/storeroom-bench-v1-1a2b3c4d/book_db.sqlite) and made when missing:
// generated under a temporary name, then renamed, so a half-made file is never found. Throws
// ado::database_error or std::runtime_error.
QString bench_database();

// The one-year book, cached beside the full one (one_year_db.sqlite).
QString one_year_bench_database();

} // namespace bench
