/*
 * Builds the administration test environment. SetUp opens a connection, has the screen base set up
 * the database and screens on it, then signs in an all-rights user. The helpers either go through
 * the data document (add_type, add_user) or write and read user_info and user_type rows directly
 * with SQL, bypassing the document's rules. select_rows replaces a list control's selection.
 */
#include "admin_fixture.h"

#include "data/convert.h"
#include "data/password_digest.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/qzv_list_ctrl.h"

void admin_fixture::SetUp()
{
    db_connection = std::make_unique<ado::connection>();
    ASSERT_NO_FATAL_FAILURE(set_up_screens(*db_connection));
    // set_up_screens can skip the test, for example when its database cannot be made; nothing
    // further is set up then.
    if (IsSkipped())
        return;
    // Fourteen masks in display order rather than ascending order: 0x80000000 sits before 0x1000.
    permission_bits = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800,
                       0x80000000u, 0x1000};
    // 0xFFFFFFFF sets every bit, so the signed-in user passes every mask above.
    sign_in(QStringLiteral("管理员"), 0xFFFFFFFFu);
}

// Screens are torn down first, while the connection they were set up on still exists.
void admin_fixture::TearDown()
{
    tear_down_screens();
    db_connection.reset();
}

void admin_fixture::sign_in(const QString& name, unsigned quanxian)
{
    // The user is reset first, so nothing from an earlier sign-in carries over. When no stored row
    // has the name, id keeps its default; with duplicate names, the last match wins.
    current_user = jgUserInfo{};
    current_user.name = name;
    current_user.quanxian = quanxian;
    // With the key of his row, as the sign-in reads it: his password change reaches it so.
    std::vector<jgUserInfo> users;
    doc.load_user_info(users);
    for (const jgUserInfo& u : users)
        if (u.name == name)
            current_user.id = u.id;
}

QString admin_fixture::stored_mima(const QString& name)
{
    ado::recordset rs =
        db_connection->execute(QStringLiteral("SELECT mima FROM user_info WHERE name=?"), {name});
    // Gives an empty string when no row matches; otherwise it gives the first matching row's mima.
    return rs.eof() ? QString() : variant_to_string(rs.collect_ref(u"mima"));
}

void admin_fixture::add_type(const QString& name, unsigned quanxian)
{
    jguser_type t{name, quanxian};
    ASSERT_EQ(doc.add_user_type(&t), result_ok);
}

void admin_fixture::add_user(const QString& name, const QString& password, const QString& leibie)
{
    jgUserInfo u;
    u.name = name;
    u.mima = digest_password(password);
    u.leibie = leibie;
    ASSERT_EQ(doc.add_user_info(&u), result_ok);
}

void admin_fixture::store_type(const QString& name, unsigned quanxian)
{
    // The mask is passed as an unsigned 32-bit variant so that masks with the top bit set, such as
    // 0x80000000, are stored whole.
    db_connection->execute(QStringLiteral("INSERT INTO user_type(name,quanxian) VALUES(?,?)"),
                           {name, ado::variant(std::uint32_t(quanxian))});
}

void admin_fixture::store_user(const QString& name, const QString& leibie)
{
    db_connection->execute(QStringLiteral("INSERT INTO user_info(name,leibie,mima) VALUES(?,?,?)"),
                           {name, leibie, digest_password(QStringLiteral("pw"))});
}

QString admin_fixture::stored_leibie(const QString& stored_name)
{
    ado::recordset rs = db_connection->execute(
        QStringLiteral("SELECT leibie FROM user_info WHERE name=?"), {stored_name});
    return rs.eof() ? QStringLiteral("<none>") : rs.collect_ref(u"leibie").text_payload();
}

void admin_fixture::select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows)
{
    // Clearing selected and focused on every row first makes the result exactly the given rows, so
    // earlier selections never leak into it. Rows passed in are not range-checked.
    for (int i = 0; i < list->item_count(); ++i)
        list->set_item_state(i, 0, ui::lvis_selected | ui::lvis_focused);
    for (const int r : rows)
        list->set_item_state(r, ui::lvis_selected | ui::lvis_focused,
                             ui::lvis_selected | ui::lvis_focused);
}
