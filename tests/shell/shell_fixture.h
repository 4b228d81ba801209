#pragma once

#include "shell/app_environment.h"

#include "data/settings/jgdb_settings.h"

#include "platform/ui/modal_runner.h"

#include "support/pg_book.h"
#include "support/temp_dir.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include "support/book_place.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

// A program directory in a temporary directory, laid out as scripts/run lays it out: an empty
// current database book_db.sqlite, mervik.ini naming it as the file database, and the generated
// hanzi table. The lock directory and the profile live beside it, so nothing of the machine's
// own is touched. On the server, the book is instead an empty database made by storeroom-createdb
// on the PostgreSQL server of the tests (pg_book.h), which mervik.ini names; the caller makes sure
// there is one (STOREROOM_NEED_PG_SERVER).
class program_dir {
public:
    explicit program_dir(bool with_hanzi_table = true);
    explicit program_dir(book_place where);

    QString path() const { return m_app.path(); }
    QString file(const QString& name) const { return m_app.file(name); }
    app_environment environment() const;
    // What mervik.ini names (the password aside).
    const jgdb_settings& settings() const { return m_settings; }

    // Rewrites mervik.ini with this server (the database file) and an empty database name.
    void write_settings(const QString& server);
    // Rewrites section [ado] of mervik.ini with these settings (the password never goes there).
    void write_settings(const jgdb_settings& settings);
    // Runs statements on the book with a connection of its own.
    void execute(const QString& sql) const;
    // A user type with that word and a user of that type with a digest of password.
    void add_user(const QString& name, const QString& password, const QString& type = QStringLiteral("管理员"),
                  quint32 word = 0xFFFFFFFFu) const;

private:
    program_dir(book_place where, bool with_hanzi_table);
    QString book_connection_string() const;

    temp_dir m_app;
    temp_dir m_home;
    pg_book m_server_book;
    jgdb_settings m_settings;
};

// Makes an empty book on the PostgreSQL server with storeroom-createdb, as the README says, the
// password on its standard input; the tool's exit code, and its messages in output.
int run_createdb_postgresql(const QString& server, const QString& database, const QString& login,
                            const QString& password, QString* output = nullptr);

// Puts the data-layer globals on the database of a program directory, as start-up does, without
// running the rest of start-up.
void connect_globals(const program_dir& dir);

// Scripts the modal dialogs: each dialog that runs takes the next step, which fills and clicks
// what it likes and returns the dialog's result. A dialog without a step is a test failure and
// is cancelled. The class names of the dialogs that ran are kept in order.
class scripted_dialogs {
public:
    using step = std::function<int(QDialog&)>;

    scripted_dialogs();
    void then(step s) { m_steps.push_back(std::move(s)); }
    bool finished() const { return m_steps.empty(); }

    QStringList seen;

private:
    std::deque<step> m_steps;
    ui::scoped_modal_runner m_runner;
};

// Clicks the button with that id in a dialog and returns the dialog's result.
int click(QDialog& dialog, int button_id);
// Types account and password into the sign-in dialog and presses 登  录.
int sign_in(QDialog& dialog, const QString& account, const QString& password);
// Puts text into the edit or the editable combo box with that id.
void type_into(QDialog& dialog, int id, const QString& text);

// Every byte of a file ("" when missing).
QByteArray file_bytes(const QString& path);
