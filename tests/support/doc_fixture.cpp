/*
 * Sets up each test's book and the document on it. With the PostgreSQL parameter it makes a fresh
 * server database through pg_book; otherwise it builds a SQLite file from schema/sqlite.sql in the
 * test's temporary folder. Either way it opens `conn` and gives the document that connection and
 * the dialect flag. two_programs_fixture runs this first and then opens a second connection and
 * document on the same book.
 */
#include "support/doc_fixture.h"

#include "data/settings/app_globals.h"

#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QFile>

void doc_fixture::SetUp()
{
    // The macro returns from SetUp when there is no server, so no book or connection is made.
    if (on_server()) {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        const QString failed = server_book.create();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        conn.open(server_book.connection_string());
    } else {
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
        ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
        db_path = dir.file(QStringLiteral("book_db.sqlite"));
        ado::sqlite::create_database(db_path, QString::fromUtf8(ddl.readAll()));
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
    }
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect();
}

std::size_t doc_fixture::count(const QString& sql, const std::vector<ado::variant>& params)
{
    return conn.execute(sql, params).record_count();
}

void two_programs_fixture::SetUp()
{
    doc_fixture::SetUp();
    // A skipped base SetUp leaves no book, so opening the second connection here would have
    // nothing to reach.
    if (IsSkipped())
        return;
    current_user.name = QStringLiteral("保管员");
    open_same_book(other_conn);
    other.set_connection(&other_conn);
    other.sql_server_dialect = dialect();
}

void doc_fixture::open_same_book(ado::connection& other) const
{
    // This is the same string `conn` was opened with, so both connections see one book.
    other.open(on_server() ? server_book.connection_string()
                           : QStringLiteral("Provider=SQLite;Data Source=") + db_path);
}

std::string dialect_name(const ::testing::TestParamInfo<int>& info)
{
    switch (info.param) {
    case doc_fixture::file_db: return "FileDb";
    case doc_fixture::postgresql: return "PostgreSQL";
    // Every value other than file_db and postgresql is treated as sql_server_on_file.
    default: return "SqlServer";
    }
}
