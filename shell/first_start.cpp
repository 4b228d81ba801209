#include "shell/first_start.h"

#include "platform/ado/database_error.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString book_name = QStringLiteral("book_db.sqlite");

QString create_book(const QString& book, const QString& schema_path)
{
    QFile schema(schema_path);
    if (!schema.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the schema ") + schema_path + QStringLiteral(": ") +
               schema.errorString();
    // Made under another name and then renamed, so a start killed half-way leaves no half book
    // that the next start would take as the user's.
    const QString partial = book + QStringLiteral(".new");
    QFile::remove(partial);
    try {
        ado::sqlite::create_database(partial, QString::fromUtf8(schema.readAll()));
    } catch (const ado::database_error& e) {
        return QStringLiteral("cannot create ") + book + QStringLiteral(": ") + e.description();
    }
    if (!QFile::rename(partial, book)) {
        QFile::remove(partial);
        return QStringLiteral("cannot create ") + book;
    }
    return {};
}

} // namespace

QString lay_out_first_start(const QString& app_dir, const QString& schema_path)
{
    const QString ini = app_dir + QStringLiteral("/mervik.ini");
    if (QFileInfo::exists(ini))
        return {};
    if (!QDir().mkpath(app_dir))
        return QStringLiteral("cannot make the directory ") + app_dir;

    const QString book = app_dir + u'/' + book_name;
    if (!QFileInfo::exists(book)) {
        const QString failed = create_book(book, schema_path);
        if (!failed.isEmpty())
            return failed;
    }

    // The settings scripts/run writes: the file database selected by an empty database name.
    // Written whole, so an interrupted first start leaves no half settings file behind.
    QSaveFile file(ini);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[ado]\nprovider=SQLite\nserver=" + book_name.toUtf8() +
                   "\ndata_base_name=\nuser_name=\n") < 0 ||
        !file.commit())
        return QStringLiteral("cannot write ") + ini + QStringLiteral(": ") + file.errorString();
    return {};
}
