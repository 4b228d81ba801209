/*
 * Creates the first administrator: first a user type holding every permission bit, then a user of
 * that type with the password's digest. A type already stored under the same name is modified
 * instead of added, so a second try after a refused user reuses it. A digest that cannot be
 * computed stops everything before the database is touched.
 */
#include "shell/first_admin.h"

#include "data/clarquent_doc.h"
#include "data/listed_names.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/password_digest.h"

#include <algorithm>

QString first_admin_type_name()
{
    return QStringLiteral("系统管理员");
}

quint32 full_permission_word()
{
    // ORs every bit together; an empty permission_bits gives 0.
    quint32 word = 0;
    for (const quint32 bit : permission_bits)
        word |= bit;
    return word;
}

QString create_first_admin(ClarquentDoc& doc, const QString& name, const QString& password)
{
    const QString digest = digest_password(password);
    if (digest.isEmpty())
        return QStringLiteral("增加失败:不能计算密码摘要!");

    jguser_type type{first_admin_type_name(), full_permission_word()};
    std::vector<jguser_type> types;
    QString result = doc.load_user_type(types);
    if (result != result_ok)
        return result;
    const auto found = std::find_if(types.begin(), types.end(),
                                    [&](const jguser_type& t) { return t.name == type.name; });
    // A stored type found by name is overwritten with the full permission word; otherwise the type
    // is added.
    result = found != types.end() ? doc.modify_user_type(&type, *found) : doc.add_user_type(&type);
    if (result != result_ok)
        return result;

    jgUserInfo user;
    // Stored as the dialog checks it: blanks around it could never be typed at sign-in.
    user.name = listed_name(name);
    user.mima = digest;
    user.leibie = type.name;
    user.quanxian = type.quanxian;
    return doc.add_user_info(&user);
}
