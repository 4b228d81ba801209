// Creates an empty storeroom file database from a schema script. Refuses to touch an existing
// file, so a mistyped path can never overwrite a database in use.

#include "platform/ado/database_error.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

void print_error(const QString& text)
{
    std::fprintf(stderr, "storeroom-createdb: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: storeroom-createdb <database file> <ddl file>\n");
        return 2;
    }
    const QString database_file = args.at(1);
    const QString ddl_file = args.at(2);

    if (QFileInfo::exists(database_file)) {
        print_error(QStringLiteral("the file exists already, nothing was changed: ") + database_file);
        return 1;
    }
    QFile ddl(ddl_file);
    if (!ddl.open(QIODevice::ReadOnly)) {
        print_error(QStringLiteral("cannot read the schema file ") + ddl_file + QStringLiteral(": ") +
                    ddl.errorString());
        return 1;
    }
    const QString script = QString::fromUtf8(ddl.readAll());
    if (script.trimmed().isEmpty()) {
        print_error(QStringLiteral("the schema file is empty: ") + ddl_file);
        return 1;
    }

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
