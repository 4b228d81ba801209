#include "shell_fixture.h"

#include "data/hanzi_table.h"
#include "data/settings/app_globals.h"
#include "data/settings/password_file.h"
#include "shell/clarquent_app.h"
#include "shell/instance_lock.h"
#include "shell/main_frame.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/ribbon_bar.h"

#include "support/server_dump.h"
#include "ui/recording_sink.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        current_user = {};
        hanzi_table.clear();
    }

    // True when a main frame exists among the top-level windows.
    static bool main_frame_exists()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<CMainFrame*>(w))
                return true;
        }
        return false;
    }

    // Runs the program's start, pressing 取消 of the first progress shown whose text is
    // `label`, and ends the program. Gives whether it started; `pressed` tells whether 取消 was.
    static bool start_pressing_cancel(const program_dir& dir, const QString& label, bool& pressed)
    {
        progress_dialog::set_shown_after(0);
        pressed = false;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            QProgressDialog* d = progress_dialog::current();
            if (d && d->isVisible() && !pressed && d->labelText() == label) {
                pressed = true;
                d->findChild<QPushButton*>()->click();
            }
        });
        presser.start(0);
        ClarquentApp app(dir.environment());
        const bool started = app.init_instance();
        presser.stop();
        progress_dialog::set_shown_after(500);
        app.exit_instance();
        db_connection->close();
        return started;
    }

    recording_sink sink;
    scripted_dialogs dialogs;
};

// Puts in place of the program's book one of the schema before the rows had ids, `more` run
// after it, and gives its path.
QString put_book_before_row_ids(const program_dir& dir, const QString& more)
{
    const QString book = dir.file(QStringLiteral("book_db.sqlite"));
    EXPECT_TRUE(QFile::remove(book));
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/tests/data/books/sqlite_before_row_ids.sql"));
    EXPECT_TRUE(ddl.open(QIODevice::ReadOnly));
    ado::sqlite::create_database(book, QString::fromUtf8(ddl.readAll()) + more);
    return book;
}

// The start on a file book and on a book storeroom-createdb made on the PostgreSQL server.
class StartupOnEachBook : public Startup, public ::testing::WithParamInterface<book_place> {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        if (IsSkipped()) return;
        if (GetParam() == book_place::server)
            STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        m_dir.emplace(GetParam());
    }

    program_dir& made() { return *m_dir; }

private:
    std::optional<program_dir> m_dir;
};

TEST_P(StartupOnEachBook, ConnectsUpgradesSignsInThenShowsTheFrameAndLoadsTheHanziTable)
{
    program_dir& dir = made();
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员"), 0x2);
    // An older database: the upgrade adds the column back before anyone signs in.
    dir.execute(QStringLiteral("ALTER TABLE shipin_info DROP COLUMN baozhi_days"));

    dialogs.then([&](QDialog& d) {
        // By the sign-in the settings were written back and the schema is current; no frame yet.
        EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("pwor.dll"))));
        EXPECT_TRUE(file_bytes(dir.file(QStringLiteral("mervik.ini"))).contains("user_name="));
        EXPECT_NO_THROW(db_connection->execute(QStringLiteral("SELECT baozhi_days FROM shipin_info")));
        EXPECT_FALSE(main_frame_exists());
        // The hanzi table is read before anyone signs in.
        EXPECT_FALSE(hanzi_table.empty());
        return sign_in(d, QStringLiteral("admin"), QStringLiteral("secret"));
    });
    ClarquentApp app(dir.environment());
    ASSERT_TRUE(app.init_instance());

    EXPECT_EQ(dialogs.seen, QStringList{QStringLiteral("user_denglu_dlg")});
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_NE(app.main_frame(), nullptr);
    EXPECT_TRUE(app.main_frame()->isVisible());
    EXPECT_EQ(current_user.name, QStringLiteral("admin"));
    EXPECT_FALSE(hanzi_table.empty());
    // The ribbon follows the signed-in user's word: 0x2 grants one more panel only.
    const QTabBar* tabs = app.main_frame()->ribbon()->tab_bar();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("基本信息"));
    EXPECT_NE(app.main_frame()->ribbon()->button_for(32775), nullptr);
    EXPECT_EQ(app.main_frame()->ribbon()->button_for(32790), nullptr);
    // Without bk.jpg the workspace is painted with the gradient.
    EXPECT_FALSE(background_image.loaded());

    app.exit_instance();
    EXPECT_EQ(app.main_frame(), nullptr);
}

TEST_P(StartupOnEachBook, CancellingTheSignInEndsAfterTheSchemaUpgrade)
{
    program_dir& dir = made();
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
    dir.execute(QStringLiteral("ALTER TABLE shipin_info DROP COLUMN baozhi_days"));

    dialogs.then([](QDialog& d) { return click(d, 2); });
    ClarquentApp app(dir.environment());
    EXPECT_FALSE(app.init_instance());

    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(app.main_frame(), nullptr);
    EXPECT_FALSE(main_frame_exists());
    EXPECT_NO_THROW(dir.execute(QStringLiteral("SELECT baozhi_days FROM shipin_info")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("pwor.dll"))));
}

INSTANTIATE_TEST_SUITE_P(Books, StartupOnEachBook, ::testing::Values(book_place::file, book_place::server),
                         book_place_name);

TEST_F(Startup, SecondInstanceEndsBeforeTouchingAnyFile)
{
    program_dir dir;
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const QByteArray ini = file_bytes(dir.file(QStringLiteral("mervik.ini")));

    instance_lock running(dir.environment().lock_dir);
    ASSERT_TRUE(running.acquire());

    ClarquentApp second(dir.environment());
    EXPECT_FALSE(second.init_instance());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("本软件已经运行了."));
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败"));
    EXPECT_EQ(sink.messages[0].icon, ui::icon_exclamation);
    EXPECT_EQ(sink.messages[0].owner, nullptr);
    EXPECT_TRUE(dialogs.seen.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_EQ(file_bytes(dir.file(QStringLiteral("mervik.ini"))), ini);
}

TEST_F(Startup, TheLockIsFreeAgainOnceTheFirstInstanceHasEnded)
{
    program_dir dir;
    {
        instance_lock first(dir.environment().lock_dir);
        ASSERT_TRUE(first.acquire());
        instance_lock second(dir.environment().lock_dir);
        EXPECT_FALSE(second.acquire());
    }
    instance_lock again(dir.environment().lock_dir);
    EXPECT_TRUE(again.acquire());
}

TEST_F(Startup, ConnectionDialogComesBackWithTheEnteredValuesUntilTheyWork)
{
    program_dir dir;
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
    dir.write_settings(QStringLiteral("missing.sqlite"));

    auto edit = [](QDialog& d, int id) { return ui::find_control<QLineEdit>(&d, id); };
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, 1000)->text(), QStringLiteral("SQLite"));
        EXPECT_EQ(edit(d, 1001)->text(), QStringLiteral("missing.sqlite"));
        EXPECT_EQ(edit(d, 1002)->text(), QString());
        EXPECT_EQ(edit(d, 1004)->echoMode(), QLineEdit::Password);
        type_into(d, 1001, QStringLiteral("still_missing.sqlite"));
        type_into(d, 1004, QStringLiteral("pw"));
        return click(d, 1);
    });
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, 1001)->text(), QStringLiteral("still_missing.sqlite"));
        EXPECT_EQ(edit(d, 1004)->text(), QStringLiteral("pw"));
        type_into(d, 1001, QStringLiteral("book_db.sqlite"));
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("admin"), QStringLiteral("secret")); });

    ClarquentApp app(dir.environment());
    ASSERT_TRUE(app.init_instance());
    EXPECT_EQ(dialogs.seen, (QStringList{QStringLiteral("sql_text_dlg"), QStringLiteral("sql_text_dlg"),
                                         QStringLiteral("user_denglu_dlg")}));
    EXPECT_TRUE(file_bytes(dir.file(QStringLiteral("mervik.ini"))).contains("server=book_db.sqlite"));
    // Each time the dialog opens, it is told which book is not there.
    ASSERT_EQ(sink.messages.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(sink.messages[i].text,
                  QStringLiteral("连接数据库失败!\r\n\r\n文件:") +
                      dir.file(i == 0 ? QStringLiteral("missing.sqlite") : QStringLiteral("still_missing.sqlite")) +
                      QStringLiteral("\r\n原因:文件不存在."));
}

// Settings that cannot connect for what they leave out or name wrong are told in the user's
// words, naming the field of the connection dialog, before it opens: the connection refuses
// them before any server is asked.
TEST_F(Startup, SettingsMissingAFieldOrNamingAnUnknownProviderAreToldInChinese)
{
    struct named_case {
        const char* why;
        const char* provider;
        const char* server;
        const char* database;
        const char* user;
        QString told;
        bool settings_file = true;
    };
    const named_case cases[] = {
        {"a provider this system does not have", "Microsoft.Jet.OLEDB.4.0", "book_db.sqlite", "", "",
         QStringLiteral("不认识数据源类型 Microsoft.Jet.OLEDB.4.0,请填写 SQLite(数据库文件)、PostgreSQL 或 SQLNCLI11(SQL Server).")},
        {"no provider", "", "book_db.sqlite", "", "", QStringLiteral("没有填写数据源类型.")},
        {"a file book without its file", "SQLite", "", "", "", QStringLiteral("没有填写数据库文件,请在服务器名称/IP中填写它的路径.")},
        // asked before the password that was never kept
        {"a server without its name", "PostgreSQL", "", "book_db", "clerk", QStringLiteral("没有填写服务器名称/IP.")},
        {"SQL Server without its name", "SQLNCLI11", " ", "book_db", "clerk", QStringLiteral("没有填写服务器名称/IP.")},
        {"a server without the database", "PostgreSQL", "db.example", "", "clerk", QStringLiteral("没有填写数据库名称.")},
        {"SQL Server without a login", "SQLNCLI11", "db.example", "book_db", "", QStringLiteral("没有填写登陆用户名.")},
        {"no settings file: the defaults name SQL Server and no server", "", "", "", "",
         QStringLiteral("没有填写服务器名称/IP."), false},
    };
    for (const named_case& c : cases) {
        SCOPED_TRACE(c.why);
        program_dir dir;
        jgdb_settings settings;
        settings.provider = QString::fromLatin1(c.provider);
        settings.server = QString::fromLatin1(c.server);
        settings.data_base_name = QString::fromLatin1(c.database);
        settings.user_name = QString::fromLatin1(c.user);
        if (c.settings_file)
            dir.write_settings(settings);
        else
            ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("mervik.ini"))));
        // A new process starts from the settings' defaults; a key the file lacks keeps them.
        db_settings = jgdb_settings();
        recording_sink messages;
        scripted_dialogs cancel;
        cancel.then([](QDialog& d) { return click(d, 2); });
        ClarquentApp app(dir.environment());
        EXPECT_FALSE(app.init_instance());
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("连接数据库失败!\r\n\r\n") + c.told);
        EXPECT_EQ(cancel.seen, QStringList{QStringLiteral("sql_text_dlg")});
    }
}

// A book shared on a server as the README makes one: a login with a password, its own database
// made by the server's administrator and the only one it may reach over the network, the schema
// from storeroom-createdb, and the program reaching the server over TCP with only the login's
// password asked for in the connection dialog.
class ServerByTcp : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        if (IsSkipped()) return;
        STOREROOM_NEED_PG_SERVER(pg_book::tcp_server(), pg_book::how_to_run_tcp());
        ado::connection_string admin_string = ado::connection_string::parse(pg_book::server());
        admin_string.set(QStringLiteral("Initial Catalog"), QStringLiteral("postgres"));
        admin.open(admin_string.to_string());
        // The cluster lets a login in over TCP to the database of its own name only, as the
        // README's server lets its login reach the book alone.
        login = book.reserve_name();
        // Hex digits only: the password is part of the statement's text.
        password = QString::fromLatin1(QByteArray::number(QRandomGenerator::system()->generate64(), 16));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + login);
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(login, password));
        admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER %1 ENCODING 'UTF8' TEMPLATE template0").arg(login));
    }

    void TearDown() override
    {
        if (!admin.is_open())
            return;
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + book.name() + QStringLiteral(" WITH (FORCE)"));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + login);
    }

    ado::connection admin;
    pg_book book;
    QString login;
    QString password;
};

TEST_F(ServerByTcp, TheLoginsPasswordIsAskedTestedAndKeptPrivately)
{
    const QString server = pg_book::tcp_server();
    const QString wrong = password + QStringLiteral("0");
    QString output;
    EXPECT_EQ(run_createdb_postgresql(server, book.name(), login, wrong, &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("password authentication failed"))) << output.toStdString();
    ASSERT_EQ(run_createdb_postgresql(server, book.name(), login, password, &output), 0) << output.toStdString();

    program_dir dir;
    jgdb_settings settings;
    settings.provider = QStringLiteral("PostgreSQL");
    settings.server = server;
    settings.data_base_name = book.name();
    settings.user_name = login;
    dir.write_settings(settings);

    auto edit = [](QDialog& d, int id) { return ui::find_control<QLineEdit>(&d, id); };
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, 1000)->text(), QStringLiteral("PostgreSQL"));
        EXPECT_EQ(edit(d, 1001)->text(), server);
        EXPECT_EQ(edit(d, 1002)->text(), book.name());
        EXPECT_EQ(edit(d, 1003)->text(), login);
        EXPECT_EQ(edit(d, 1004)->text(), QString());
        type_into(d, 1004, wrong);
        click(d, 1005);
        return click(d, 1);
    });
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(edit(d, 1004)->text(), wrong);
        type_into(d, 1004, password);
        // A database the server lets this login into none of: the login is refused for it.
        type_into(d, 1002, QStringLiteral("no_such_book"));
        click(d, 1005);
        type_into(d, 1002, book.name());
        click(d, 1005);
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) {
        type_into(d, 1000, QStringLiteral("boss"));
        type_into(d, 1001, QStringLiteral("pw"));
        type_into(d, 1002, QStringLiteral("pw"));
        return click(d, 1);
    });
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });
    {
        ClarquentApp app(dir.environment());
        ASSERT_TRUE(app.init_instance());
        EXPECT_EQ(dialogs.seen, (QStringList{QStringLiteral("sql_text_dlg"), QStringLiteral("sql_text_dlg"),
                                             QStringLiteral("first_admin_dlg"), QStringLiteral("user_denglu_dlg")}));
        QStringList texts;
        for (const auto& m : sink.messages)
            texts << m.text;
        // Why each opening of the dialog and each failed test did not connect.
        const QString refused = QStringLiteral("服务器拒绝了登录 ") + login + QStringLiteral(":用户名或密码不正确.");
        EXPECT_EQ(texts, (QStringList{QStringLiteral("连接数据库失败!\r\n\r\n登录密码没有保存(") +
                                          dir.file(QStringLiteral("pwor.dll")) +
                                          QStringLiteral(" 不存在),请输入密码."),
                                      QStringLiteral("连接失败!\r\n\r\n") + refused,
                                      QStringLiteral("连接数据库失败!\r\n\r\n") + refused,
                                      QStringLiteral("连接失败!\r\n\r\n服务器拒绝了登录 ") + login +
                                          QStringLiteral(":没有数据库 no_such_book,或者这个用户不能使用它."),
                                      QStringLiteral("连接成功!")}));
        ASSERT_NE(app.main_frame(), nullptr);
        EXPECT_TRUE(app.main_frame()->isVisible());
        EXPECT_EQ(current_user.name, QStringLiteral("boss"));
    }

    // The password is in pwor.dll, private and scrambled; mervik.ini holds none.
    const QByteArray ini = file_bytes(dir.file(QStringLiteral("mervik.ini")));
    EXPECT_FALSE(ini.contains(password.toUtf8()));
    EXPECT_TRUE(ini.contains("server=" + server.toUtf8())) << ini.constData();
    const QString kept = dir.file(QStringLiteral("pwor.dll"));
    EXPECT_FALSE(file_bytes(kept).contains(password.toUtf8()));
    EXPECT_EQ(unscramble_password(file_bytes(kept)).value_or(QString()), password);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next start signs in at once, with the kept password.
    dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("boss"), QStringLiteral("pw")); });
    ClarquentApp again(dir.environment());
    ASSERT_TRUE(again.init_instance());
    EXPECT_EQ(dialogs.seen.last(), QStringLiteral("user_denglu_dlg"));
    EXPECT_EQ(dialogs.seen.count(QStringLiteral("sql_text_dlg")), 2);
}

TEST_F(Startup, CancellingTheConnectionDialogEndsWithoutWritingTheSettings)
{
    program_dir dir;
    dir.write_settings(QStringLiteral("missing.sqlite"));
    const QByteArray ini = file_bytes(dir.file(QStringLiteral("mervik.ini")));

    dialogs.then([](QDialog& d) {
        // Testing first changes nothing.
        type_into(d, 1001, QStringLiteral("book_db.sqlite"));
        click(d, 1005);
        return click(d, 2);
    });
    ClarquentApp app(dir.environment());
    EXPECT_FALSE(app.init_instance());

    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("连接数据库失败!\r\n\r\n文件:") +
                                         dir.file(QStringLiteral("missing.sqlite")) +
                                         QStringLiteral("\r\n原因:文件不存在."));
    EXPECT_EQ(sink.messages[1].text, QStringLiteral("连接成功!"));
    EXPECT_EQ(sink.messages[2].text,
              QStringLiteral("无法连接据库!\r\n\r\n现在软件将关闭,请联系管理员。"));
    EXPECT_EQ(sink.messages[2].caption, QStringLiteral("启动失败"));
    EXPECT_EQ(sink.messages[2].icon, ui::icon_exclamation);
    EXPECT_EQ(file_bytes(dir.file(QStringLiteral("mervik.ini"))), ini);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("pwor.dll"))));
    EXPECT_EQ(db_settings.server, QStringLiteral("missing.sqlite"));
    EXPECT_EQ(app.main_frame(), nullptr);
}

// 取消 in the dialog of a long upgrade ends the start before the sign-in, saying so, and leaves
// every byte of the book as it was.
TEST_F(Startup, CancellingALongUpgradeEndsTheStartAndLeavesTheBookAsItWas)
{
    program_dir dir;
    const QString book = put_book_before_row_ids(
        dir, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300000) "
                            "INSERT INTO xiangmu_info(name, xuesheng_num) SELECT 'p' || i, i FROM n;\n"
                            "INSERT INTO user_type(name, quanxian) VALUES('管理员', -1);\n"));
    const auto sha256 = [&] { return QCryptographicHash::hash(file_bytes(book), QCryptographicHash::Sha256); };
    const QByteArray before = sha256();

    bool pressed = false;
    const bool started = start_pressing_cancel(dir, QStringLiteral("正在升级数据库,请稍候..."), pressed);

    EXPECT_FALSE(started);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(dialogs.seen.isEmpty()) << "no sign-in";
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败"));
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("数据库升级已取消,数据库保持原样,下次启动时重新升级。\r\n\r\n现在软件将关闭。"));
    EXPECT_EQ(sha256(), before);
}

// An older server book whose projects another client holds (LOCK TABLE) while the start would key
// them: the start shows that it waits; its 取消 ends the start before the sign-in, naming the
// screen, with the book as it was.
TEST_F(Startup, AStartWaitingForATableAnotherClientHoldsShowsTheWaitAnd取消RefusesIt)
{
    STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
    program_dir dir(book_place::server);
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
    dir.execute(QStringLiteral("ALTER TABLE xiangmu_info DROP COLUMN id"));
    ado::connection tool;
    tool.open(build_connection_string(dir.settings()));
    const QStringList before = server_dump(tool);
    tool.begin_trans();
    tool.execute(QStringLiteral("LOCK TABLE xiangmu_info"));

    bool pressed = false;
    const bool started = start_pressing_cancel(dir, QStringLiteral("数据库正被另一个程序写入,正在等待"), pressed);
    tool.rollback_trans();

    EXPECT_FALSE(started);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(dialogs.seen.isEmpty()) << "no sign-in";
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败"));
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("数据库保持原样:另一个程序正占用着项目信息的数据表")))
        << sink.messages[0].text.toStdString();
    EXPECT_EQ(dump_changes(before, server_dump(tool)), "");
}

// An older book whose five tables get their ids: before anyone signs in, the start tells once
// which tables gained the column (another program adding rows to them must name their
// columns), then goes on to the sign-in and the frame.
TEST_F(Startup, AnUpgradeThatGivesTablesTheirIdsNamesThemBeforeTheSignIn)
{
    program_dir dir;
    put_book_before_row_ids(dir, {});
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(sink.messages.size(), 1u) << "told before the sign-in";
        return sign_in(d, QStringLiteral("admin"), QStringLiteral("secret"));
    });

    ClarquentApp app(dir.environment());
    ASSERT_TRUE(app.init_instance());

    EXPECT_EQ(dialogs.seen, QStringList{QStringLiteral("user_denglu_dlg")});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(sink.messages[0].icon, ui::icon_information);
    EXPECT_EQ(sink.messages[0].text.toStdString(),
              "以下数据表加上了编号(id)列:\r\n项目信息(表xiangmu_info)\r\n物资类别(表shipin_type)\r\n计量单位(表jiliangdanwei)\r\n"
              "用户类别管理(表user_type)\r\n用户管理(表user_info)\r\n其他程序向这些表增加记录时要写出列名,\r\n"
              "不写列名的INSERT(INSERT INTO 表名 VALUES(...))列数不符,会失败。");
    EXPECT_NE(app.main_frame(), nullptr);
}

// Another tool's trigger that reads the users' former column names keeps them from being renamed:
// the start ends before the sign-in with one message that names the trigger and what its owner
// can change, and leaves every byte of the book.
TEST_F(Startup, AStartRefusedForAnotherToolsTriggerSaysSoOnceAndLeavesTheBook)
{
    program_dir dir;
    const QString book = put_book_before_row_ids(
        dir, QStringLiteral("ALTER TABLE user_info RENAME COLUMN leibie TO type;\n"
                            "ALTER TABLE user_info RENAME COLUMN mima TO password;\n"
                            "CREATE TABLE tool_log (who TEXT, type TEXT);\n"
                            "CREATE TRIGGER t_login AFTER INSERT ON caozuo_jilu BEGIN\n"
                            "  INSERT INTO tool_log SELECT name, type FROM user_info WHERE name=new.caozuo_user;\n"
                            "END;\n"
                            "INSERT INTO user_type(name, quanxian) VALUES('管理员', -1);\n"
                            "INSERT INTO user_info(name, password, type) VALUES('admin', 'x', '管理员');\n"));
    const auto sha256 = [&] { return QCryptographicHash::hash(file_bytes(book), QCryptographicHash::Sha256); };
    const QByteArray before = sha256();

    ClarquentApp app(dir.environment());
    const bool started = app.init_instance();
    app.exit_instance();
    db_connection->close();

    EXPECT_FALSE(started);
    EXPECT_TRUE(dialogs.seen.isEmpty()) << "no sign-in";
    ASSERT_EQ(sink.messages.size(), 1u) << (sink.messages.empty() ? std::string() : sink.messages[0].text.toStdString());
    EXPECT_EQ(sink.messages[0].caption, QStringLiteral("启动失败"));
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("无法使用这个数据库!\r\n\r\n数据库升级没有完成:用户管理的用户类别没能改成新的存放方式,"
                             "保持原样。原因:触发器t_login(表caozuo_jilu的)升级后不能再用:它读的列type升级后没有了(已改名)。"
                             "请它的主人改用升级后的列名。\r\n\r\n现在软件将关闭,请联系管理员。"));
    EXPECT_EQ(sha256(), before);
    EXPECT_FALSE(QFile::exists(book + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(book + QStringLiteral("-journal")));
}

// The settings and the password file are written when what they hold changes, not at every
// start: in a folder several accounts share, a file replaced by another account would become
// that account's.
TEST_F(Startup, ASecondStartRewritesNoFileItDidNotChange)
{
    program_dir dir;
    dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
    const auto start = [&] {
        dialogs.then([](QDialog& d) { return sign_in(d, QStringLiteral("admin"), QStringLiteral("secret")); });
        ClarquentApp app(dir.environment());
        EXPECT_TRUE(app.init_instance());
        app.exit_instance();
    };
    const auto inode = [&](const char* name) {
        struct stat st {};
        ::stat(QFile::encodeName(dir.file(QString::fromLatin1(name))).constData(), &st);
        return st.st_ino;
    };
    start();
    const auto ini = inode("mervik.ini");
    const auto password = inode("pwor.dll");
    const QByteArray ini_bytes = file_bytes(dir.file(QStringLiteral("mervik.ini")));
    const QByteArray password_bytes = file_bytes(dir.file(QStringLiteral("pwor.dll")));
    start();
    EXPECT_EQ(inode("mervik.ini"), ini);
    EXPECT_EQ(inode("pwor.dll"), password);
    EXPECT_EQ(file_bytes(dir.file(QStringLiteral("mervik.ini"))), ini_bytes);
    EXPECT_EQ(file_bytes(dir.file(QStringLiteral("pwor.dll"))), password_bytes);
}

TEST_F(Startup, AMissingOrDamagedHanziTableIsNamedBeforeTheSignInAndEnds)
{
    struct named_case {
        const char* why;
        QByteArray content; // empty: no file
        QString reason;
    };
    const named_case cases[] = {
        {"not there", {}, QStringLiteral("文件不存在.")},
        // A header and an entry count with no entries after it.
        {"not a hanzi table", QByteArray(15, '\x01'), QStringLiteral("文件内容不正确.")},
    };
    for (const named_case& c : cases) {
        program_dir dir(false);
        dir.add_user(QStringLiteral("admin"), QStringLiteral("secret"));
        const QString table = dir.file(QStringLiteral("HanziKu.dat"));
        if (!c.content.isEmpty()) {
            QFile f(table);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        recording_sink messages;
        ClarquentApp app(dir.environment());
        EXPECT_FALSE(app.init_instance()) << c.why;

        EXPECT_TRUE(dialogs.seen.isEmpty()) << c.why;
        ASSERT_EQ(messages.messages.size(), 1u) << c.why;
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("初始化汉字库失败!\r\n\r\n文件:") + table + QStringLiteral("\r\n原因:") +
                      c.reason + QStringLiteral("\r\n\r\n现在软件将关闭,请联系管理员。"))
            << c.why;
        EXPECT_EQ(messages.messages[0].caption, QStringLiteral("初始化失败")) << c.why;
        EXPECT_EQ(messages.messages[0].icon, ui::icon_error) << c.why;
        EXPECT_EQ(app.main_frame(), nullptr);
        EXPECT_FALSE(main_frame_exists());
    }
}

TEST(AppEnvironment, ProgramDirectoryComesFromTheEnvironmentOrTheProgramFile)
{
    const QByteArray saved = qgetenv("STOREROOM_APP_DIR");
    const QString here = QDir::currentPath();
    temp_dir dir;
    temp_dir elsewhere;
    QDir::setCurrent(elsewhere.path());

    qputenv("STOREROOM_APP_DIR", (dir.path() + u'/').toUtf8());
    EXPECT_EQ(default_environment().app_dir, QDir::cleanPath(dir.path()));
    qunsetenv("STOREROOM_APP_DIR");
    EXPECT_EQ(default_environment().app_dir, QCoreApplication::applicationDirPath());
    // Not installed: the hanzi table beside the program, and nothing laid out.
    EXPECT_EQ(default_environment().hanzi_table_path,
              QCoreApplication::applicationDirPath() + QStringLiteral("/HanziKu.dat"));
    EXPECT_TRUE(default_environment().first_start_schema.isEmpty());
    EXPECT_FALSE(default_environment().lock_dir.isEmpty());
    EXPECT_TRUE(default_environment().profile_path.endsWith(
        QStringLiteral("应用程序向导生成的本地应用程序/Dorvane食堂物资出入库管理系统.ini")));

    QDir::setCurrent(here);
    if (!saved.isEmpty())
        qputenv("STOREROOM_APP_DIR", saved);
}

} // namespace
