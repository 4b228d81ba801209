/*
 * Tests the sign-in dialog user_denglu_dlg against a temporary program directory. The SignIn
 * fixture adds two users and points the data-layer globals at the book. Each attempt then scripts
 * one run of the dialog through scripted_dialogs, whose step types the account and password.
 * Results are read from the dialog's return code, the messages a recording_sink collected, the
 * global current_user and the remembered-accounts file old_user.xml. A parameterised suite repeats
 * the twin-account case on the PostgreSQL book, and the last two tests call
 * load_remembered_accounts and remember_account directly.
 */
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "shell/remembered_accounts.h"
#include "shell/user_denglu_dlg.h"

#include "platform/ado/connection.h"
#include "platform/ui/sorted_combo_box.h"

#include "ui/recording_sink.h"

#include <QFile>
#include <QLineEdit>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The sign-in dialog on the shared connection of a program directory with two users.
class SignIn : public ::testing::Test {
protected:
    // current_user is a global shared by all tests, so it is cleared here before any attempt reads
    // it.
    void SetUp() override
    {
        // The word 0x80001FFF has bit 31 set, which SignedInUserCarriesTheWordOfTheType reads back
        // whole.
        dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员"), 0x80001FFFu);
        // li is stored with an empty password, so the table of cases can check that an empty typed
        // password still has to match.
        dir.add_user(QStringLiteral("li"), QString(), QStringLiteral("库管"), 0x1C);
        // Tests that call db_connection->execute directly rely on this having put the shared
        // connection on this book.
        connect_globals(dir);
        current_user = {};
    }

    // Runs the dialog with one attempt; the dialog's result.
    int attempt(const QString& account, const QString& password)
    {
        // The scripted_dialogs object lives until the return, so its modal runner is in place
        // while do_modal runs, and its single step is used by this one dialog run.
        scripted_dialogs dialogs;
        dialogs.then([&](QDialog& d) { return sign_in(d, account, password); });
        user_denglu_dlg dlg;
        return dlg.do_modal();
    }

    // file_bytes gives an empty array when old_user.xml is missing, which is how a failed first
    // sign-in shows that nothing was remembered.
    QByteArray remembered_file() const { return file_bytes(dir.file(QStringLiteral("old_user.xml"))); }

    program_dir dir;
    recording_sink sink;
};

TEST_F(SignIn, OnlyTheRightNameAndPasswordSignIn)
{
    // Each row is typed into a fresh dialog. message is the single message expected, or nullptr
    // for a sign-in that shows no message at all.
    const struct {
        const char* account;
        const char* password;
        const char* message; // nullptr: signed in
    } cases[] = {
        {"admin", "secret", nullptr},
        {"li", "", nullptr},                      // an empty password is a password
        {"admin", "wrong", "账号或密码不正确!"},
        {"admin", "Secret", "账号或密码不正确!"},   // case counts
        {"admin", "secret ", "账号或密码不正确!"},  // so does a trailing blank
        {"Admin", "secret", "账号或密码不正确!"},   // names compare exactly here
        {"li", "x", "账号或密码不正确!"},
        {"admin'--", "", "账号或密码不正确!"},
        {"admin'--", "secret", "账号或密码不正确!"},
        {"' OR '1'='1", "' OR '1'='1", "账号或密码不正确!"},
        {"admin", "' OR '1'='1", "账号或密码不正确!"},
        {"nobody", "", "账号或密码不正确!"},
        {"", "secret", "请输入账号!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + std::string(" / ") + c.password);
        // Both globals are cleared for each row, so a success in one row cannot satisfy the checks
        // of the next.
        sink.messages.clear();
        current_user = {};
        const int result = attempt(QString::fromUtf8(c.account), QString::fromUtf8(c.password));
        if (!c.message) {
            EXPECT_EQ(result, ui::id_ok);
            EXPECT_TRUE(sink.messages.empty());
            EXPECT_EQ(current_user.name, QString::fromUtf8(c.account));
            continue;
        }
        // A failure must leave exactly one exclamation message, under the sign-in failure caption,
        // and no signed-in user.
        EXPECT_NE(result, ui::id_ok);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(sink.messages[0].caption, QStringLiteral("登录失败"));
        EXPECT_EQ(sink.messages[0].icon, ui::icon_exclamation);
        EXPECT_TRUE(current_user.name.isEmpty());
    }
}

TEST_F(SignIn, SignedInUserCarriesTheWordOfTheType)
{
    ASSERT_EQ(attempt(QStringLiteral("li"), QString()), ui::id_ok);
    EXPECT_EQ(current_user.name, QStringLiteral("li"));
    EXPECT_EQ(current_user.leibie, QStringLiteral("库管"));
    EXPECT_EQ(current_user.quanxian, 0x1Cu);
    // current_user.mima carries the stored digest in argon2id encoded form, not the password that
    // was typed.
    EXPECT_TRUE(current_user.mima.startsWith(QStringLiteral("$argon2id$")));

    ASSERT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("secret")), ui::id_ok);
    EXPECT_EQ(current_user.quanxian, 0x80001FFFu); // bit 31 survives the int column
}

// Two accounts of one name and password, as another program may write them: the first listed
// signs in, on a server book as on the file, though the server gives a row changed since last.
class SignInOnEachBook : public ::testing::TestWithParam<book_place> {
protected:
    void SetUp() override
    {
        if (GetParam() == book_place::server)
            STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        // STOREROOM_NEED_PG_SERVER may skip the test before a server book exists, so the directory
        // is held in an optional and built only after that check.
        m_dir.emplace(GetParam());
        current_user = {};
    }
    // The twin who signed in would otherwise remain in the global current_user for later suites.
    void TearDown() override { current_user = {}; }

    std::optional<program_dir> m_dir;
    recording_sink sink;
};

TEST_P(SignInOnEachBook, OfTwinAccountsTheFirstListedSignsIn)
{
    program_dir& dir = *m_dir;
    // Both rows share a name and a password but differ in type and word, so the leibie and
    // quanxian of current_user show which row signed in.
    dir.add_user(QStringLiteral("twin"), QStringLiteral("pw"), QStringLiteral("管理员"), 0x80001FFFu);
    dir.add_user(QStringLiteral("twin"), QStringLiteral("pw"), QStringLiteral("库管"), 0x1C);
    // Renamed and named back: the server keeps the row's new versions after the second one's.
    dir.execute(QStringLiteral("UPDATE user_info SET name='x' WHERE leibie='管理员'"));
    // After these two updates the 管理员 row, which was added first, is also the row changed last. It
    // must still be the one that signs in.
    dir.execute(QStringLiteral("UPDATE user_info SET name='twin' WHERE leibie='管理员'"));
    connect_globals(dir);

    scripted_dialogs dialogs;
    dialogs.then([&](QDialog& d) { return sign_in(d, QStringLiteral("twin"), QStringLiteral("pw")); });
    user_denglu_dlg dlg;
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(current_user.leibie, QStringLiteral("管理员"));
    EXPECT_EQ(current_user.quanxian, 0x80001FFFu);
}
// Each test in the suite runs once per book_place. On the server instance, the skip in SetUp
// applies.
INSTANTIATE_TEST_SUITE_P(Books, SignInOnEachBook, ::testing::Values(book_place::file, book_place::server),
                         book_place_name);

TEST_F(SignIn, WrongPasswordKeepsTheDialogOpenWithTheFieldsAsTyped)
{
    scripted_dialogs dialogs;
    dialogs.then([](QDialog& d) {
        EXPECT_NE(sign_in(d, QStringLiteral("admin"), QStringLiteral("wrong")), ui::id_ok);
        // Id 1002 is the account combo and 1001 the password edit. Both still hold what was typed
        // after the refusal, and the password edit still masks its text.
        EXPECT_EQ(ui::find_control<QComboBox>(&d, 1002)->currentText(), QStringLiteral("admin"));
        EXPECT_EQ(ui::find_control<QLineEdit>(&d, 1001)->text(), QStringLiteral("wrong"));
        EXPECT_EQ(ui::find_control<QLineEdit>(&d, 1001)->echoMode(), QLineEdit::Password);
        // A second try in the same dialog works.
        return sign_in(d, QStringLiteral("admin"), QStringLiteral("secret"));
    });
    user_denglu_dlg dlg;
    EXPECT_EQ(dlg.do_modal(), ui::id_ok);
    // There is one message, from the refused attempt; the second attempt, which succeeds, adds
    // none.
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(SignIn, UserOfADeletedTypeCannotSignIn)
{
    // The data layer refuses to delete a type that users have; an older database may still
    // hold such users.
    db_connection->execute(QStringLiteral("DELETE FROM user_type WHERE name=?"),
                           {ado::variant(QStringLiteral("库管"))});
    // li's user row remains but its type row is gone, so the rights lookup fails with a message of
    // its own.
    EXPECT_NE(attempt(QStringLiteral("li"), QString()), ui::id_ok);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("不能读取用户权限!"));
    EXPECT_TRUE(current_user.name.isEmpty());
    // No old_user.xml was written, so file_bytes gives an empty array.
    EXPECT_TRUE(remembered_file().isEmpty());
}

// Names an earlier program stored with blanks around them: the user signs in by the name the
// lists show him under and gets the rights of the type his stored type name means.
TEST_F(SignIn, AUserAndHisTypeStoredWithBlanksSignInByTheirListedNames)
{
    // Both the name and the type carry a trailing blank. Signing in as boss without the blank must
    // still find the row and the type's word 0x1.
    dir.add_user(QStringLiteral("boss "), QStringLiteral("pw"), QStringLiteral("系统管理员 "), 0x1);
    EXPECT_EQ(attempt(QStringLiteral("boss"), QStringLiteral("pw")), ui::id_ok);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(current_user.name, QStringLiteral("boss"));
    EXPECT_EQ(current_user.quanxian, 0x1u);

    // An ideographic space (U+3000) before the type name is also ignored when the type is looked
    // up, so li keeps 0x1C.
    db_connection->execute(QStringLiteral("UPDATE user_info SET leibie=? WHERE name=?"),
                           {ado::variant(QStringLiteral("\u3000库管")), ado::variant(QStringLiteral("li"))});
    current_user = {};
    EXPECT_EQ(attempt(QStringLiteral("li"), QString()), ui::id_ok);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(current_user.quanxian, 0x1Cu);
}

TEST_F(SignIn, DatabaseErrorIsShown)
{
    // Without user_type the lookup raises a database error. Its message starts with the ADO error
    // prefix and keeps the sign-in failure caption.
    db_connection->execute(QStringLiteral("DROP TABLE user_type"));
    EXPECT_NE(attempt(QStringLiteral("admin"), QStringLiteral("secret")), ui::id_ok);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.startsWith(QStringLiteral("ADO访问出错:")))
        << sink.messages[0].text.toStdString();
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("登录失败"));
}

TEST_F(SignIn, RememberedAccountsFileHoldsTheNamesInOrderWithNothingBetweenTheTags)
{
    ASSERT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("secret")), ui::id_ok);
    ASSERT_EQ(attempt(QStringLiteral("li"), QString()), ui::id_ok);
    // Names are appended in sign-in order. The file has no declaration and no whitespace, so it is
    // compared byte for byte.
    const QByteArray expected = QStringLiteral("<登陆用户><用户><名字>admin</名字></用户>"
                                               "<用户><名字>li</名字></用户></登陆用户>")
                                    .toUtf8();
    EXPECT_EQ(remembered_file(), expected);

    // A remembered name signs in again without being added.
    ASSERT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("secret")), ui::id_ok);
    EXPECT_EQ(remembered_file(), expected);
    // A failed attempt remembers nothing.
    EXPECT_NE(attempt(QStringLiteral("nobody"), QStringLiteral("x")), ui::id_ok);
    EXPECT_EQ(remembered_file(), expected);
}

TEST_F(SignIn, RememberedNamesAreOfferedSorted)
{
    // The file is written before the dialog is created, in the program directory where the dialog
    // looks for it.
    QFile f(dir.file(QStringLiteral("old_user.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Other element names and whitespace between elements are read all the same.
    f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<r>\n  <a><b>wang</b></a>\n  <用户><名字>Zhao</名字></用户>\n"
                           "  <x><y>li</y><y>admin</y></x>\n</r>\n")
                .toUtf8());
    f.close();

    scripted_dialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto* combo = ui::find_control<ui::sorted_combo_box>(&d, 1002);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The combo sorts regardless of case: admin, li, wang, Zhao. A case-sensitive sort would
        // put Zhao first. The account field starts empty.
        EXPECT_EQ(items, (QStringList{QStringLiteral("admin"), QStringLiteral("li"),
                                      QStringLiteral("wang"), QStringLiteral("Zhao")}));
        EXPECT_EQ(combo->currentText(), QString());
        // Button id 2 cancels, so do_modal returns id_cancel and nobody signs in.
        return click(d, 2);
    });
    user_denglu_dlg dlg;
    EXPECT_EQ(dlg.do_modal(), ui::id_cancel);
    // remembered_names keeps the file's document order (wang, Zhao, li, admin), whatever the
    // element names are.
    EXPECT_EQ(dlg.remembered_names(), (QStringList{QStringLiteral("wang"), QStringLiteral("Zhao"),
                                                   QStringLiteral("li"), QStringLiteral("admin")}));
}

TEST_F(SignIn, MalformedRememberedFileIsReplacedAfterASignIn)
{
    QFile f(dir.file(QStringLiteral("old_user.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A truncated document with unclosed tags. After li signs in, the file holds only li, so the
    // broken file's admin is not carried over.
    f.write("<登陆用户><用户><名字>admin");
    f.close();
    ASSERT_EQ(attempt(QStringLiteral("li"), QString()), ui::id_ok);
    EXPECT_EQ(remembered_file(),
              QStringLiteral("<登陆用户><用户><名字>li</名字></用户></登陆用户>").toUtf8());
}

TEST(RememberedAccounts, NamesDoNotPileUpWhenTheDatabaseIgnoresCase)
{
    program_dir dir;
    // A server whose name column ignores case; the rest as the book's own table.
    dir.execute(QStringLiteral("DROP TABLE user_info"));
    // With a NOCASE name column, any typed case finds the stored Admin, and current_user.name
    // takes the stored form.
    dir.execute(QStringLiteral("CREATE TABLE user_info (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "name TEXT NOT NULL COLLATE NOCASE, mima TEXT, leibie TEXT)"));
    dir.add_user(QStringLiteral("Admin"), QStringLiteral("secret"));
    connect_globals(dir);
    recording_sink sink;

    // Four sign-ins in three spellings must leave the single stored form Admin in the file.
    for (const char* typed : {"admin", "ADMIN", "admin", "Admin"}) {
        scripted_dialogs dialogs;
        dialogs.then([&](QDialog& d) { return sign_in(d, QString::fromUtf8(typed), QStringLiteral("secret")); });
        user_denglu_dlg dlg;
        ASSERT_EQ(dlg.do_modal(), ui::id_ok) << typed;
        EXPECT_EQ(current_user.name, QStringLiteral("Admin"));
    }
    QStringList names;
    load_remembered_accounts(dir.file(QStringLiteral("old_user.xml")), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Admin")});
}

TEST(RememberedAccounts, RuleAddsOnlyNamesNotYetRemembered)
{
    // stored is the name as the database holds it, and typed is what was entered. A name already
    // remembered in either form adds nothing; otherwise the stored form is appended. For example,
    // {li} with Admin stored and admin typed becomes {li, Admin}.
    const struct {
        QStringList before;
        const char* stored;
        const char* typed;
        QStringList after;
    } cases[] = {
        {{}, "admin", "admin", {"admin"}},
        {{"li"}, "admin", "admin", {"li", "admin"}},
        {{"admin"}, "admin", "admin", {"admin"}},
        {{"admin"}, "Admin", "admin", {"admin"}}, // remembered as typed before
        {{"Admin"}, "Admin", "ADMIN", {"Admin"}}, // the stored form is remembered
        {{"li"}, "Admin", "admin", {"li", "Admin"}},
    };
    for (const auto& c : cases) {
        QStringList names = c.before;
        // names is changed in place, starting from each case's own copy of before.
        remember_account(names, QString::fromUtf8(c.stored), QString::fromUtf8(c.typed));
        EXPECT_EQ(names, c.after) << c.stored << " / " << c.typed;
    }
}

} // namespace
