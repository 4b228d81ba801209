#pragma once

#include "data/records/jguserinfo.h"

#include <QString>

namespace ado {
class connection;
}

// One sign-in attempt, checked with queries of its own on a connection, outside any
// transaction. The user row is looked up by name (a bound value, so no typed text can change
// the statement) and the password is verified against the row's digest in code.
struct sign_in_result {
    enum outcome_kind { signed_in, empty_account, wrong_credentials, no_permissions, failed };
    outcome_kind outcome = failed;
    // What to show under "登录失败"; empty when signed in.
    QString message;
    // When signed in: name, mima and leibie as the database holds them, and the permission
    // word of the user's type.
    jgUserInfo user;
};

// Never throws: a database error becomes outcome failed with the database error text.
sign_in_result sign_in_user(ado::connection& conn, const QString& account,
                            const QString& password);
