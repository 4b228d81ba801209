// The settings a session gives its connection hold on every connection it makes: the first, and
// each one made again after the server was lost (a setting is the server session's, and goes
// with it).

#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_link.h"
#include "platform/ado/odbc/odbc_session.h"

#include "support/pg_book.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// The one text a query on the link's connection reads.
QString read_one(const odbc::odbc_link& link, const QString& sql)
{
    odbc::statement_handle st;
    EXPECT_TRUE(st.allocate(link.get()));
    odbc::check(SQLExecDirectW(st.get(), odbc::wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT,
                st.get(), sql);
    odbc::check(SQLFetch(st.get()), SQL_HANDLE_STMT, st.get(), sql);
    SQLWCHAR text[64] = {};
    SQLLEN length = 0;
    odbc::check(SQLGetData(st.get(), 1, SQL_C_WCHAR, text, sizeof text, &length), SQL_HANDLE_STMT,
                st.get(), sql);
    return odbc::from_wide(text, qsizetype(length / SQLLEN(sizeof(SQLWCHAR))));
}

} // namespace

TEST(OdbcLink, SessionSettingsHoldOnEveryConnectionItMakes)
{
    STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
    pg_book book;
    const QString failed = book.create();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    const QString odbc_string = book.driver_string();

    odbc::odbc_link link(odbc_string, true, QStringLiteral("SET application_name TO 'linked'"));
    const QString first = read_one(link, QStringLiteral("SELECT pg_backend_pid()::text"));
    EXPECT_EQ(read_one(link, QStringLiteral("SELECT current_setting('application_name')")),
              QStringLiteral("linked"));
    {
        const odbc::connection_handle old = link.reconnect();
        EXPECT_NE(read_one(link, QStringLiteral("SELECT pg_backend_pid()::text")), first);
    }
    EXPECT_EQ(read_one(link, QStringLiteral("SELECT current_setting('application_name')")),
              QStringLiteral("linked"));

    // Without settings the driver's defaults stand.
    odbc::odbc_link plain(odbc_string, true);
    EXPECT_NE(read_one(plain, QStringLiteral("SELECT current_setting('application_name')")),
              QStringLiteral("linked"));
}
