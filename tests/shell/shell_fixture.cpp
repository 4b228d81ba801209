#include "shell_fixture.h"

#include "data/clarquent_doc.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/password_digest.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

program_dir::program_dir(bool with_hanzi_table)
{
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
    EXPECT_TRUE(ddl.open(QIODevice::ReadOnly));
    ado::sqlite::create_database(file(QStringLiteral("book_db.sqlite")), QString::fromUtf8(ddl.readAll()));
    write_settings(QStringLiteral("book_db.sqlite"));
    if (with_hanzi_table) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat"),
                                file(QStringLiteral("HanziKu.dat"))));
    }
}

app_environment program_dir::environment() const
{
    return {m_app.path(), m_app.file(QStringLiteral("HanziKu.dat")), QString(), m_home.path(),
            m_home.file(QStringLiteral("profile.ini")), m_app.path()};
}

void program_dir::write_settings(const QString& server) const
{
    QFile ini(file(QStringLiteral("mervik.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[ado]\nprovider=SQLite\nserver=" + server.toUtf8() + "\ndata_base_name=\n");
}

void program_dir::execute(const QString& sql) const
{
    ado::connection conn;
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + file(QStringLiteral("book_db.sqlite")));
    conn.execute(sql);
}

void program_dir::add_user(const QString& name, const QString& password, const QString& type,
                           quint32 word) const
{
    ado::connection conn;
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + file(QStringLiteral("book_db.sqlite")));
    if (conn.execute(QStringLiteral("SELECT * FROM user_type WHERE name=?"), {type}).eof())
        conn.execute(QStringLiteral("INSERT INTO user_type (name, quanxian) VALUES (?, ?)"),
                     {type, ado::variant(std::uint32_t(word))});
    conn.execute(QStringLiteral("INSERT INTO user_info (name, mima, leibie) VALUES (?, ?, ?)"),
                 {name, digest_password(password), type});
}

void connect_globals(const program_dir& dir)
{
    app_dir = dir.path();
    user_files_dir.clear();
    db_settings = jgdb_settings{};
    db_settings.provider = QStringLiteral("SQLite");
    db_settings.server = QStringLiteral("book_db.sqlite");
    db_settings.data_base_name.clear();
    init_app_data();
    ASSERT_EQ(connect_database(), 1);
}

scripted_dialogs::scripted_dialogs()
    : m_runner([this](QDialog& dialog) {
          seen << QString::fromLatin1(dialog.metaObject()->className());
          if (m_steps.empty()) {
              ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
              return ui::id_cancel;
          }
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
    return dialog.result();
}

void type_into(QDialog& dialog, int id, const QString& text)
{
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
    type_into(dialog, 1002, account);
    type_into(dialog, 1001, password);
    return click(dialog, 1);
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
