/*
 * Builds this start's app_environment. program_places chooses the program, hanzi-table,
 * first-start and user-file places from STOREROOM_APP_DIR, the program file's directory, whether
 * an installed data directory exists there, and the user's data folder. The lock directory and the
 * profile path are set here.
 */
#include "shell/app_environment.h"

#include "resources/strings/app_strings.h"
#include "shell/program_places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

app_environment default_environment()
{
    const QString program_file_dir = QCoreApplication::applicationDirPath();
    const program_places places = choose_program_places(
        qEnvironmentVariable("STOREROOM_APP_DIR"), program_file_dir,
        QFileInfo(installed_data_dir(program_file_dir)).isDir(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));

    app_environment env;
    env.app_dir = places.app_dir;
    env.hanzi_table_path = places.hanzi_table_path;
    env.first_start_schema = places.first_start_schema;
    env.user_files_dir = places.user_files_dir;

    env.lock_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty runtime location falls back to the system's temporary directory.
    if (env.lock_dir.isEmpty())
        env.lock_dir = QDir::tempPath();

    // With configuration directory C, profile key K and title T, the path is C/K/T.ini.
    env.profile_path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       u'/' + res::profile_key() + u'/' + res::app_title() +
                       QStringLiteral(".ini");
    return env;
}
