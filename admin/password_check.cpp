/*
 * Reads the user's row by its key on the given connection and verifies the typed password against
 * the stored digest, reporting matches, wrong or failed.
 */
#include "admin/password_check.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/password_digest.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

password_check check_current_password(ado::connection* conn, std::int64_t user_key,
                                      const QString& password)
{
    password_check r;
    // A null or closed connection returns failed, the default outcome, with the closed-connection
    // text.
    if (!conn || !conn->is_open()) {
        r.error = text_connection_closed;
        return r;
    }
    try {
        ado::recordset user =
            conn->open_row(QStringLiteral("user_info"), ado::variant(user_key));
        // A key with no row counts as wrong, not failed.
        r.outcome = !user.eof() && verify_password(password, variant_to_string(user.collect_ref(u"mima")))
                        ? password_check::matches
                        : password_check::wrong;
    } catch (const ado::database_error& e) {
        r.outcome = password_check::failed;
        r.error = database_error_text(e);
    }
    return r;
}
