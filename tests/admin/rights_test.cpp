/*
 * Checks where permissions are enforced in the admin screens. The commands that open the user and
 * user-type dialogs refuse without right_user_admin, while the password dialog opens for any
 * signed-in user. The two user dialogs check nothing themselves. The log view needs
 * right_caozuo_jilu to list and right_change_delete to delete. dialogs_run counts modal runs and
 * turns queues an answer for each, so every test can tell whether a dialog opened and which one.
 */
#include "admin_fixture.h"

#include "admin/admin_commands.h"
#include "screen_kit/rights.h"
#include "admin/admin_templates.h"
#include "admin/caozuo_jilu_view.h"
#include "admin/user_info_dlg.h"
#include "admin/user_type_dlg.h"
#include "admin/xiugai_mima_dlg.h"

#include "data/records/jguser_type.h"
#include "data/settings/app_globals.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <QPushButton>

namespace {

using admin_ids::delete_button;
using admin_ids::modify_button;

// Expected refusal texts, each shown as the only message of a refused action.
const QString no_user_admin = QStringLiteral("您没有用户管理的权限，不能执行此操作！");
const QString no_change = QStringLiteral("您没有可以修改删除数据的权限，不能执行此操作！");
const QString no_log = QStringLiteral("您没有操作记录的权限，不能执行此操作！");

class Rights : public admin_fixture {};

TEST_F(Rights, UserCommandsNeedTheUserAdminRightWhereTheyRun)
{
    // Both commands go through the same two sign-ins, one after the other.
    const std::function<void(ClarquentDoc&, QWidget*)> commands[] = {run_user_type_dialog, run_user_dialog};
    for (const auto& run : commands) {
        // Every bit except right_user_admin, so a refusal here can come only from that one bit.
        sign_in(QStringLiteral("库管员"), 0xFFFFFFFFu & ~right_user_admin);
        run(doc, nullptr);
        // dialogs_run stays zero when the command refuses before its dialog runs.
        EXPECT_EQ(dialogs_run, 0);
        EXPECT_EQ(take_messages(), QStringList{no_user_admin});

        sign_in(QStringLiteral("管理员"), right_user_admin);
        run(doc, nullptr);
        EXPECT_EQ(dialogs_run, 1);
        EXPECT_TRUE(take_messages().isEmpty());
        // Reset so the next command's count starts from zero.
        dialogs_run = 0;
    }
}

TEST_F(Rights, CommandsOpenTheirDialogs)
{
    const char* seen = nullptr;
    // Each queued turn answers the next modal run; seen records which dialog class it was handed.
    turns.push_back([&](QDialog& d) {
        seen = qobject_cast<user_type_dlg*>(&d) ? "types" : "other";
        return ui::id_cancel;
    });
    run_user_type_dialog(doc, nullptr);
    EXPECT_STREQ(seen, "types");
    turns.push_back([&](QDialog& d) {
        seen = qobject_cast<user_info_dlg*>(&d) ? "users" : "other";
        return ui::id_cancel;
    });
    run_user_dialog(doc, nullptr);
    EXPECT_STREQ(seen, "users");
    // The password change is every signed-in user's.
    sign_in(QStringLiteral("张三"), 0);
    turns.push_back([&](QDialog& d) {
        auto* dlg = qobject_cast<xiugai_mima_dlg*>(&d);
        // The dialog must also carry the signed-in user's record, not just be of the right class.
        seen = dlg && dlg->user().name == QStringLiteral("张三") ? "password" : "other";
        return ui::id_cancel;
    });
    run_password_dialog(doc, nullptr);
    EXPECT_STREQ(seen, "password");
}

// The user and user-type dialogs check no permission of their own: a user holding 用户管理 but
// not 可以修改删除数据 changes and deletes types and users as he adds them.
TEST_F(Rights, TheUserDialogsCheckNoPermission)
{
    add_type(QStringLiteral("库管"), 0x2);
    add_type(QStringLiteral("采购"), 0x4);
    add_user(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("库管"));
    add_user(QStringLiteral("乙"), QStringLiteral("x"), QStringLiteral("库管"));
    sign_in(QStringLiteral("管理员"), right_user_admin);

    user_type_dlg types(doc);
    types.do_modal();
    select_rows(types.list(), {0});
    turns.push_back([](QDialog& d) {
        d.accept(); // the permission dialog, confirmed with the word it was given
        return d.result();
    });
    types.on_double_click(0);
    // One run is for types.do_modal and one for the permission dialog the double click opened.
    EXPECT_EQ(dialogs_run, 2) << "the permission dialog opened";
    // Row 1 is the type no user holds, so its delete succeeds and only the other type is left.
    select_rows(types.list(), {1});
    click(&types, delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    std::vector<jguser_type> left;
    doc.load_user_type(left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, QStringLiteral("库管"));

    user_info_dlg users(doc);
    users.do_modal();
    select_rows(users.list(), {0});
    click(&users, modify_button);
    select_rows(users.list(), {1});
    click(&users, delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    // The modify keeps both users, and the delete of row 1 leaves exactly one.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")), 1u);
}

TEST_F(Rights, LogScreenNeedsTheLogRightAndHidesDeleteWithoutTheChangeRight)
{
    // One log row, so that an unchecked delete or query would have something to act on.
    db_connection->execute(QStringLiteral("INSERT INTO caozuo_jilu(neirong,riqi) VALUES(?,?)"),
                           {QStringLiteral("x"), ado::ole_date::now()});

    sign_in(QStringLiteral("库管员"), right_caozuo_jilu);
    {
        std::unique_ptr<caozuo_jilu_view> view(static_cast<caozuo_jilu_view*>(make_caozuo_jilu_view(doc, nullptr)));
        view->initial_update();
        // Without right_change_delete the delete button is not created at all.
        EXPECT_EQ(view->control<QPushButton>(delete_button), nullptr);
        // on_delete is called directly, as a button would, and must still refuse and keep the row.
        view->on_delete();
        EXPECT_EQ(take_messages(), QStringList{no_change});
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 1u);
    }

    sign_in(QStringLiteral("库管员"), right_change_delete);
    std::unique_ptr<caozuo_jilu_view> view(static_cast<caozuo_jilu_view*>(make_caozuo_jilu_view(doc, nullptr)));
    view->initial_update();
    // Without right_caozuo_jilu, initial_update already shows the refusal and disables the query
    // button.
    EXPECT_EQ(take_messages(), QStringList{no_log});
    EXPECT_FALSE(view->control<QPushButton>(admin_ids::query_button)->isEnabled());
    // A direct on_query is refused as well and fills no row.
    view->on_query();
    EXPECT_EQ(take_messages(), QStringList{no_log});
    EXPECT_EQ(view->list()->item_count(), 0);
}

} // namespace
