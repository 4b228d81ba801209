/*
 * Turns an ADO-style SQL Server connection string into a FreeTDS ODBC one. A Windows login, a
 * missing server or a missing user name is refused with a database_error. Also gives the settings
 * each SQL Server session runs first.
 */
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/odbc/server_port.h"

namespace ado::odbc {
namespace {

bool asks_for_windows_login(const connection_string& cs)
{
    // Any of these values under either key asks for a Windows login; values are trimmed and
    // compared case-insensitively.
    static const char16_t* yes[] = {u"SSPI", u"true", u"yes"};
    for (const QString& key : {QStringLiteral("Integrated Security"),
                              QStringLiteral("Trusted_Connection")}) {
        const QString value = cs.value(key).trimmed();
        for (const char16_t* y : yes)
            if (value.compare(QString::fromUtf16(y), Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

[[noreturn]] void refuse(const QString& text)
{
    throw database_error(source_name, text, E_FAIL_CODE);
}

} // namespace

QString sql_server_session_settings()
{
    // SQL Server counts LOCK_TIMEOUT in milliseconds, so a statement waits at most 100 ms for a
    // lock before it fails with error 1222.
    return QStringLiteral("SET LOCK_TIMEOUT 100");
}

QString freetds_connection_string(const connection_string& ado_string)
{
    if (asks_for_windows_login(ado_string))
        refuse(QStringLiteral("Integrated security (a Windows login) is not supported on this "
                              "system: give a user name and a password."));
    QString server = ado_string.value(QStringLiteral("Data Source")).trimmed();
    if (server.startsWith(u"tcp:", Qt::CaseInsensitive))
        server = server.mid(4).trimmed();
    if (server.isEmpty())
        refuse(QStringLiteral("No server is named in the connection string."));
    const QString user = ado_string.value(QStringLiteral("User ID"));
    if (user.isEmpty())
        refuse(QStringLiteral("No user name is given. Windows logins (integrated security) are "
                              "not supported on this system."));

    // "host,port" and "host\instance", as SQL Server clients write them; a port wins over an
    // instance name because it needs no lookup.
    const QString port = take_port(server);
    // When a port was taken, the instance name after a backslash is cut off, because the port
    // alone reaches the server.
    if (!port.isEmpty()) {
        const qsizetype backslash = server.indexOf(u'\\');
        if (backslash >= 0)
            server.truncate(backslash);
    }
    const qsizetype backslash = server.indexOf(u'\\');
    const QString host = backslash < 0 ? server : server.left(backslash);
    // Only the host before a backslash is replaced, so ".\SQLEXPRESS" becomes
    // "localhost\SQLEXPRESS".
    if (host == u"." || host.compare(u"(local)", Qt::CaseInsensitive) == 0)
        server.replace(0, host.size(), QStringLiteral("localhost"));
    // A text such as "\inst" names an instance with no host.
    if (server.isEmpty() || server.startsWith(u'\\'))
        refuse(QStringLiteral("No server is named in the connection string."));

    auto item = [](const char* key, const QString& value) {
        return QString::fromLatin1(key) + u'=' + connection_string::quote_odbc_value(value) + u';';
    };
    QString out = QStringLiteral("DRIVER={FreeTDS};") + item("SERVER", server);
    if (!port.isEmpty())
        out += item("PORT", port);
    const QString database = ado_string.value(QStringLiteral("Initial Catalog"));
    if (!database.isEmpty())
        out += item("DATABASE", database);
    // The password is written even when it is empty. Encryption is always required, and text goes
    // as UTF-8 under TDS 7.4.
    out += item("UID", user) + item("PWD", ado_string.value(QStringLiteral("Password")));
    return out + QStringLiteral("ClientCharset=UTF-8;TDS_Version=7.4;Encryption=require");
}

} // namespace ado::odbc
