#pragma once

#include <QString>

namespace ado {
class connection;
}

// Whether a password is the current one of a user: his row is read by its key (a name stored
// with blanks, or twice, never stands for it) and the password is verified against its digest in
// code. Runs outside any transaction.
struct password_check {
    enum outcome_kind { matches, wrong, failed };
    outcome_kind outcome = failed;
    QString error; // the database error text when failed
};

// Never throws: a database error (a closed connection too) gives outcome failed.
password_check check_current_password(ado::connection* conn, std::int64_t user_key,
                                      const QString& password);
