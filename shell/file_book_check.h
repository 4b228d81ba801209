#pragma once

#include "shell/write_fault.h"

#include "data/settings/jgdb_settings.h"

#include <QString>

// Why the file database the settings name cannot be used by this user: its folder (where
// SQLite keeps the book's -wal and -shm files beside it), the book, or those two files where
// they are, read-only for this user; or, once an open has failed, a disk with no room left.
// Once an open has failed, also a book that is no database: a folder, a file of 0 bytes, one
// whose content is not SQLite's, or one cut short of what its header says it holds. No failure for a server's settings, for a book that is not there in
// a folder this user may write (the connection dialog asks for it) and for an open that failed
// for any other reason.
write_failure file_book_problem(const QString& app_dir, const jgdb_settings& settings, bool open_failed);

// The program directory, or its settings file, that this user may not read (a folder shared by
// a group the user is not in): no failure when both can be read or are not there.
write_failure program_folder_problem(const QString& app_dir);

// The message of such a failure.
QString file_book_failure_text(const write_failure& failure);
