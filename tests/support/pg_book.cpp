/*
 * Makes and drops a PostgreSQL database for each test. create reads schema/postgresql.sql and
 * names a template after the schema's digest. The template is made under an advisory lock when it
 * is missing, and the test's database is copied from it under a name from reserve_name. The
 * destructor drops whatever name was reserved. All statements go through an admin connection to
 * the server's postgres database.
 */
#include "support/pg_book.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <atomic>

namespace {

// One lock for every test program that makes the template at once.
constexpr const char* template_lock = "SELECT pg_advisory_lock(5205201)";

// An unreadable file gives an empty text, and create reports that as its failure.
QString schema_text()
{
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/postgresql.sql"));
    if (!ddl.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(ddl.readAll());
}

// As scripts/pg-cluster names it.
QString template_name(const QByteArray& schema)
{
    // Only the first 12 hex digits of the SHA-1 are kept, so any change to the schema bytes gives
    // a new template name.
    return QStringLiteral("storeroom_template_") +
           QString::fromLatin1(QCryptographicHash::hash(schema, QCryptographicHash::Sha1).toHex().left(12));
}

bool database_exists(ado::connection& admin, const QString& name)
{
    return !admin.execute(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                          {ado::variant(name)})
                .eof();
}

void make_template(ado::connection& admin, const QString& name, const QString& schema,
                   const QString& odbc_string)
{
    // Test programs running at once wait here one at a time. The existence check is repeated under
    // the lock because another program may have made the template since create looked.
    admin.execute(QString::fromLatin1(template_lock));
    try {
        if (!database_exists(admin, name)) {
            admin.execute(QStringLiteral("CREATE DATABASE ") + name);
            // The schema runs as written, untranslated: straight through the driver.
            ado::connection book;
            book.open_odbc(odbc_string);
            book.execute(schema);
        }
    } catch (...) {
        // The lock is released before rethrowing so a failed attempt does not leave other programs
        // waiting on this connection.
        admin.execute(QStringLiteral("SELECT pg_advisory_unlock(5205201)"));
        throw;
    }
    admin.execute(QStringLiteral("SELECT pg_advisory_unlock(5205201)"));
}

} // namespace

pg_book::~pg_book()
{
    // When no name was ever reserved there is nothing to drop.
    if (m_name.isEmpty())
        return;
    try {
        ado::connection admin;
        admin.open(with_database(QStringLiteral("postgres")));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name +
                      QStringLiteral(" WITH (FORCE)"));
    } catch (const ado::database_error&) {
        // The private cluster goes with its folder; a server of one's own keeps the database.
    }
}

QString pg_book::with_database(const QString& database) const
{
    // For example, "Provider=PostgreSQL;Data Source=h,5432;User ID=u" with "postgres" becomes
    // "...;User ID=u;Initial Catalog=postgres".
    return m_server + QStringLiteral(";Initial Catalog=") + database;
}

QString pg_book::server()
{
    return qEnvironmentVariable("STOREROOM_TEST_PG");
}

QString pg_book::tcp_server()
{
    return qEnvironmentVariable("STOREROOM_PG_TCP");
}

bool pg_book::required()
{
    return !qEnvironmentVariable("STOREROOM_REQUIRE_PG").isEmpty();
}

const char* pg_book::how_to_run()
{
    return "PostgreSQL cases need a server: run `eval \"$(scripts/pg-cluster start)\"` first "
           "(it sets STOREROOM_TEST_PG)";
}

const char* pg_book::how_to_run_tcp()
{
    return "PostgreSQL cases by TCP need a server listening there: run "
           "`eval \"$(scripts/pg-cluster start --tcp)\"` first (it sets STOREROOM_PG_TCP)";
}

const QString& pg_book::reserve_name()
{
    static std::atomic<int> made{0};
    // The process id plus a counter give names like storeroom_test_4242_0 and then
    // storeroom_test_4242_1, so books in one program differ, and so do books across programs.
    m_name = QStringLiteral("storeroom_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(made++);
    return m_name;
}

QString pg_book::create()
{
    const QString schema = schema_text();
    if (schema.isEmpty())
        return QStringLiteral("schema/postgresql.sql cannot be read");
    try {
        ado::connection admin;
        admin.open(with_database(QStringLiteral("postgres")));
        // The program's 100 ms lock step is for its rows: copies of the template made by many
        // test programs at once wait for each other's catalog locks as long as it takes.
        admin.execute(QStringLiteral("SET lock_timeout TO 0"));
        const QString from = template_name(schema.toUtf8());
        if (!database_exists(admin, from))
            make_template(admin, from, schema,
                          ado::odbc::postgresql_connection_string(
                              ado::connection_string::parse(with_database(from))));
        const QString name = reserve_name();
        // A database left behind under the same name is dropped first, with its connections forced
        // closed.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
        // The copy is taken from the template, so the schema is not run again for each test.
        admin.execute(QStringLiteral("CREATE DATABASE ") + name + QStringLiteral(" TEMPLATE ") + from);
    } catch (const ado::database_error& e) {
        return e.description();
    }
    return {};
}

QString pg_book::connection_string() const
{
    return with_database(m_name);
}

QString pg_book::driver_string() const
{
    // This is the same database as connection_string, rewritten into the ODBC driver's form.
    return ado::odbc::postgresql_connection_string(ado::connection_string::parse(connection_string()));
}
