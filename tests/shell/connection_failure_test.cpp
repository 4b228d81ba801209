/*
 * Checks connection_failure_reason, which builds the text shown to the user from a base directory,
 * a password file's path, the connection settings and the driver's error. The first test is a
 * table of cases. Each case is a password, a password file that exists or not, and an error with
 * its SQLSTATE and message, checked against the expected text. The second test gives a file book's
 * path and expects it, resolved against the directory passed, named with the reason.
 */
#include "shell/connection_failure.h"

#include "platform/ado/database_error.h"

#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// What the user is told of a server that did not connect, from what the drivers report: the
// password never kept here, a login refused (which psqlODBC reports as a failed connection),
// for the user or for the database, a server that cannot be reached, else the driver's own words.
TEST(ConnectionFailure, AServersFailureIsToldInTheUsersWords)
{
    temp_dir dir;
    const QString kept = dir.file(QStringLiteral("pwor.dll"));
    // Under a folder that is never made, so this path never exists.
    const QString not_kept = dir.file(QStringLiteral("none/pwor.dll"));
    // One byte is written only so the file exists; the cases vary whether the password file is
    // there, not what it holds.
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    // Shared by every case; the loop copies it and changes only the password.
    jgdb_settings server;
    server.provider = QStringLiteral("PostgreSQL");
    server.server = QStringLiteral("db.example,5432");
    server.data_base_name = QStringLiteral("book");
    server.user_name = QStringLiteral("clerk");
    // Every error comes from source ODBC with native code 0, so the cases differ only in SQLSTATE
    // and message.
    const auto error = [](const char* state, const char* said) {
        return ado::database_error::with_sqlstate(QStringLiteral("ODBC"), QString::fromLatin1(said), 0,
                                                  QString::fromLatin1(state));
    };
    // Each of these two is the expected result of several cases: refused for bad credentials,
    // no_book for a database missing or closed to this user.
    const QString refused = QStringLiteral("服务器拒绝了登录 clerk:用户名或密码不正确.");
    const QString no_book = QStringLiteral("服务器拒绝了登录 clerk:没有数据库 book,或者这个用户不能使用它.");
    struct named_case {
        const char* why;
        QString password;
        QString password_file;
        ado::database_error failure;
        QString told;
    };
    // The first two cases share one driver error and differ only in the password file: with none
    // saved, the text names the missing path; with one saved, it is a refusal. State 08001 covers
    // a missing password, a wrong one, an unreachable server and a refused database, so those
    // cases are told apart by the driver's message alone.
    const named_case cases[] = {
        {"no password, none kept", {}, not_kept, error("08001", "fe_sendauth: no password supplied"),
         QStringLiteral("登录密码没有保存(") + not_kept + QStringLiteral(" 不存在),请输入密码.")},
        {"no password though one is kept", {}, kept, error("08001", "fe_sendauth: no password supplied"), refused},
        {"a wrong password", QStringLiteral("pw"), kept,
         error("08001", "FATAL: password authentication failed for user \"clerk\""), refused},
        {"SQL Server's refusal", QStringLiteral("pw"), kept, error("28000", "Login failed for user 'clerk'."), refused},
        {"no server there", QStringLiteral("pw"), kept,
         error("08001", "could not connect to server: Connection refused"),
         QStringLiteral("无法连接到服务器 db.example,5432.")},
        {"no such database", QStringLiteral("pw"), kept,
         error("08001", "FATAL:  database \"book\" does not exist"), no_book},
        {"no such database, told by its state", QStringLiteral("pw"), kept,
         error("3D000", "database \"book\" does not exist"), no_book},
        {"a database not this user's", QStringLiteral("pw"), kept,
         error("08001", "FATAL:  permission denied for database \"book\"\nDETAIL:  User does not have CONNECT privilege."),
         no_book},
        {"no rule of the server's for this login and database", QStringLiteral("pw"), kept,
         error("08001", "Verbindung zum Server fehlgeschlagen: FATAL:  no pg_hba.conf entry for host \"127.0.0.1\", "
                        "user \"clerk\", database \"book\", no encryption"),
         no_book},
        {"SQL Server's refusal for the database", QStringLiteral("pw"), kept,
         error("42000", "Cannot open database \"book\" requested by the login. The login failed."), no_book},
        {"anything else", QStringLiteral("pw"), kept, error("42000", "syntax error at or near \"x\""),
         QStringLiteral("syntax error at or near \"x\"")},
    };
    for (const named_case& c : cases) {
        jgdb_settings s = server;
        s.password = c.password;
        // EXPECT rather than ASSERT, so every case runs and each failure is labelled with its why.
        EXPECT_EQ(connection_failure_reason(dir.path(), c.password_file, s, c.failure), c.told) << c.why;
    }
}

// A file book is named with its path: not there, or not a file.
TEST(ConnectionFailure, AFileBookIsNamedWithItsPath)
{
    temp_dir dir;
    jgdb_settings book;
    book.provider = QStringLiteral("SQLite");
    // A file book keeps its path in server and has no database name.
    book.data_base_name.clear();
    const ado::database_error failure(QStringLiteral("SQLite"), QStringLiteral("unable to open"));
    // A relative path, expected back joined to dir.path(); its folder does not exist either.
    book.server = QStringLiteral("sub/missing.sqlite");
    EXPECT_EQ(connection_failure_reason(dir.path(), {}, book, failure),
              QStringLiteral("文件:") + dir.file(QStringLiteral("sub/missing.sqlite")) +
                  QStringLiteral("\r\n原因:文件不存在."));
    // A directory with the file's name: the path exists but is not a file, so the reason changes.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("folder.sqlite"))));
    book.server = dir.file(QStringLiteral("folder.sqlite"));
    EXPECT_EQ(connection_failure_reason(dir.path(), {}, book, failure),
              QStringLiteral("文件:") + dir.file(QStringLiteral("folder.sqlite")) +
                  QStringLiteral("\r\n原因:不是文件."));
}

} // namespace
