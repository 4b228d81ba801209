/*
 * Sets up benchmark databases on the PostgreSQL server named by STOREROOM_TEST_PG.
 * server_bench_database names the full book after the generator version and the first eight hex
 * digits of the schema's SHA-1, reuses it when it exists, and otherwise creates it under a
 * temporary name, fills it and renames it. fill runs the schema over a raw ODBC connection,
 * generates the rows over the program's connection and moves every identity sequence past them.
 * server_empty_database gives a benchmark a fresh schema-only database, and drop_server_database
 * removes one.
 */
#include "bench/server_book.h"

#include "bench/data_generator.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/recordset.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

// E.g. on_database("postgres") reaches the maintenance database used for creating and dropping.
QString on_database(const QString& database)
{
    return bench_server() + QStringLiteral(";Initial Catalog=") + database;
}

QString postgresql_schema()
{
    QFile file(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/postgresql.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read schema/postgresql.sql");
    return QString::fromUtf8(file.readAll());
}

bool database_exists(ado::connection& admin, const QString& name)
{
    // The name goes in as a parameter; any returned row means the database exists.
    return !admin.execute(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {ado::variant(name)})
                .eof();
}

void fill(const QString& database, const QString& schema)
{
    {
        // The schema runs as written, untranslated: straight through the driver.
        ado::connection raw;
        raw.open_odbc(ado::odbc::postgresql_connection_string(
            ado::connection_string::parse(on_database(database))));
        raw.execute(schema);
    }
    ado::connection book;
    book.open(on_database(database));
    // The program's connection gives up a lock after 100 ms; the generator's ANALYZE waits out
    // the server's own upkeep of a table on a busy machine instead.
    book.execute(QStringLiteral("SET lock_timeout TO 0"));
    generate_book(book);
    // The rows came with their ids: the next id the database gives follows them.
    std::vector<std::pair<QString, QString>> keys;
    for (ado::recordset rs = book.execute(QStringLiteral(
             "SELECT table_name, column_name FROM information_schema.columns "
             "WHERE is_identity = 'YES' AND table_schema = 'public'"));
         !rs.eof(); rs.move_next())
        keys.emplace_back(rs.collect(u"table_name").text_payload(), rs.collect(u"column_name").text_payload());
    // setval with false makes the next generated value exactly the one given: a table whose
    // largest id is 200000 next gets 200001, and an empty table gets 1 through coalesce.
    for (const auto& [table, key] : keys)
        book.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                    "coalesce(max(%2), 0) + 1, false) AS n FROM %1")
                         .arg(table, key));
    // Refreshes the planner's statistics after the bulk load, so benchmark queries are planned on
    // the real row counts.
    book.execute(QStringLiteral("ANALYZE"));
}

} // namespace

QString bench_server()
{
    return qEnvironmentVariable("STOREROOM_TEST_PG");
}

QString server_skipped_line()
{
    return QStringLiteral("server=skipped (no PostgreSQL server: run `eval \"$(scripts/pg-cluster start)\"` "
                          "first, which sets STOREROOM_TEST_PG)");
}

QString server_bench_database()
{
    if (bench_server().isEmpty())
        throw std::runtime_error("no server: STOREROOM_TEST_PG is not set");
    const QString schema = postgresql_schema();
    // E.g. storeroom_bench_v1_ followed by eight hex digits; a changed schema or generator version
    // gives a new name, so an older book is never reused.
    const QString name = QStringLiteral("storeroom_bench_v%1_").arg(generator_version) +
                         QString::fromLatin1(QCryptographicHash::hash(schema.toUtf8(), QCryptographicHash::Sha1)
                                                 .toHex()
                                                 .left(8));
    ado::connection admin;
    admin.open(on_database(QStringLiteral("postgres")));
    if (database_exists(admin, name))
        return on_database(name);
    // The process id keeps concurrent generators apart; a partial database left by an earlier run
    // with the same id is dropped first.
    const QString partial = name + QStringLiteral("_partial_%1").arg(qint64(::getpid()));
    std::fprintf(stderr, "generating the benchmark book on the server as %s (once)...\n",
                 name.toLocal8Bit().constData());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + partial);
    admin.execute(QStringLiteral("CREATE DATABASE ") + partial);
    try {
        fill(partial, schema);
    } catch (...) {
        // WITH (FORCE) ends connections still open on the partial database so the drop can
        // proceed; the original error is then rethrown.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + partial + QStringLiteral(" WITH (FORCE)"));
        throw;
    }
    // Renamed once whole, so a half-made book is never found.
    admin.execute(QStringLiteral("ALTER DATABASE ") + partial + QStringLiteral(" RENAME TO ") + name);
    return on_database(name);
}

QString server_empty_database(const QString& name)
{
    if (bench_server().isEmpty())
        throw std::runtime_error("no server: STOREROOM_TEST_PG is not set");
    // Any earlier database of this name goes first, so each call starts from the schema alone.
    drop_server_database(name);
    ado::connection admin;
    admin.open(on_database(QStringLiteral("postgres")));
    admin.execute(QStringLiteral("CREATE DATABASE ") + name);
    ado::connection raw;
    raw.open_odbc(ado::odbc::postgresql_connection_string(
        ado::connection_string::parse(on_database(name))));
    raw.execute(postgresql_schema());
    return on_database(name);
}

void drop_server_database(const QString& name)
{
    ado::connection admin;
    admin.open(on_database(QStringLiteral("postgres")));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
}

} // namespace bench
