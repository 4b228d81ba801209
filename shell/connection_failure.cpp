#include "shell/connection_failure.h"

#include "shell/file_book_check.h"

#include "platform/ado/database_error.h"
#include "platform/ado/provider_kind.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the settings leave out or name wrong, which the connection refuses them for before any
// server is asked, in the order it asks: the field of the connection dialog to fill in; empty
// when nothing.
QString missing_field(const jgdb_settings& settings)
{
    const QString provider = settings.provider.trimmed();
    switch (ado::kind_of_provider(provider)) {
    case ado::provider_kind::unknown:
        return provider.isEmpty() ? QStringLiteral("没有填写数据源类型.")
                                  : QStringLiteral("不认识数据源类型 ") + provider +
                                        QStringLiteral(",请填写 SQLite(数据库文件)、PostgreSQL 或 SQLNCLI11(SQL Server).");
    case ado::provider_kind::file:
        return settings.server.trimmed().isEmpty() ? QStringLiteral("没有填写数据库文件,请在服务器名称/IP中填写它的路径.")
                                                   : QString();
    case ado::provider_kind::sql_server:
    case ado::provider_kind::postgresql:
        break;
    }
    if (settings.server.trimmed().isEmpty())
        return QStringLiteral("没有填写服务器名称/IP.");
    // Without one the settings name a file book, whose string carries no database and no login.
    if (settings.data_base_name.trimmed().isEmpty())
        return QStringLiteral("没有填写数据库名称.");
    if (settings.user_name.trimmed().isEmpty())
        return QStringLiteral("没有填写登陆用户名.");
    return {};
}

} // namespace

QString connection_failure_reason(const QString& app_dir, const QString& password_file,
                                  const jgdb_settings& settings, const ado::database_error& error)
{
    if (const QString missing = missing_field(settings); !missing.isEmpty())
        return missing;
    if (settings.data_base_name.isEmpty()) {
        const QString book = QDir::cleanPath(QDir(app_dir).absoluteFilePath(settings.server));
        if (!settings.server.isEmpty() && !QFileInfo::exists(book))
            return failure_lines({book, false, write_fault::missing, {}});
        if (const write_failure problem = file_book_problem(app_dir, settings, true); problem.failed())
            return failure_lines(problem);
        return error.description();
    }
    // No password where none was ever kept on this account: no login can work.
    if (!settings.user_name.isEmpty() && settings.password.isEmpty() && !QFileInfo::exists(password_file))
        return QStringLiteral("登录密码没有保存(") + password_file + QStringLiteral(" 不存在),请输入密码.");
    // The drivers report a refused login as a failed connection too (08001): their words tell.
    const QString& state = error.sqlstate();
    const QString& said = error.description();
    const bool refused = state.startsWith(u"28") ||
                         said.contains(u"authentication failed", Qt::CaseInsensitive) ||
                         said.contains(u"Login failed", Qt::CaseInsensitive) ||
                         said.contains(u"no password supplied", Qt::CaseInsensitive) ||
                         (said.contains(u"role", Qt::CaseInsensitive) &&
                          said.contains(u"does not exist", Qt::CaseInsensitive));
    // A login the server refuses for the database: none of that name, or not this user's (no
    // rule of the server's lets this login in to it). SQL Server's words for it say the login
    // failed too, so they are asked first.
    const QString book_named = QStringLiteral("database \"%1\"").arg(settings.data_base_name);
    const bool refused_for_book =
        state == u"3D000" || said.contains(u"Cannot open database", Qt::CaseInsensitive) ||
        said.contains(book_named + QStringLiteral(" does not exist"), Qt::CaseInsensitive) ||
        (said.contains(u"no pg_hba.conf entry", Qt::CaseInsensitive) && said.contains(book_named)) ||
        said.contains(u"permission denied for database", Qt::CaseInsensitive) ||
        said.contains(u"CONNECT privilege", Qt::CaseInsensitive);
    if (refused_for_book)
        return QStringLiteral("服务器拒绝了登录 ") + settings.user_name + QStringLiteral(":没有数据库 ") +
               settings.data_base_name + QStringLiteral(",或者这个用户不能使用它.");
    if (refused)
        return QStringLiteral("服务器拒绝了登录 ") + settings.user_name +
               QStringLiteral(":用户名或密码不正确.");
    if (state.startsWith(u"08") || error.connection_lost())
        return QStringLiteral("无法连接到服务器 ") + settings.server + QStringLiteral(".");
    return said;
}
