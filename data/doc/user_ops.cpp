#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/text_checks.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"

#include <functional>

// Users and user types. Changes to user types are not logged; changes to users are. Both
// tables are keyed by name by convention only: the adds refuse a name that is there already
// (exact comparison, as the name columns use a binary collation). No change may take the
// user-management right from the last user who holds it, a type that users have cannot go,
// and the signed-in user cannot delete himself.

namespace {

ado::variant word(unsigned quanxian)
{
    // VT_UI4 reaches the int column as its signed bit pattern, so bit 31 survives.
    return ado::variant(std::uint32_t(quanxian));
}

// Users whose type holds the user-management right (0x1).
std::size_t user_admins(operation& op)
{
    return op
        .execute(QStringLiteral("SELECT user_info.name FROM user_info, user_type "
                                "WHERE user_info.leibie = user_type.name "
                                "AND (user_type.quanxian & 1) = 1"))
        .record_count();
}

// Runs change; refuses (and the frame rolls the change back) when it took the user-management
// right from the last user who held it, since nobody could then manage users again.
QString keeping_a_user_admin(operation& op, const std::function<QString()>& change)
{
    const bool had_one = user_admins(op) > 0;
    const QString result = change();
    if (result == result_ok && had_one && user_admins(op) == 0)
        return text_last_user_admin;
    return result;
}

// The rows as the lists read them; a change checks the stored row through the same reading.
jguser_type read_user_type(const ado::recordset& rs)
{
    jguser_type r;
    r.name = variant_to_string(rs.collect_ref(u"name"));
    r.quanxian = unsigned(variant_to_int(rs.collect_ref(u"quanxian")));
    return r;
}

jgUserInfo read_user(const ado::recordset& rs)
{
    jgUserInfo r;
    r.name = variant_to_string(rs.collect_ref(u"name"));
    r.leibie = variant_to_string(rs.collect_ref(u"leibie"));
    return r;
}

} // namespace

const QString text_last_user_admin =
    QStringLiteral("操作失败：系统中至少要保留一个拥有用户管理权限的用户！");
const QString text_user_type_in_use = QStringLiteral("删除失败：还有用户属于这个用户类别！");
const QString text_delete_self = QStringLiteral("删除失败：不能删除当前登录的用户！");

QString ClarquentDoc::load_user_type(std::vector<jguser_type>& out)
{
    return run_load([&](operation& op) -> QString {
        ado::recordset rs = op.execute(QStringLiteral("SELECT * FROM user_type "));
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_user_type(rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_user_type(jguser_type* record)
{
    // Stored as the list reads it back.
    record->name = record->name.trimmed();
    if (const QString refused = text_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return op.insert_unique(
                QStringLiteral(" SELECT * FROM user_type WHERE name=? "), record->name,
                QStringLiteral("增加失败:要添加的类别名称已经存在!."),
                QStringLiteral("INSERT INTO  user_type(name,quanxian)  VALUES(?,?) "),
                {ado::variant(record->name), word(record->quanxian)});
        },
        std::nullopt);
}

QString ClarquentDoc::modify_user_type(jguser_type* record, const jguser_type& opened)
{
    record->name = record->name.trimmed();
    if (const QString refused = text_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return keeping_a_user_admin(op, [&]() -> QString {
                ado::recordset row = op.open_named_row(u"user_type", record->name);
                if (row.eof())
                    return QStringLiteral("要修改的用户类别不存在,可能已经被删除了");
                if (const jguser_type stored = read_user_type(row); !(stored == opened)) {
                    *record = stored;
                    return text_changed_meanwhile;
                }
                row.set_collect(u"quanxian", word(record->quanxian));
                row.update();
                return result_ok;
            });
        },
        std::nullopt);
}

QString ClarquentDoc::delete_user_type(const QString& name)
{
    return run_change(
        [&](operation& op) -> QString {
            // Its users could no longer sign in.
            if (!op.open(QStringLiteral("SELECT * FROM user_info WHERE leibie=?"), {ado::variant(name)})
                     .eof())
                return text_user_type_in_use;
            op.execute(QStringLiteral("DELETE FROM user_type WHERE name=? "),
                       {op.stored_name(u"user_type", name)});
            return result_ok;
        },
        std::nullopt);
}

QString ClarquentDoc::load_user_info(std::vector<jgUserInfo>& out)
{
    // The digest is never read back: only the sign-in checks it, with a query of its own.
    return run_load([&](operation& op) -> QString {
        ado::recordset rs = op.execute(QStringLiteral("SELECT * FROM user_info "));
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_user(rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_user_info(jgUserInfo* record)
{
    record->name = record->name.trimmed();
    record->leibie = record->leibie.trimmed();
    if (const QString refused = text_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return op.insert_unique(
                QStringLiteral(" SELECT * FROM user_info WHERE name=? "), record->name,
                QStringLiteral("增加失败:要添加的名称已经存在!."),
                QStringLiteral("INSERT INTO  user_info (name,leibie,mima)  VALUES (?,?,?) "),
                {ado::variant(record->name), ado::variant(record->leibie),
                 ado::variant(record->mima)});
        },
        log_spec{QStringLiteral("增加用户:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_user_info(jgUserInfo* record, const jgUserInfo& opened,
                                      int write_mima, int write_leibie)
{
    record->name = record->name.trimmed();
    record->leibie = record->leibie.trimmed();
    if (const QString refused = text_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return keeping_a_user_admin(op, [&]() -> QString {
                ado::recordset row = op.open_named_row(u"user_info", record->name);
                if (row.eof())
                    return QStringLiteral("要修改的用户不存在,可能已经被删除了");
                // The list shows name and type; a password change alone is held to the old
                // password instead.
                if (const jgUserInfo stored = read_user(row);
                    write_leibie && (stored.name != opened.name || stored.leibie != opened.leibie)) {
                    *record = stored;
                    return text_changed_meanwhile;
                }
                if (write_leibie)
                    row.set_collect(u"leibie", ado::variant(record->leibie));
                if (write_mima)
                    row.set_collect(u"mima", ado::variant(record->mima));
                row.update();
                return result_ok;
            });
        },
        log_spec{QStringLiteral("修改用户:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_user_info(const QString& name)
{
    return run_change(
        [&](operation& op) -> QString {
            if (!name.isEmpty() && name == current_operator_name())
                return text_delete_self;
            return keeping_a_user_admin(op, [&]() -> QString {
                op.execute(QStringLiteral("DELETE FROM user_info WHERE name=? "),
                           {op.stored_name(u"user_info", name)});
                return result_ok;
            });
        },
        log_spec{QStringLiteral("删除用户:") + name, QStringLiteral("删除")});
}
