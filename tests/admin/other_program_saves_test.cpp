#include "admin_fixture.h"

#include "admin/admin_templates.h"
#include "admin/user_info_dlg.h"
#include "admin/user_quanxian_dlg.h"
#include "admin/user_type_dlg.h"

#include "data/password_digest.h"

#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/sorted_combo_box.h"

#include "support/other_program.h"

#include <QTreeWidget>

namespace {

// Another program, on its own connection to the same book (the file or the server), saves a
// user or a user type after the dialog listed it. The change made meanwhile is refused naming
// what the other save changed, and the next one stores the user's change and keeps what the
// other save changed elsewhere in the row.
class AdminOtherSaves : public with_other_program<admin_fixture> {};

TEST_P(AdminOtherSaves, AUsersNewTypeKeepsTheNameAndPasswordAnotherProgramSaved)
{
    add_type(QStringLiteral("仓管"), 0x2);
    add_type(QStringLiteral("主管"), 0x1);
    add_user(QStringLiteral("甲"), QStringLiteral("old"), QStringLiteral("仓管"));
    user_info_dlg dlg(doc);
    dlg.do_modal();
    const int row = int(column(dlg.list()).indexOf(QStringLiteral("甲")));
    ASSERT_GE(row, 0);
    select_rows(dlg.list(), {row});
    dlg.type_combo()->setCurrentIndex(dlg.type_combo()->findText(QStringLiteral("主管")));

    const QString digest = digest_password(QStringLiteral("new"));
    other.execute(QStringLiteral("UPDATE user_info SET name='甲一', mima=? WHERE name='甲'"), {digest});
    click(&dlg, admin_ids::modify_button);
    EXPECT_TRUE(refusal_lines().contains(QStringLiteral("用户名称:甲一")));
    EXPECT_EQ(stored(QStringLiteral("SELECT leibie FROM user_info WHERE name='甲一'")), QStringLiteral("仓管"));

    click(&dlg, admin_ids::modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SELECT leibie FROM user_info WHERE name='甲一'")), QStringLiteral("主管"));
    EXPECT_EQ(stored(QStringLiteral("SELECT mima FROM user_info WHERE name='甲一'")), digest);
}

TEST_P(AdminOtherSaves, ATypesNewPermissionsKeepTheNameAnotherProgramSaved)
{
    add_type(QStringLiteral("甲"), 0x2);
    user_type_dlg dlg(doc);
    dlg.do_modal();
    ASSERT_EQ(column(dlg.list()), QStringList({"甲"}));
    select_rows(dlg.list(), {0});
    // The permission dialog: rows 0 and 4 ticked (0x1 and 0x10).
    turns.push_back([](QDialog& d) {
        QTreeWidget* list = dynamic_cast<user_quanxian_dlg&>(d).check_list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, i == 0 || i == 4 ? Qt::Checked : Qt::Unchecked);
        d.accept();
        return d.result();
    });
    click(&dlg, admin_ids::rights_button);

    other.execute(QStringLiteral("UPDATE user_type SET name='甲组'"));
    click(&dlg, admin_ids::modify_button);
    EXPECT_TRUE(refusal_lines().contains(QStringLiteral("类别名称:甲组")));
    EXPECT_EQ(dlg.list()->selected_items(), std::vector<int>({0}));

    click(&dlg, admin_ids::modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SELECT name FROM user_type")), QStringLiteral("甲组"));
    EXPECT_EQ(stored(QStringLiteral("SELECT quanxian FROM user_type")).toUInt(), 0x11u);
}

INSTANTIATE_TEST_SUITE_P(Books, AdminOtherSaves,
                         ::testing::Values(book_place::file, book_place::server), book_place_name);

} // namespace
