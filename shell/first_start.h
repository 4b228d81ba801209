#pragma once

#include "shell/write_fault.h"

#include <QString>

// The first start of an installed program in the user's data folder: when the program
// directory holds no settings file yet, the directory is made, the embedded book book_db.sqlite
// is created from the schema script (a book already there is kept as it is) and the settings
// file is written naming it, as scripts/run lays out run/. A directory with a settings file is
// left alone. Returns no failure, or the folder or file that could not be made and why (the
// directory is then as the failure left it, never with a settings file naming a book that was
// not made).
write_failure lay_out_first_start(const QString& app_dir, const QString& schema_path);

// The message of a failed layout.
QString first_start_failure_text(const write_failure& failure);
