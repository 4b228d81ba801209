// Creates an empty storeroom book from a schema script: a file database, or a database on a
// PostgreSQL server. Refuses to touch an existing file or a database that holds tables, so a
// mistyped name can never overwrite a book in use.

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void print_error(const QString& text)
{
    std::fprintf(stderr, "storeroom-createdb: %s\n", text.toLocal8Bit().constData());
}

int usage()
{
    std::fprintf(stderr,
                 "usage: storeroom-createdb <database file> <ddl file>\n"
                 "       storeroom-createdb --postgresql <host[,port]> <database> <login> <ddl file>\n"
                 "       (the login's password is asked on the terminal, or read from standard input)\n");
    return 2;
}

// One line from standard input, not echoed when it is a terminal.
QString read_password()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "password: ");
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

QString read_script(const QString& ddl_file, bool& ok)
{
    ok = false;
    QFile ddl(ddl_file);
    if (!ddl.open(QIODevice::ReadOnly)) {
        print_error(QStringLiteral("cannot read the schema file ") + ddl_file + QStringLiteral(": ") +
                    ddl.errorString());
        return {};
    }
    const QString script = QString::fromUtf8(ddl.readAll());
    if (script.trimmed().isEmpty()) {
        print_error(QStringLiteral("the schema file is empty: ") + ddl_file);
        return {};
    }
    ok = true;
    return script;
}

int create_file(const QString& database_file, const QString& ddl_file)
{
    if (QFileInfo::exists(database_file)) {
        print_error(QStringLiteral("the file exists already, nothing was changed: ") + database_file);
        return 1;
    }
    bool ok = false;
    const QString script = read_script(ddl_file, ok);
    if (!ok)
        return 1;
    try {
        ado::sqlite::create_database(database_file, script);
    } catch (const ado::database_error& e) {
        print_error(QStringLiteral("cannot create ") + database_file + QStringLiteral(": ") +
                    e.description());
        return 1;
    }
    std::printf("created %s\n", QFileInfo(database_file).absoluteFilePath().toLocal8Bit().constData());
    return 0;
}

// The database is made when the login may make it, else it must exist (made by the server's
// administrator, owned by the login) and hold no tables.
int create_on_postgresql(const QString& server, const QString& database, const QString& login,
                         const QString& ddl_file)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(database).hasMatch()) {
        print_error(QStringLiteral("a database name is letters, digits and _: ") + database);
        return 1;
    }
    bool ok = false;
    const QString script = read_script(ddl_file, ok);
    if (!ok)
        return 1;
    const QString password = read_password();
    auto ado_string = [&](const QString& db) {
        ado::connection_string cs;
        cs.set(QStringLiteral("Provider"), QStringLiteral("PostgreSQL"));
        cs.set(QStringLiteral("Data Source"), server);
        cs.set(QStringLiteral("Initial Catalog"), db);
        cs.set(QStringLiteral("User ID"), login);
        cs.set(QStringLiteral("Password"), password);
        return cs;
    };
    try {
        {
            ado::connection admin;
            admin.open(ado_string(QStringLiteral("postgres")).to_string());
            if (admin.execute(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                              {ado::variant(database)})
                    .eof())
                admin.execute(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0")
                                  .arg(database));
        }
        ado::connection book;
        // The schema runs as written, untranslated: straight through the driver.
        book.open_odbc(ado::odbc::postgresql_connection_string(ado_string(database)));
        if (!book.execute(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema()"))
                 .eof()) {
            print_error(QStringLiteral("the database holds tables already, nothing was changed: ") +
                        database);
            return 1;
        }
        book.execute(script);
    } catch (const ado::database_error& e) {
        print_error(QStringLiteral("cannot create ") + database + QStringLiteral(": ") +
                    e.description());
        return 1;
    }
    std::printf("created %s on %s\n", database.toLocal8Bit().constData(),
                server.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == u"--postgresql")
        return create_on_postgresql(args.at(2), args.at(3), args.at(4), args.at(5));
    if (args.size() != 3 || args.at(1).startsWith(u"--"))
        return usage();
    return create_file(args.at(1), args.at(2));
}
