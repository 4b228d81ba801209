/*
 * Builds scratch program directories for shell tests. Each one holds a copy of the hanzi table, a
 * book database and an ini file that points the app at that database. The database is either a
 * SQLite file made from the schema script or a PostgreSQL database made by an external createdb
 * tool. connect_globals loads the directory's settings into the app globals and connects; execute
 * and add_user each open their own connection through book_connection_string. scripted_dialogs
 * answers each dialog with the next queued step, and click, type_into and sign_in drive dialog
 * controls by id.
 */
#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/password_digest.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

// Both shorter constructors delegate here: a file book by default, and the hanzi table copied
// unless it is declined.
program_dir::program_dir(bool with_hanzi_table) : program_dir(book_place::file, with_hanzi_table) {}

program_dir::program_dir(book_place where) : program_dir(where, true) {}

program_dir::program_dir(book_place where, bool with_hanzi_table)
{
    if (with_hanzi_table) {
        // QFile::copy fails when the target already exists, so this relies on a fresh directory.
        EXPECT_TRUE(QFile::copy(QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat"),
                                file(QStringLiteral("HanziKu.dat"))));
    }
    if (where == book_place::file) {
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
        EXPECT_TRUE(ddl.open(QIODevice::ReadOnly));
        ado::sqlite::create_database(file(QStringLiteral("book_db.sqlite")), QString::fromUtf8(ddl.readAll()));
        // The ini stores only the file name; book_connection_string builds the full path itself.
        write_settings(QStringLiteral("book_db.sqlite"));
        return;
    }
    const ado::connection_string server = ado::connection_string::parse(pg_book::server());
    jgdb_settings on_server;
    on_server.provider = QStringLiteral("PostgreSQL");
    on_server.server = server.value(QStringLiteral("Data Source"));
    // Once this is reserved, m_server_book has a non-empty name, which is what makes
    // book_connection_string use the server.
    on_server.data_base_name = m_server_book.reserve_name();
    on_server.user_name = server.value(QStringLiteral("User ID"));
    QString output;
    // The tests' own login comes in through the socket without a password.
    EXPECT_EQ(run_createdb_postgresql(on_server.server, on_server.data_base_name, on_server.user_name, QString(),
                                      &output),
              0)
        << output.toStdString();
    write_settings(on_server);
}

app_environment program_dir::environment() const
{
    return {m_app.path(), m_app.file(QStringLiteral("HanziKu.dat")), QString(), m_home.path(),
            m_home.file(QStringLiteral("profile.ini")), m_app.path()};
}

void program_dir::write_settings(const QString& server)
{
    jgdb_settings on_file;
    on_file.provider = QStringLiteral("SQLite");
    on_file.server = server;
    // For a SQLite book, server carries the file name and the database name stays empty.
    on_file.data_base_name.clear();
    write_settings(on_file);
}

void program_dir::write_settings(const jgdb_settings& settings)
{
    QFile ini(file(QStringLiteral("mervik.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // For the file case this writes
    // "[ado]\nprovider=SQLite\nserver=book_db.sqlite\ndata_base_name=\n"; the user_name line
    // appears only when a name is set, and the password is never written.
    ini.write("[ado]\nprovider=" + settings.provider.toUtf8() + "\nserver=" + settings.server.toUtf8() +
              "\ndata_base_name=" + settings.data_base_name.toUtf8() +
              (settings.user_name.isEmpty() ? QByteArray() : "\nuser_name=" + settings.user_name.toUtf8()) +
              "\n");
    m_settings = settings;
    // The kept copy drops the password too, so settings() matches what was written to the ini.
    m_settings.password.clear();
}

QString program_dir::book_connection_string() const
{
    // An empty reserved name means no server book was made, so the SQLite file is used.
    return m_server_book.name().isEmpty()
               ? QStringLiteral("Provider=SQLite;Data Source=") + file(QStringLiteral("book_db.sqlite"))
               : m_server_book.connection_string();
}

void program_dir::execute(const QString& sql) const
{
    ado::connection conn;
    conn.open(book_connection_string());
    conn.execute(sql);
}

void program_dir::add_user(const QString& name, const QString& password, const QString& type,
                           quint32 word) const
{
    ado::connection conn;
    conn.open(book_connection_string());
    // The type row is inserted only when missing, so a later user of the same type keeps the first
    // word.
    if (conn.execute(QStringLiteral("SELECT * FROM user_type WHERE name=?"), {type}).eof())
        conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES (?, ?)"),
                     {type, ado::variant(std::uint32_t(word))});
    // Only the digest is stored in mima, never the plain password.
    conn.execute(QStringLiteral("INSERT INTO user_info (name, mima, leibie) VALUES (?, ?, ?)"),
                 {name, digest_password(password), type});
}

int run_createdb_postgresql(const QString& server, const QString& database, const QString& login,
                            const QString& password, QString* output)
{
    QProcess make;
    // Merging the channels lets output carry the tool's stdout and stderr together.
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral(STOREROOM_CREATEDB),
               {QStringLiteral("--postgresql"), server, database, login,
                QStringLiteral(STOREROOM_SOURCE_DIR "/schema/postgresql.sql")});
    // The password goes in on stdin with a newline; closing the channel then gives the tool end of
    // input instead of leaving it waiting.
    make.write(password.toUtf8() + '\n');
    make.closeWriteChannel();
    // A generous bound: the schema is made in well under a second.
    const bool ended = make.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(make.readAll());
    // A timeout or crash gives -1; otherwise the tool's own exit code is returned.
    return ended && make.exitStatus() == QProcess::NormalExit ? make.exitCode() : -1;
}

void connect_globals(const program_dir& dir)
{
    app_dir = dir.path();
    user_files_dir.clear();
    db_settings = dir.settings();
    init_app_data();
    // ASSERT here returns only from this function, so callers keep running after a failed
    // connection.
    ASSERT_EQ(connect_database(), 1);
}

scripted_dialogs::scripted_dialogs()
    : m_runner([this](QDialog& dialog) {
          // seen records every dialog's class, including unexpected ones.
          seen << QString::fromLatin1(dialog.metaObject()->className());
          if (m_steps.empty()) {
              ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
              // With no step left, the dialog fails the test and is cancelled instead of blocking.
              return ui::id_cancel;
          }
          // The step is moved out before popping, so it survives while it runs.
          const step s = std::move(m_steps.front());
          m_steps.pop_front();
          return s(dialog);
      })
{
}

int click(QDialog& dialog, int button_id)
{
    auto* button = ui::find_control<QPushButton>(&dialog, button_id);
    EXPECT_NE(button, nullptr) << button_id;
    if (button)
        button->click();
    // If the button is missing, this returns whatever result the dialog already held.
    return dialog.result();
}

void type_into(QDialog& dialog, int id, const QString& text)
{
    // A line edit is tried first, then a combo box's edit text; if neither matches, the failure is
    // reported.
    if (auto* edit = ui::find_control<QLineEdit>(&dialog, id)) {
        edit->setText(text);
        return;
    }
    if (auto* combo = ui::find_control<QComboBox>(&dialog, id)) {
        combo->setEditText(text);
        return;
    }
    ADD_FAILURE() << "no edit " << id;
}

int sign_in(QDialog& dialog, const QString& account, const QString& password)
{
    // The account goes to control 1002 and the password to 1001, then button 1 is clicked.
    type_into(dialog, 1002, account);
    type_into(dialog, 1001, password);
    return click(dialog, 1);
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
