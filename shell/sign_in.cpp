#include "shell/sign_in.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/result_text.h"
#include "data/doc/stored_user_types.h"
#include "data/listed_names.h"
#include "shell/password_digest.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

namespace {

sign_in_result refused(sign_in_result::outcome_kind kind, const QString& message)
{
    sign_in_result r;
    r.outcome = kind;
    r.message = message;
    return r;
}

} // namespace

sign_in_result sign_in_user(ado::connection& conn, const QString& account, const QString& password)
{
    if (account.isEmpty())
        return refused(sign_in_result::empty_account, QStringLiteral("请输入账号!"));
    try {
        // A database that matches names without regard to case may return several rows: the
        // first whose digest the password verifies is the account. A name stored with blanks
        // at its ends is signed in by the name the lists show, so the users listed alike
        // follow.
        bool found = false;
        QString stored_leibie;
        jgUserInfo user;
        // Read through the users' column table; the digest, which no list reads, and the type
        // name as stored, which names the user's type (stored_user_types), beside it.
        const auto take_verified = [&](ado::recordset& users, bool listed_alike_only) {
            if (users.eof())
                return;
            const user_reader reader(users);
            for (; !found && !users.eof(); users.move_next()) {
                const jgUserInfo listed = read_keyed_row(reader, users);
                if (listed_alike_only && !same_listed_name(listed.name, account))
                    continue;
                const QString mima = variant_to_string(users.collect_ref(u"mima"));
                if (verify_password(password, mima)) {
                    user = listed;
                    user.mima = mima;
                    stored_leibie = users.collect_ref(u"leibie").text_payload();
                    found = true;
                }
            }
        };
        // In the lists' order, so that of two accounts alike the first listed is the one on
        // a server book as on the file.
        const sql_where by_name{QStringLiteral("name=?"), {ado::variant(account)}};
        ado::recordset named = conn.execute(list_select(u"user_info", by_name), by_name.params);
        take_verified(named, false);
        if (!found) {
            ado::recordset all = conn.execute(list_select(u"user_info"));
            take_verified(all, true);
        }
        if (!found)
            return refused(sign_in_result::wrong_credentials, QStringLiteral("账号或密码不正确!"));

        const std::optional<unsigned> rights = stored_user_types(conn).rights_of(stored_leibie);
        if (!rights)
            return refused(sign_in_result::no_permissions, QStringLiteral("不能读取用户权限!"));
        user.quanxian = *rights;

        sign_in_result r;
        r.outcome = sign_in_result::signed_in;
        r.user = user;
        return r;
    } catch (const ado::database_error& e) {
        return refused(sign_in_result::failed, database_error_text(e));
    }
}
