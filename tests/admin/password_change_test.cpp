/*
 * Checks xiugai_mima_dlg, the dialog in which the signed-in user changes his own password, and
 * check_current_password, which it uses to test the current password. SetUp adds one user type and
 * one user, signs in as that user and fills current_user from the stored row. Each test then types
 * the three password fields, presses 确认 and reads the messages, the stored digest and the log
 * table. Refusals and database errors must leave the dialog open with the stored digest untouched.
 * Only a confirmed change writes a new digest and one log row.
 */
#include "admin_fixture.h"

#include "admin/admin_templates.h"
#include "admin/password_check.h"
#include "admin/xiugai_mima_dlg.h"

#include "data/password_digest.h"
#include "data/settings/app_globals.h"

#include <QLineEdit>

namespace {

using admin_ids::confirm_edit;
using admin_ids::old_password_edit;
using admin_ids::password_edit;

class PasswordChange : public admin_fixture {
protected:
    void SetUp() override
    {
        admin_fixture::SetUp();
        // A skip in admin_fixture::SetUp does not return from this method, so it is checked here
        // before any row is written.
        if (IsSkipped()) return;
        add_type(QStringLiteral("库管"), 0x2);
        add_user(QStringLiteral("张三"), QStringLiteral("old pw"), QStringLiteral("库管"));
        // sign_in takes a rights word; 0x2 is the same word the type above was given.
        sign_in(QStringLiteral("张三"), 0x2);
        // The dialog is built from current_user, so it gets the digest exactly as stored; the
        // tests later compare stored digests with this value.
        current_user.mima = stored_mima(QStringLiteral("张三"));
        current_user.leibie = QStringLiteral("库管");
    }

    // One run of the dialog with the three fields as given: id_ok when it closed confirmed.
    int change(const QString& old_pw, const QString& new_pw, const QString& confirm)
    {
        // Each call builds a fresh dialog, so no text from an earlier run stays in its fields; the
        // fields are typed only after do_modal has returned, and the read-only name must already
        // show the signed-in user.
        xiugai_mima_dlg dlg(doc, current_user);
        dlg.do_modal();
        EXPECT_EQ(dlg.control<QLineEdit>(admin_ids::name_edit)->text(), QStringLiteral("张三"));
        type(&dlg, old_password_edit, old_pw);
        type(&dlg, password_edit, new_pw);
        type(&dlg, confirm_edit, confirm);
        click(&dlg, ui::id_ok);
        // Still open counts as not confirmed.
        return dlg.result() == ui::id_ok ? ui::id_ok : ui::id_cancel;
    }

    bool password_is(const QString& pw)
    {
        // The check is made by current_user.id against the database, not against
        // current_user.mima, which keeps the digest read in SetUp even after a change.
        return check_current_password(db_connection.get(), current_user.id, pw).outcome ==
               password_check::matches;
    }
};

TEST_F(PasswordChange, FieldsArePasswordFieldsAndTheNameIsReadOnly)
{
    xiugai_mima_dlg dlg(doc, current_user);
    // Streaming id makes a failure name the field that does not mask its input.
    for (const int id : {old_password_edit, password_edit, confirm_edit})
        EXPECT_EQ(dlg.control<QLineEdit>(id)->echoMode(), QLineEdit::Password) << id;
    EXPECT_TRUE(dlg.control<QLineEdit>(admin_ids::name_edit)->isReadOnly());
    // The user starts typing the current password, not in the read-only name.
    const ui::scoped_modal_runner runner([&](QDialog& d) {
        EXPECT_EQ(d.focusWidget(), dlg.control<QLineEdit>(old_password_edit));
        // Returning id_cancel ends the modal run once the focus has been checked.
        return ui::id_cancel;
    });
    dlg.do_modal();
}

TEST_F(PasswordChange, AfterAChangeTheOldPasswordFailsAndTheNewOneVerifies)
{
    // Taken before the change, so the stored digest can be shown to differ afterwards and
    // current_user can be shown to still hold the old one.
    const QString before = stored_mima(QStringLiteral("张三"));
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("新密码1"), QStringLiteral("新密码1")),
              ui::id_ok);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("恭喜您,成功修改密码!")});
    EXPECT_NE(stored_mima(QStringLiteral("张三")), before);
    EXPECT_FALSE(password_is(QStringLiteral("old pw")));
    EXPECT_TRUE(password_is(QStringLiteral("新密码1")));
    // The signed-in record is a copy: it is not changed.
    EXPECT_EQ(current_user.mima, before);
    // Exactly one log row names the changed user.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu WHERE neirong=?"),
                    {QStringLiteral("修改用户:张三")}),
              1u);

    // A second run: the old password no longer passes, the new one does.
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("x"), QStringLiteral("x")), ui::id_cancel);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("账号或密码不正确!")});
    // An empty new password equals its empty confirmation and is accepted; afterwards the empty
    // password is the one that verifies.
    EXPECT_EQ(change(QStringLiteral("新密码1"), {}, {}), ui::id_ok);
    EXPECT_TRUE(password_is(QString()));
}

// A user an earlier program stored with a blank after his name, beside a twin of his listed
// name: he signs in by his listed name, and his change reaches his own row.
TEST_F(PasswordChange, AUserStoredWithBlanksChangesHisOwnPassword)
{
    // The signed-in row gets a trailing blank, and store_user then writes a second row under the
    // bare name, so any lookup by name would meet the twin. password_is reads by current_user.id
    // and so reaches the renamed row.
    db_connection->execute(QStringLiteral("UPDATE user_info SET name=? WHERE name=?"),
                           {QStringLiteral("张三 "), QStringLiteral("张三")});
    store_user(QStringLiteral("张三"), QStringLiteral("库管"));
    const QString twin = stored_mima(QStringLiteral("张三"));
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("新密码"), QStringLiteral("新密码")),
              ui::id_ok);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("恭喜您,成功修改密码!")});
    EXPECT_TRUE(password_is(QStringLiteral("新密码")));
    EXPECT_EQ(stored_mima(QStringLiteral("张三")), twin) << "the twin keeps his password";
}

TEST_F(PasswordChange, RefusalsKeepTheDialogOpenAndTheStoredDigest)
{
    // One refused attempt: the name shown in the trace, the three typed fields and the one message
    // expected.
    struct refusal {
        const char* what;
        const char16_t* old_pw;
        const char16_t* new_pw;
        const char16_t* confirm;
        const char16_t* message;
    };
    const refusal refusals[] = {
        {"wrong current password", u"OLD PW", u"n", u"n", u"账号或密码不正确!"},
        {"confirmation differs", u"old pw", u"n", u"N", u"您两次输入的密码不一致!"},
        // The name is a bound value: a quote in the password changes nothing.
        {"quote in the password", u"' OR '1'='1", u"n", u"n", u"账号或密码不正确!"},
    };
    // All cases run against this one digest, and each must leave it unchanged.
    const QString before = stored_mima(QStringLiteral("张三"));
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        xiugai_mima_dlg dlg(doc, current_user);
        dlg.do_modal();
        type(&dlg, old_password_edit, QString::fromUtf16(r.old_pw));
        type(&dlg, password_edit, QString::fromUtf16(r.new_pw));
        type(&dlg, confirm_edit, QString::fromUtf16(r.confirm));
        click(&dlg, ui::id_ok);
        // The ASSERT ends this case before messages[0] is read when no message was shown, or more
        // than one.
        ASSERT_EQ(sink->messages.size(), 1u);
        EXPECT_EQ(sink->messages[0].text, QString::fromUtf16(r.message));
        EXPECT_EQ(sink->messages[0].caption, QStringLiteral("失败"));
        // Empties the sink so that the next case's size check counts only its own message.
        take_messages();
        EXPECT_NE(dlg.result(), ui::id_ok);
        // A refusal keeps what was typed, so the user can correct it and press 确认 again.
        EXPECT_EQ(dlg.control<QLineEdit>(old_password_edit)->text(), QString::fromUtf16(r.old_pw));
        EXPECT_EQ(stored_mima(QStringLiteral("张三")), before);
    }
}

TEST_F(PasswordChange, ADatabaseErrorOfTheCheckIsShownAndTheDialogStaysOpen)
{
    // With the connection closed the current-password check cannot run. The dialog must then show
    // the database error rather than the wrong-password text, and stay open.
    db_connection->close();
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("n"), QStringLiteral("n")),
              ui::id_cancel);
    const QStringList shown = take_messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NE(shown[0], QStringLiteral("账号或密码不正确!"));
    EXPECT_FALSE(shown[0].isEmpty());
}

TEST_F(PasswordChange, AQueryErrorOfTheCheckIsShownWithTheDatabaseText)
{
    // Renaming the table makes the check's query fail while the connection stays open, which gives
    // outcome failed with an error text.
    db_connection->execute(QStringLiteral("ALTER TABLE user_info RENAME TO user_info_gone"));
    const password_check check =
        check_current_password(db_connection.get(), current_user.id, QStringLiteral("old pw"));
    EXPECT_EQ(check.outcome, password_check::failed);
    EXPECT_TRUE(check.error.startsWith(QStringLiteral("ADO访问出错:"))) << check.error.toStdString();
    // The dialog shows check.error unchanged, as its only message.
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("n"), QStringLiteral("n")),
              ui::id_cancel);
    EXPECT_EQ(take_messages(), QStringList{check.error});
}

// What was typed is kept for another 确认.
TEST_F(PasswordChange, AFailedChangeIsShownWithItsPrefixAndKeepsTheDialogOpen)
{
    // The trigger aborts every UPDATE on user_info, so the current password still checks out but
    // writing the new digest fails.
    run_sqlite(QStringLiteral("CREATE TRIGGER keep_mima BEFORE UPDATE ON user_info "
                              "BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    const QString before = stored_mima(QStringLiteral("张三"));
    EXPECT_EQ(change(QStringLiteral("old pw"), QStringLiteral("n"), QStringLiteral("n")),
              ui::id_cancel);
    const QStringList shown = take_messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("您此次修改密码没有成功,出错原因:ADO访问出错:")))
        << shown[0].toStdString();
    EXPECT_EQ(stored_mima(QStringLiteral("张三")), before);
}

} // namespace
