#include "shell/app_environment.h"

#include "resources/strings/app_strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

app_environment default_environment()
{
    app_environment env;
    QString dir = qEnvironmentVariable("STOREROOM_APP_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    env.app_dir = QDir::cleanPath(QDir(dir).absolutePath());

    env.lock_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (env.lock_dir.isEmpty())
        env.lock_dir = QDir::tempPath();

    env.profile_path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       u'/' + res::profile_key() + u'/' + res::app_title() +
                       QStringLiteral(".ini");
    return env;
}
