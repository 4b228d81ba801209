#pragma once

#include "data/settings/jgdb_settings.h"

#include <QString>

namespace ado {
class database_error;
}

// Why the connection the settings describe could not be opened, in the user's words: the
// lines the connection dialog shows with "连接失败!" and the start-up shows before it asks for
// settings. First a provider this system does not have, or a field of the dialog left empty
// that the settings' kind of book needs (the file, the server, the database, the login); then a
// file book: its path and why (not there, not a file, no database); a server: a password that
// is not stored, a login the server refused, a server that cannot be reached; else the
// database's own description. app_dir resolves a relative book; password_file is
// where the server's password is kept.
QString connection_failure_reason(const QString& app_dir, const QString& password_file,
                                  const jgdb_settings& settings, const ado::database_error& error);
