// Creates an empty storeroom book from a schema script: a file database, a folder of one that
// every member of a group can use as the program directory (--shared), or a database on a
// PostgreSQL server. Refuses to touch an existing file, a folder that holds files or a database
// that holds tables, so a mistyped name can never overwrite a book in use.

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_session.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

void print_error(const QString& text)
{
    std::fprintf(stderr, "storeroom-createdb: %s\n", text.toLocal8Bit().constData());
}

const char* const usage =
    "usage: storeroom-createdb <database file> <ddl file>\n"
    "       storeroom-createdb --shared <group> <folder> <ddl file>\n"
    "       storeroom-createdb --postgresql <host[,port]> <database> <login> <ddl file>\n"
    "       (the login's password is asked on the terminal, or read from standard input)\n";

const QString book_name = QStringLiteral("book_db.sqlite");

// Reads the schema script; empty (and told) when it cannot be read or holds nothing.
QString read_script(const QString& ddl_file)
{
    QFile ddl(ddl_file);
    if (!ddl.open(QIODevice::ReadOnly)) {
        print_error(QStringLiteral("cannot read the schema file ") + ddl_file + QStringLiteral(": ") +
                    ddl.errorString());
        return {};
    }
    const QString script = QString::fromUtf8(ddl.readAll());
    if (script.trimmed().isEmpty())
        print_error(QStringLiteral("the schema file is empty: ") + ddl_file);
    return script.trimmed().isEmpty() ? QString() : script;
}

bool create_book(const QString& database_file, const QString& script)
{
    try {
        ado::sqlite::create_database(database_file, script);
    } catch (const ado::database_error& e) {
        print_error(QStringLiteral("cannot create ") + database_file + QStringLiteral(": ") +
                    e.description());
        return false;
    }
    return true;
}

// Gives the file or folder to the group with that mode; false (told) when it cannot.
bool give_to_group(const QString& path, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), uid_t(-1), group) != 0 || ::chmod(name.constData(), mode) != 0) {
        print_error(QStringLiteral("cannot give ") + path + QStringLiteral(" to the group: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// A folder every member of the group reads and writes: set-group-ID, so what anyone makes in
// it belongs to the group; the book and its settings group-writable. SQLite gives the book's
// -wal and -shm files the book's mode whatever the maker's umask, and the program replaces
// mervik.ini keeping its mode, so the folder stays usable by all of them.
int make_shared_folder(const QString& group_name, const QString& folder, const QString& ddl_file)
{
    const group* grp = ::getgrnam(group_name.toLocal8Bit().constData());
    if (!grp) {
        print_error(QStringLiteral("there is no group ") + group_name + QStringLiteral(", nothing was changed"));
        return 1;
    }
    const gid_t gid = grp->gr_gid;
    const QFileInfo info(folder);
    if (info.exists() && (!info.isDir() || !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))) {
        print_error(QStringLiteral("the folder is not empty, nothing was changed: ") + folder);
        return 1;
    }
    const QString script = read_script(ddl_file);
    if (script.isEmpty())
        return 1;
    // The folders made here, the deepest first: the folder and every parent that was not there.
    QStringList made_folders;
    for (QString dir = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path())
        made_folders << dir;
    if (!QDir().mkpath(folder)) {
        for (const QString& dir : made_folders)
            QDir().rmdir(dir);
        print_error(QStringLiteral("cannot make the folder ") + folder);
        return 1;
    }
    const QString book = folder + u'/' + book_name;
    const QString ini = folder + QStringLiteral("/mervik.ini");
    // A refusal half-way leaves nothing behind: what was made here goes again, the folders too
    // that were made here, parents included.
    const auto undone = [&] {
        for (const QString& made : {book, book + QStringLiteral("-wal"), book + QStringLiteral("-shm"), ini})
            QFile::remove(made);
        for (const QString& dir : made_folders)
            QDir().rmdir(dir);
        print_error(QStringLiteral("nothing was changed"));
        return 1;
    };
    if (!give_to_group(folder, gid, S_ISGID | 0770))
        return undone();

    if (!create_book(book, script))
        return undone();
    try {
        // The program's own open turns the book to write-ahead logging; done here, once.
        ado::connection conn;
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + book);
    } catch (const ado::database_error& e) {
        print_error(QStringLiteral("cannot open ") + book + QStringLiteral(": ") + e.description());
        return undone();
    }
    QSaveFile settings(ini);
    const QByteArray content =
        "[ado]\nprovider=SQLite\nserver=" + book_name.toUtf8() + "\ndata_base_name=\nuser_name=\n";
    if (!settings.open(QIODevice::WriteOnly) || settings.write(content) != content.size() ||
        !settings.commit()) {
        print_error(QStringLiteral("cannot write ") + ini + QStringLiteral(": ") + settings.errorString());
        return undone();
    }
    if (!give_to_group(book, gid, 0660) || !give_to_group(ini, gid, 0660))
        return undone();
    std::printf("created %s for the group %s; its members start the program with\n"
                "  STOREROOM_APP_DIR=%s storeroom\n",
                QFileInfo(folder).absoluteFilePath().toLocal8Bit().constData(),
                group_name.toLocal8Bit().constData(),
                QFileInfo(folder).absoluteFilePath().toLocal8Bit().constData());
    return 0;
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

// The database is made when the login may make it, else it must exist (made by the server's
// administrator, owned by the login) and hold no tables. The book's own database is tried first:
// a server set up for the program may let the login reach that one and no other.
int create_on_postgresql(const QString& server, const QString& database, const QString& login,
                         const QString& ddl_file)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(database).hasMatch()) {
        print_error(QStringLiteral("a database name is letters, digits and _: ") + database);
        return 1;
    }
    const QString script = read_script(ddl_file);
    if (script.isEmpty())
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
    // The schema runs as written, untranslated: straight through the driver.
    auto open_book = [&](ado::connection& book) {
        book.open_odbc(ado::odbc::postgresql_connection_string(ado_string(database)));
    };
    const auto failed = [&](const ado::database_error& e) {
        print_error(QStringLiteral("cannot create ") + database + QStringLiteral(": ") + e.description());
        return 1;
    };
    ado::connection book;
    try {
        open_book(book);
    } catch (const ado::database_error& not_there) {
        // Not there yet, or not to be reached: the login makes it when it may.
        try {
            ado::connection admin;
            admin.open(ado_string(QStringLiteral("postgres")).to_string());
            if (!admin.execute(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                               {ado::variant(database)})
                     .eof())
                return failed(not_there);
            admin.execute(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(database));
        } catch (const ado::database_error&) {
            // The book's own failure says more than the maintenance database's.
            return failed(not_there);
        }
        try {
            open_book(book);
        } catch (const ado::database_error& e) {
            return failed(e);
        }
    }
    try {
        if (!book.execute(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema()"))
                 .eof()) {
            print_error(QStringLiteral("the database holds tables already, nothing was changed: ") +
                        database);
            return 1;
        }
        book.execute(script);
    } catch (const ado::database_error& e) {
        return failed(e);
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
    if (args.size() == 2 && (args.at(1) == u"--help" || args.at(1) == u"-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.size() == 2 && args.at(1) == u"--version") {
        std::printf("storeroom-createdb %s\n", STOREROOM_VERSION);
        return 0;
    }
    if (args.size() == 6 && args.at(1) == u"--postgresql")
        return create_on_postgresql(args.at(2), args.at(3), args.at(4), args.at(5));
    if (args.size() == 5 && args.at(1) == u"--shared")
        return make_shared_folder(args.at(2), args.at(3), args.at(4));
    if (args.size() != 3 || args.at(1).startsWith(u"--")) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString database_file = args.at(1);
    const QString ddl_file = args.at(2);

    if (QFileInfo::exists(database_file)) {
        print_error(QStringLiteral("the file exists already, nothing was changed: ") + database_file);
        return 1;
    }
    const QString script = read_script(ddl_file);
    if (script.isEmpty() || !create_book(database_file, script))
        return 1;
    std::printf("created %s\n", QFileInfo(database_file).absoluteFilePath().toLocal8Bit().constData());
    return 0;
}
