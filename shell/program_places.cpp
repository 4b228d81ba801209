#include "shell/program_places.h"

#include <QDir>

namespace {

QString absolute(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

QString installed_data_dir(const QString& program_file_dir)
{
    return absolute(program_file_dir + QStringLiteral("/../share/storeroom"));
}

program_places choose_program_places(const QString& app_dir_variable, const QString& program_file_dir,
                                     bool installed, const QString& data_home)
{
    program_places places;
    const QString installed_dir = installed_data_dir(program_file_dir);
    if (!app_dir_variable.isEmpty())
        places.app_dir = absolute(app_dir_variable);
    else if (installed)
        places.app_dir = absolute(data_home + QStringLiteral("/storeroom"));
    else
        places.app_dir = absolute(program_file_dir);

    places.hanzi_table_path = (installed ? installed_dir : places.app_dir) + QStringLiteral("/HanziKu.dat");
    // Only the user's own folder is laid out: a directory named by the variable may be a share
    // that is not mounted just now, where a fresh book would stand in for the real one.
    if (installed && app_dir_variable.isEmpty())
        places.first_start_schema = installed_dir + QStringLiteral("/schema/sqlite.sql");
    places.user_files_dir = installed && !app_dir_variable.isEmpty()
                                ? absolute(data_home + QStringLiteral("/storeroom"))
                                : places.app_dir;
    return places;
}
