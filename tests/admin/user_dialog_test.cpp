/*
 * Checks user_info_dlg, the list of users with fields for name, password, confirmation and type.
 * The helpers open the dialog, fill the three text fields and read users back through
 * doc.load_user_info, so results are checked against stored rows as well as the list. The tests
 * cover adding with its checks in order, and changing a user's type or deleting a user. They also
 * cover the refusals for a concurrent change, for the last user manager and for the signed-in
 * user. Other tests check rows that no lookup by name can find, and that change and delete need
 * exactly one selected row.
 */
#include "admin_fixture.h"

#include "admin/admin_templates.h"
#include "admin/user_info_dlg.h"

#include "data/doc/result_text.h"
#include "data/password_digest.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/sorted_combo_box.h"

#include <QLineEdit>

#include <algorithm>

namespace {

using admin_ids::add_button;
using admin_ids::confirm_edit;
using admin_ids::delete_button;
using admin_ids::modify_button;
using admin_ids::name_edit;
using admin_ids::password_edit;

class UserDialog : public admin_fixture {
protected:
    // The dialog outlives its do_modal call, and the test then types and clicks into the returned
    // dialog.
    std::unique_ptr<user_info_dlg> open()
    {
        auto dlg = std::make_unique<user_info_dlg>(doc);
        dlg->do_modal();
        return dlg;
    }
    void fill(user_info_dlg& dlg, const QString& name, const QString& pw, const QString& confirm)
    {
        type(&dlg, name_edit, name);
        type(&dlg, password_edit, pw);
        type(&dlg, confirm_edit, confirm);
    }
    // The type name of the first loaded user whose name matches exactly, or an empty string when
    // none does.
    QString leibie_of(const QString& name)
    {
        for (const auto& [user, leibie] : users())
            if (user == name)
                return leibie;
        return {};
    }
    // Name and type name for every stored user, in the order doc.load_user_info returns them.
    std::vector<std::pair<QString, QString>> users()
    {
        std::vector<jgUserInfo> all;
        doc.load_user_info(all);
        std::vector<std::pair<QString, QString>> out;
        for (const jgUserInfo& u : all)
            out.emplace_back(u.name, u.leibie);
        return out;
    }
};

TEST_F(UserDialog, PasswordFieldsAreMasked)
{
    auto dlg = open();
    EXPECT_EQ(dlg->control<QLineEdit>(password_edit)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->control<QLineEdit>(confirm_edit)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->control<QLineEdit>(name_edit)->echoMode(), QLineEdit::Normal);
}

TEST_F(UserDialog, AddsTrimmedNameWithTheDigestOfThePasswordAsTypedAndTheSelectedType)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_type(QStringLiteral("库管"), 0x2);
    auto dlg = open();
    // The type list is sorted; the first entry is selected.
    ASSERT_EQ(dlg->type_combo()->count(), 2);
    // The second type is picked so that the stored type cannot be the first entry, which is
    // selected by default.
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("库管")));
    // Blanks around the name and inside and around the password show which one is trimmed: the
    // name is, the password is not.
    fill(*dlg, QStringLiteral("  李四 "), QStringLiteral(" Pw 1"), QStringLiteral(" Pw 1"));
    click(dlg.get(), add_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(column(dlg->list()), QStringList{QStringLiteral("李四")});
    EXPECT_EQ(column(dlg->list(), 1), QStringList{QStringLiteral("库管")});
    const QString mima = stored_mima(QStringLiteral("李四"));
    // The digest verifies only the password exactly as typed, leading blank included, and does not
    // hold its plain text.
    EXPECT_TRUE(verify_password(QStringLiteral(" Pw 1"), mima));
    EXPECT_FALSE(verify_password(QStringLiteral("Pw 1"), mima));
    EXPECT_FALSE(mima.contains(QStringLiteral("Pw 1")));
    // One log row for each added user.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE neirong=?"),
                    {QStringLiteral("增加用户:李四")}),
              1u);
    // The fields keep their contents; a second add is a duplicate, shown as the data layer says.
    click(dlg.get(), add_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("增加失败:要添加的名称已经存在!.")});
}

TEST_F(UserDialog, AddStopsAtTheFirstFailingCheck)
{
    // One failing case: the fields as typed, a type flag, and the one message expected.
    struct check {
        const char* what;
        const char16_t* name;
        const char16_t* pw;
        const char16_t* confirm;
        bool with_type;
        const char16_t* message;
    };
    // Each case fails more checks than the one it expects, so the message shows which check comes
    // first: the name, then the confirmation, then the type. No type was added, so the type box
    // stays empty throughout.
    const check checks[] = {
        {"empty name", u"  ", u"a", u"b", false, u"用户名不能为空。"},
        {"passwords differ", u"王五", u"a", u"A", false, u"两次输入的密码不一致。"},
        {"no type", u"王五", u"a", u"a", false, u"请指定一个用户类别。"},
    };
    auto dlg = open();
    for (const check& c : checks) {
        SCOPED_TRACE(c.what);
        fill(*dlg, QString::fromUtf16(c.name), QString::fromUtf16(c.pw),
             QString::fromUtf16(c.confirm));
        click(dlg.get(), add_button);
        EXPECT_EQ(take_messages(), QStringList{QString::fromUtf16(c.message)});
        // No case may write a user row.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")), 0u);
    }
}

TEST_F(UserDialog, AnEmptyPasswordIsAccepted)
{
    add_type(QStringLiteral("库管"), 0x2);
    auto dlg = open();
    // An empty password equals its empty confirmation, so only the name and type checks remain.
    fill(*dlg, QStringLiteral("赵六"), {}, {});
    click(dlg.get(), add_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_TRUE(verify_password(QString(), stored_mima(QStringLiteral("赵六"))));
}

TEST_F(UserDialog, ChangesTheTypeOfTheSelectedUserAndDeletesUsersWithoutConfirmation)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_type(QStringLiteral("库管"), 0x2);
    add_user(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("库管"));
    add_user(QStringLiteral("乙"), QStringLiteral("y"), QStringLiteral("库管"));
    // The digest before the change, to show that a type change leaves the password alone.
    const QString mima = stored_mima(QStringLiteral("甲"));
    auto dlg = open();
    select_rows(dlg->list(), {0});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("主管")));
    click(dlg.get(), modify_button);
    EXPECT_EQ(leibie_of(QStringLiteral("甲")), QStringLiteral("主管"));
    EXPECT_EQ(stored_mima(QStringLiteral("甲")), mima); // the password stays
    // The list row shows the new type name at once.
    EXPECT_EQ(column(dlg->list(), 1), (QStringList{QStringLiteral("主管"), QStringLiteral("库管")}));

    select_rows(dlg->list(), {1});
    // Row 1 is the second user; the delete runs without asking and logs one row.
    click(dlg.get(), delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(column(dlg->list()), QStringList{QStringLiteral("甲")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE neirong=?"),
                    {QStringLiteral("删除用户:乙")}),
              1u);
}

// Another program changes the user's type after it was listed: 修改类别 is refused and says
// what is stored, the type picked and the row stay, and the next 修改类别 stores the type picked.
TEST_F(UserDialog, ARefusedChangeOfTypeKeepsTheTypePickedAndTheNextOneStoresIt)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_type(QStringLiteral("库管"), 0x2);
    add_type(QStringLiteral("仓管"), 0x2);
    add_user(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("库管"));
    add_user(QStringLiteral("乙"), QStringLiteral("y"), QStringLiteral("库管"));
    auto dlg = open();
    select_rows(dlg->list(), {0});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("主管")));
    // The stored type changes behind the dialog, after the rows were listed and 主管 was picked.
    db_connection->execute(QStringLiteral("UPDATE user_info SET leibie='仓管' WHERE name='甲'"));
    click(dlg.get(), modify_button);
    const QStringList told = take_messages();
    ASSERT_EQ(told.size(), 1);
    // The message starts with the fixed text and then lists the values now stored, 仓管 among them.
    EXPECT_TRUE(told[0].startsWith(text_changed_meanwhile + QStringLiteral("\n现在保存的是:\n")));
    EXPECT_TRUE(told[0].contains(QStringLiteral(":仓管\n"))) << told[0].toStdString();
    // The refusal changes neither the stored type, nor the picked type, nor the selection.
    EXPECT_EQ(leibie_of(QStringLiteral("甲")), QStringLiteral("仓管"));
    EXPECT_EQ(dlg->type_combo()->currentText(), QStringLiteral("主管"));
    EXPECT_EQ(dlg->list()->selected_items(), std::vector<int>({0}));

    // The same click again now stores 主管 over the value the other program wrote.
    click(dlg.get(), modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(leibie_of(QStringLiteral("甲")), QStringLiteral("主管"));
}

TEST_F(UserDialog, TheLastUserManagerAndTheSignedInUserStayAndTheDialogSaysWhy)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_type(QStringLiteral("库管"), 0x2);
    // 老板 is the only user whose type has the word 0x1; 管理员, the signed-in user, has 库管.
    add_user(QStringLiteral("老板"), QStringLiteral("x"), QStringLiteral("主管"));
    add_user(QStringLiteral("管理员"), QStringLiteral("y"), QStringLiteral("库管"));
    auto dlg = open();
    ASSERT_EQ(column(dlg->list()), (QStringList{QStringLiteral("老板"), QStringLiteral("管理员")}));

    select_rows(dlg->list(), {0});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("库管")));
    click(dlg.get(), modify_button);
    select_rows(dlg->list(), {0});
    click(dlg.get(), delete_button);
    // The type change and the delete are both refused with the same text, and the stored type
    // stays.
    EXPECT_EQ(take_messages(), (QStringList{text_last_user_admin, text_last_user_admin}));
    EXPECT_EQ(leibie_of(QStringLiteral("老板")), QStringLiteral("主管"));

    // The fixture signs in as 管理员.
    select_rows(dlg->list(), {1});
    // Deleting the signed-in user is refused, and both rows stay.
    click(dlg.get(), delete_button);
    EXPECT_EQ(take_messages(), QStringList{text_delete_self});
    EXPECT_EQ(column(dlg->list()), (QStringList{QStringLiteral("老板"), QStringLiteral("管理员")}));
}

// Users and types an earlier program stored with blanks around their names: 修改类别 gives the
// user the chosen type as it is stored, and the administrator may be given his own type again.
TEST_F(UserDialog, AChangeOfTypeWritesTheChosenTypeAsStored)
{
    // store_type and store_user write the names with their trailing blanks.
    store_type(QStringLiteral("系统管理员 "), 0xFFFFFFFFu);
    store_type(QStringLiteral("仓管 "), 0x2);
    store_user(QStringLiteral("admin"), QStringLiteral("系统管理员 "));
    store_user(QStringLiteral("lisi "), QStringLiteral("系统管理员 "));
    store_user(QStringLiteral("lisi"), QStringLiteral("系统管理员 "));
    auto dlg = open();
    // The list shows names trimmed, so the two lisi rows look alike.
    ASSERT_EQ(column(dlg->list()),
              (QStringList{QStringLiteral("admin"), QStringLiteral("lisi"), QStringLiteral("lisi")}));

    select_rows(dlg->list(), {1});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("仓管")));
    // The combo shows 仓管 without its blank, but what is written is the stored name with the blank.
    click(dlg.get(), modify_button);
    select_rows(dlg->list(), {0});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("系统管理员")));
    // admin already holds 系统管理员 ; giving it to him again is not refused.
    click(dlg.get(), modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    // Row 1 was the row stored as lisi with a blank, so only that row got 仓管 .
    EXPECT_EQ(stored_leibie(QStringLiteral("lisi ")), QStringLiteral("仓管 "));
    EXPECT_EQ(stored_leibie(QStringLiteral("lisi")), QStringLiteral("系统管理员 "));
    EXPECT_EQ(stored_leibie(QStringLiteral("admin")), QStringLiteral("系统管理员 "));

    select_rows(dlg->list(), {1});
    click(dlg.get(), delete_button);
    // The delete of row 1 removes the row with the blank and leaves the bare one.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info WHERE name=?"), {QStringLiteral("lisi ")}), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info WHERE name=?"), {QStringLiteral("lisi")}), 1u);
}

// Users another tool stored: a name cut inside a character (read back with U+FFFD) and one
// name stored twice exactly. 修改类别 and 删除 reach the picked row by its key.
TEST_F(UserDialog, UsersNoNameFindsAreChangedAndDeletedByTheirKeys)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_type(QStringLiteral("库管"), 0x2);
    add_user(QStringLiteral("老板"), QStringLiteral("pw"), QStringLiteral("主管"));
    // Names are bound as blobs and cast to text, so the bytes reach the column exactly as given,
    // cut character included.
    const QString insert =
        QStringLiteral("INSERT INTO user_info(name,leibie,mima) VALUES(CAST(? AS TEXT),?,'x')");
    for (const QByteArray& name : {QByteArray("小王") + QByteArray("\xF0\x9F\x98"), QByteArray("小李"),
                                   QByteArray("小李")})
        db_connection->execute(insert, {ado::variant::of_blob(name), QStringLiteral("库管")});
    // Type names in rowid order: 老板, then the cut name, then the two 小李 rows.
    const auto held = [&] {
        QStringList out;
        for (ado::recordset rs = db_connection->execute(QStringLiteral("SELECT leibie FROM user_info ORDER BY rowid"));
             !rs.eof(); rs.move_next())
            out << rs.collect(u"leibie").text_payload();
        return out;
    };
    auto dlg = open();
    const QStringList names = column(dlg->list());
    ASSERT_EQ(names.size(), 4);
    // The cut name is found by its prefix, because the text the list shows differs from what is
    // stored.
    const int cut = int(std::find_if(names.begin(), names.end(), [](const QString& n) {
                            return n.startsWith(QStringLiteral("小王"));
                        }) - names.begin());
    // The later of the two identical names in the list.
    const int second_li = int(names.lastIndexOf(QStringLiteral("小李")));
    select_rows(dlg->list(), {second_li});
    dlg->type_combo()->setCurrentIndex(dlg->type_combo()->findText(QStringLiteral("主管")));
    click(dlg.get(), modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    // Only the fourth row by rowid changed, so the pick reached the second 小李 and not its twin.
    EXPECT_EQ(held(), (QStringList{"主管", "库管", "库管", "主管"}));

    select_rows(dlg->list(), {cut});
    // Deleting the cut name removes the second row by rowid, and the list drops to three rows.
    click(dlg.get(), delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(held(), (QStringList{"主管", "库管", "主管"}));
    EXPECT_EQ(column(dlg->list()).size(), 3);
}

TEST_F(UserDialog, ChangeAndDeleteNeedExactlyOneSelectedRow)
{
    add_type(QStringLiteral("库管"), 0x2);
    add_user(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("库管"));
    add_user(QStringLiteral("乙"), QStringLiteral("y"), QStringLiteral("库管"));
    auto dlg = open();
    for (const int button : {modify_button, delete_button}) {
        SCOPED_TRACE(button);
        // With no row selected and then two rows selected, each click shows one of the two
        // messages and changes nothing.
        select_rows(dlg->list(), {});
        click(dlg.get(), button);
        select_rows(dlg->list(), {0, 1});
        click(dlg.get(), button);
        EXPECT_EQ(take_messages(),
                  (QStringList{QStringLiteral("请在列表中选中一个记录"),
                               QStringLiteral("因为不能同时更改两条以上记录,所以请只选中1条记录!")}));
    }
    // Both users are still stored after all four refused clicks.
    EXPECT_EQ(users().size(), 2u);
}

} // namespace
