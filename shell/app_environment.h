#pragma once

#include <QString>

// Where the program finds its files. Tests point every entry at a temporary directory.
struct app_environment {
    // The program's directory: settings, password file, database, hanzi table, background
    // image and remembered accounts are named relative to it. No trailing separator.
    QString app_dir;
    // Directory of the single-instance lock file.
    QString lock_dir;
    // The per-user profile file (the look, the main window's geometry).
    QString profile_path;
};

// STOREROOM_APP_DIR when set, else the directory of the program file (never the working
// directory); the user's runtime directory (the temporary directory when there is none); the
// profile under the profile key in the user's configuration directory. Needs the application
// object.
app_environment default_environment();
