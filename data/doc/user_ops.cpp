#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/stored_user_types.h"
#include "data/doc/text_checks.h"
#include "data/listed_names.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"

#include <functional>

// Users and user types. Changes to user types are not logged; changes to users are. Both
// tables are keyed by name by convention only: the adds refuse a name that is listed already,
// and a change or delete finds its row by the key the list read (read_keyed_row). A user's type is
// the one his stored type name means (meant_name), so names stored with blanks at their ends
// by earlier programs still match. No change may take the user-management right from the last
// user who holds it, a type that users have cannot go, and the signed-in user cannot delete
// himself.

namespace {

ado::variant word(unsigned quanxian)
{
    // VT_UI4 reaches the int column as its signed bit pattern, so bit 31 survives.
    return ado::variant(std::uint32_t(quanxian));
}

// The stored user types (leibie) of the users.
std::vector<QString> users_types(operation& op)
{
    std::vector<QString> out;
    for (ado::recordset rs = op.open(QStringLiteral("SELECT leibie FROM user_info")); !rs.eof();
         rs.move_next())
        out.push_back(rs.collect_ref(u"leibie").text_payload());
    return out;
}

// Users whose type holds the user-management right (0x1).
std::size_t user_admins(operation& op)
{
    const stored_user_types types(op);
    std::size_t n = 0;
    for (const QString& leibie : users_types(op))
        if (types.rights_of(leibie).value_or(0) & 1u)
            ++n;
    return n;
}

// The type name to store for a user given `chosen` (a type's name as stored, or as listed):
// the stored name of the type it means, so that the user holds that very type; `chosen` as
// listed when no type is listed so.
QString type_to_store(operation& op, const QString& chosen)
{
    const stored_user_types types(op);
    const int t = meant_name(types.names, chosen);
    return t < 0 ? listed_name(chosen) : types.names[std::size_t(t)];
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

// The rows as the lists read them, with their keys.
template <class R>
void load_keyed(operation& op, const QString& sql, std::vector<R>& out)
{
    ado::recordset rs = op.execute(sql);
    if (rs.eof())
        return;
    const record_reader<R> reader(rs);
    for (; !rs.eof(); rs.move_next())
        out.push_back(read_keyed_row(reader, rs));
}

} // namespace

const QString text_last_user_admin =
    QStringLiteral("操作失败：系统中至少要保留一个拥有用户管理权限的用户！");
const QString text_user_type_in_use = QStringLiteral("删除失败：还有用户属于这个用户类别！");
const QString text_delete_self = QStringLiteral("删除失败：不能删除当前登录的用户！");

QString ClarquentDoc::load_user_type(std::vector<jguser_type>& out)
{
    return run_load([&](operation& op) -> QString {
        load_keyed(op, list_select(u"user_type"), out);
        return result_ok;
    });
}

QString ClarquentDoc::add_user_type(jguser_type* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            record->stored_name = record->name;
            const QString inserted = op.insert_unique(
                u"user_type", record->name, QStringLiteral("增加失败:要添加的类别名称已经存在!."),
                QStringLiteral("INSERT INTO  user_type(name,quanxian)  VALUES(?,?) "),
                {ado::variant(record->name), word(record->quanxian)});
            if (inserted == result_ok)
                record->id = op.last_insert_key();
            return inserted;
        },
        std::nullopt);
}

QString ClarquentDoc::modify_user_type(jguser_type* record, const jguser_type& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return keeping_a_user_admin(op, [&]() -> QString {
                listed_row<jguser_type> row =
                    open_listed_row(op, u"user_type", {}, opened.id, opened,
                                    QStringLiteral("要修改的用户类别不存在,可能已经被删除了"));
                if (const QString refused = row.refusal(*record); !refused.isEmpty())
                    return refused;
                record->id = opened.id;
                record->stored_name = opened.stored_name;
                write_record(row.row, *record, user_part::rights);
                row.row.update();
                return result_ok;
            });
        },
        std::nullopt);
}

QString ClarquentDoc::delete_user_type(const jguser_type& row)
{
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jguser_type> stored =
                open_listed_row(op, u"user_type", {}, row.id, row, text_delete_gone);
            if (stored.result != result_ok)
                return stored.result;
            // Its users could no longer sign in; a user whose type name is stored with other
            // blanks holds it too.
            for (const QString& leibie : users_types(op))
                if (same_listed_name(leibie, stored.stored.stored_name))
                    return text_user_type_in_use;
            return keeping_a_user_admin(op, [&]() -> QString {
                stored.row.delete_current();
                return result_ok;
            });
        },
        std::nullopt);
}

QString ClarquentDoc::load_user_info(std::vector<jgUserInfo>& out)
{
    // The digest is never read back: only the sign-in checks it, with a query of its own.
    return run_load([&](operation& op) -> QString {
        load_keyed(op, list_select(u"user_info"), out);
        return result_ok;
    });
}

QString ClarquentDoc::add_user_info(jgUserInfo* record)
{
    const QString chosen_type = record->leibie;
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            const QString leibie = type_to_store(op, chosen_type);
            const QString inserted = op.insert_unique(
                u"user_info", record->name, QStringLiteral("增加失败:要添加的名称已经存在!."),
                QStringLiteral("INSERT INTO  user_info (name,leibie,mima)  VALUES (?,?,?) "),
                {ado::variant(record->name), ado::variant(leibie), ado::variant(record->mima)});
            if (inserted == result_ok)
                record->id = op.last_insert_key();
            return inserted;
        },
        log_spec{QStringLiteral("增加用户:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_user_info(jgUserInfo* record, const jgUserInfo& opened,
                                      int write_mima, int write_leibie)
{
    const QString chosen_type = record->leibie;
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            return keeping_a_user_admin(op, [&]() -> QString {
                listed_row<jgUserInfo> listed =
                    open_listed_row(op, u"user_info", {}, opened.id, opened,
                                    QStringLiteral("要修改的用户不存在,可能已经被删除了"));
                // The list shows name and type; a password change alone is held to the old
                // password instead.
                if (listed.result == text_changed_meanwhile && write_leibie)
                    *record = listed.stored;
                if (listed.result != result_ok && (listed.result != text_changed_meanwhile || write_leibie))
                    return listed.result;
                record->id = opened.id;
                ado::recordset& row = listed.row;
                if (write_leibie)
                    row.set_collect(u"leibie", ado::variant(type_to_store(op, chosen_type)));
                if (write_mima)
                    row.set_collect(u"mima", ado::variant(record->mima));
                row.update();
                return result_ok;
            });
        },
        log_spec{QStringLiteral("修改用户:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_user_info(const jgUserInfo& row)
{
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jgUserInfo> stored =
                open_listed_row(op, u"user_info", {}, row.id, row, text_delete_gone);
            if (stored.result != result_ok)
                return stored.result;
            const QString& name = stored.stored.name;
            if (!name.isEmpty() && same_listed_name(name, current_operator_name()))
                return text_delete_self;
            return keeping_a_user_admin(op, [&]() -> QString {
                stored.row.delete_current();
                return result_ok;
            });
        },
        log_spec{QStringLiteral("删除用户:") + row.name, QStringLiteral("删除")});
}
