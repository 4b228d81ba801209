#pragma once

#include <QString>

// Where the program keeps its files and finds the files it was installed with.
struct program_places {
    // The program directory (see app_environment::app_dir).
    QString app_dir;
    // The hanzi table to load.
    QString hanzi_table_path;
    // The schema that an empty program directory's embedded book is made from on the first
    // start; empty when the directory is used as it is found.
    QString first_start_schema;
    // The folder of the account's own files (the password file, the names that signed in
    // before): app_dir, or the user's data folder when an installed program is started on a
    // directory named by the variable, which the users of the machine may share.
    QString user_files_dir;

    friend bool operator==(const program_places&, const program_places&) = default;
};

// The installed files of a program file in <prefix>/bin: <prefix>/share/storeroom. The program
// counts as installed when that directory exists.
QString installed_data_dir(const QString& program_file_dir);

// The places for a start. app_dir_variable (STOREROOM_APP_DIR) names the program directory
// whenever it is set. Otherwise an installed program uses the user's data folder
// (data_home/storeroom), laid out on its first start from the installed schema, and any other
// program (a build tree, scripts/run) the directory of its program file. An installed program
// reads the installed hanzi table; any other the one in its program directory. Relative paths
// are taken from the working directory.
program_places choose_program_places(const QString& app_dir_variable, const QString& program_file_dir,
                                     bool installed, const QString& data_home);
