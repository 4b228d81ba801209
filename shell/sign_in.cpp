#include "shell/sign_in.h"

#include "data/convert.h"
#include "data/doc/result_text.h"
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
        // first whose digest the password verifies is the account.
        ado::recordset users =
            conn.execute(QStringLiteral("SELECT * FROM user_info WHERE name=?"), {account});
        bool found = false;
        jgUserInfo user;
        for (; !users.eof(); users.move_next()) {
            const QString mima = variant_to_string(users.collect_ref(u"mima"));
            if (verify_password(password, mima)) {
                user.name = variant_to_string(users.collect_ref(u"name"));
                user.mima = mima;
                user.leibie = variant_to_string(users.collect_ref(u"leibie"));
                found = true;
                break;
            }
        }
        if (!found)
            return refused(sign_in_result::wrong_credentials, QStringLiteral("账号或密码不正确!"));

        ado::recordset type =
            conn.execute(QStringLiteral("SELECT * FROM user_type WHERE name=? "), {user.leibie});
        if (type.eof())
            return refused(sign_in_result::no_permissions, QStringLiteral("不能读取用户权限!"));
        user.quanxian = unsigned(variant_to_int(type.collect_ref(u"quanxian")));

        sign_in_result r;
        r.outcome = sign_in_result::signed_in;
        r.user = user;
        return r;
    } catch (const ado::database_error& e) {
        return refused(sign_in_result::failed, database_error_text(e));
    }
}
