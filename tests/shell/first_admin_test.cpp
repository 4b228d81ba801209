/*
 * Runs the real application start-up, ClarquentApp::init_instance, on a book with no users, once
 * as a file and once on a database server. The next function queued with dialogs.then answers each
 * modal dialog and records the dialog's name. Every message box text lands in sink. The tests
 * check that the first-administrator dialog comes before the sign-in, what it refuses and what it
 * stores; the last test calls create_first_admin directly.
 */
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/clarquent_app.h"
#include "shell/first_admin.h"
#include "shell/main_frame.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ribbon_bar.h"

#include "ui/recording_sink.h"

#include <QLabel>
#include <QTabBar>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The real start-up on an empty book: a file, or a database storeroom-createdb made on the
// PostgreSQL server.
class FirstAdministrator : public ::testing::TestWithParam<book_place> {
protected:
    void SetUp() override
    {
        // current_user is global, so a previous test's sign-in is cleared first.
        current_user = {};
        if (GetParam() == book_place::server)
            STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        // Made only here, from the parameter and after the server check; dir() relies on SetUp
        // having run.
        made.emplace(GetParam());
    }

    recording_sink sink;
    scripted_dialogs dialogs;
    program_dir& dir() { return *made; }

    std::optional<program_dir> made;
};

// Types into the name, password and confirmation fields (ids 1000 to 1002), clicks the button with
// id 1 and returns what the click returned; callers compare it with ui::id_ok.
int fill_admin(QDialog& d, const QString& name, const QString& password, const QString& again)
{
    type_into(d, 1000, name);
    type_into(d, 1001, password);
    type_into(d, 1002, again);
    return click(d, 1);
}

TEST_P(FirstAdministrator, EmptyUserTableAsksForTheAdministratorBeforeTheSignIn)
{
    QStringList labels;
    dialogs.then([&](QDialog& d) {
        for (const QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        // Every refusal keeps the dialog open.
        EXPECT_NE(fill_admin(d, QString(), QStringLiteral("pw"), QStringLiteral("pw")), ui::id_ok);
        EXPECT_NE(fill_admin(d, QStringLiteral("boss"), QString(), QString()), ui::id_ok);
        EXPECT_NE(fill_admin(d, QStringLiteral("boss"), QStringLiteral("pw1"), QStringLiteral("pw2")), ui::id_ok);
        // Only this fourth fill is accepted, and start-up goes on to the sign-in.
        return fill_admin(d, QStringLiteral("boss"), QStringLiteral("pw1"), QStringLiteral("pw1"));
    });
    dialogs.then([](QDialog& d) {
        // No account was built in: only the one just made signs in.
        EXPECT_NE(sign_in(d, QStringLiteral("admin"), QStringLiteral("admin")), ui::id_ok);
        return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw1"));
    });
    ClarquentApp app(dir().environment());
    ASSERT_TRUE(app.init_instance());

    // Exactly two dialogs: once the administrator is made, only the sign-in follows.
    EXPECT_EQ(dialogs.seen, (QStringList{QStringLiteral("first_admin_dlg"), QStringLiteral("user_denglu_dlg")}));
    // The expected texts are the first dialog's three refusals in the order tried, then the
    // sign-in's refusal of admin/admin.
    QStringList texts;
    for (const auto& m : sink.messages)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("请输入账号!"), QStringLiteral("请输入密码!"),
                                  QStringLiteral("两次输入的密码不一致!"), QStringLiteral("账号或密码不正确!")}));
    // The program's own commas, colons and marks are ASCII here as in every other text of it.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("系统中还没有用户,请创建系统管理员账号。"),
                                   QStringLiteral("管理员账号:"), QStringLiteral("密码:"),
                                   QStringLiteral("确认密码:")}));

    std::vector<jgUserInfo> users;
    ASSERT_EQ(data_doc->load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].leibie, first_admin_type_name());
    // Read straight from the table, because the stored password must be an argon2id hash and not
    // the typed pw1.
    const ado::recordset row = db_connection->execute(QStringLiteral("SELECT mima FROM user_info"));
    EXPECT_TRUE(row.collect(u"mima").text_payload().startsWith(QStringLiteral("$argon2id$")));

    // The signed-in user gets the word the last test expects from full_permission_word, and the
    // ribbon shows six tabs.
    EXPECT_EQ(current_user.quanxian, 0x80001FFFu);
    EXPECT_EQ(app.main_frame()->ribbon()->tab_bar()->count(), 6);
}

TEST_P(FirstAdministrator, CancellingEndsTheProgramWithoutASignIn)
{
    // Id 2 closes the dialog with no administrator; start-up then fails and no user row is
    // written.
    dialogs.then([](QDialog& d) { return click(d, 2); });
    ClarquentApp app(dir().environment());
    EXPECT_FALSE(app.init_instance());
    EXPECT_EQ(dialogs.seen, QStringList{QStringLiteral("first_admin_dlg")});
    std::vector<jgUserInfo> users;
    ASSERT_EQ(data_doc->load_user_info(users), result_ok);
    EXPECT_TRUE(users.empty());
}

TEST_P(FirstAdministrator, TheNameIsStoredTrimmedAsItWasChecked)
{
    dialogs.then([](QDialog& d) {
        // The name has spaces around it; the sign-in then succeeds with the bare name.
        return fill_admin(d, QStringLiteral("  boss  "), QStringLiteral("pw"), QStringLiteral("pw"));
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });
    ClarquentApp app(dir().environment());
    ASSERT_TRUE(app.init_instance());
    std::vector<jgUserInfo> users;
    ASSERT_EQ(data_doc->load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].name, QStringLiteral("boss"));
    EXPECT_EQ(current_user.name, QStringLiteral("boss"));
}

TEST_P(FirstAdministrator, ExistingTypeOfThatNameGetsEveryBit)
{
    connect_globals(dir());
    // A type already carrying the first administrator's name but a narrower word; it must be
    // raised in place, not duplicated.
    jguser_type old{first_admin_type_name(), 0x4};
    ASSERT_EQ(data_doc->add_user_type(&old), result_ok);
    ASSERT_EQ(create_first_admin(*data_doc, QStringLiteral("boss"), QStringLiteral("pw")), result_ok);

    std::vector<jguser_type> types;
    ASSERT_EQ(data_doc->load_user_type(types), result_ok);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].quanxian, full_permission_word());
    EXPECT_EQ(full_permission_word(), 0x80001FFFu);
}

INSTANTIATE_TEST_SUITE_P(Books, FirstAdministrator, ::testing::Values(book_place::file, book_place::server),
                         book_place_name);

} // namespace
