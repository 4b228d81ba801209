#pragma once

#include <QString>

// The first start of an installed program in the user's data folder: when the program
// directory holds no settings file yet, the directory is made, the embedded book book_db.sqlite
// is created from the schema script (a book already there is kept as it is) and the settings
// file is written naming it, as scripts/run lays out run/. A directory with a settings file is
// left alone. Returns an empty text, or what failed (the directory is then as the failure left
// it, never with a settings file naming a book that was not made).
QString lay_out_first_start(const QString& app_dir, const QString& schema_path);
