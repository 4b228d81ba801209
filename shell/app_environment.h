#pragma once

#include <QString>

// Where the program finds its files. Tests point every entry at a temporary directory.
struct app_environment {
    // The program's directory: settings, password file, database, background image and
    // remembered accounts are named relative to it. No trailing separator.
    QString app_dir;
    // The hanzi table: the one in the program's directory, or the installed one.
    QString hanzi_table_path;
    // When set, the program's directory is laid out on its first start with an embedded book
    // made from this schema (first_start.h); empty: the directory is used as it is found.
    QString first_start_schema;
    // Directory of the single-instance lock file.
    QString lock_dir;
    // The per-user profile file (the look, the main window's geometry).
    QString profile_path;
    // The folder of the account's own files (program_places.h); empty: app_dir.
    QString user_files_dir;
};

// The places of program_places.h for this start: STOREROOM_APP_DIR, the directory of the
// program file (never the working directory), whether the program is installed there, and
// the user's data folder ($XDG_DATA_HOME); the user's runtime directory (the temporary
// directory when there is none); the profile under the profile key in the user's
// configuration directory. Needs the application object.
app_environment default_environment();
