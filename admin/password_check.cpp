#include "admin/password_check.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/password_digest.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

password_check check_current_password(ado::connection* conn, const QString& name,
                                      const QString& password)
{
    password_check r;
    if (!conn || !conn->is_open()) {
        r.error = text_connection_closed;
        return r;
    }
    try {
        // A database that matches names without regard to case may return several rows: any
        // whose digest the password verifies will do.
        ado::recordset users =
            conn->execute(QStringLiteral("SELECT * FROM user_info  WHERE name=?"), {name});
        r.outcome = password_check::wrong;
        for (; !users.eof(); users.move_next()) {
            if (verify_password(password, variant_to_string(users.collect_ref(u"mima")))) {
                r.outcome = password_check::matches;
                break;
            }
        }
    } catch (const ado::database_error& e) {
        r.outcome = password_check::failed;
        r.error = database_error_text(e);
    }
    return r;
}
