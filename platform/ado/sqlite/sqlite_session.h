#pragma once

#include "platform/ado/session.h"

#include <QString>

#include <memory>

namespace ado::sqlite {

// The journal an open gives the file: WAL, or the one the file has until session::use_wal().
enum class journal { wal, as_found };

// Opens an existing SQLite database file (never creates one, nor takes an empty file for one):
// WAL journal (or as found), a busy timeout, and the DateDiff and getdate functions registered.
// Throws database_error.
std::unique_ptr<session> open_session(const QString& file_path, journal mode = journal::wal);

// Creates a new, empty database file and runs the given DDL script in it (used to lay out a
// fresh installation). Fails when the file exists already.
void create_database(const QString& file_path, const QString& ddl_script);

} // namespace ado::sqlite
