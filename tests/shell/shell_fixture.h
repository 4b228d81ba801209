#pragma once

#include "shell/app_environment.h"

#include "platform/ui/modal_runner.h"

#include "support/temp_dir.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// A program directory in a temporary directory, laid out as scripts/run lays it out: an empty
// current database book_db.sqlite, mervik.ini naming it as the file database, and the generated
// hanzi table. The lock directory and the profile live beside it, so nothing of the machine's
// own is touched.
class program_dir {
public:
    explicit program_dir(bool with_hanzi_table = true);

    QString path() const { return m_app.path(); }
    QString file(const QString& name) const { return m_app.file(name); }
    app_environment environment() const;

    // Rewrites mervik.ini with this server (the database file) and an empty database name.
    void write_settings(const QString& server) const;
    // Runs statements on the database with a connection of its own.
    void execute(const QString& sql) const;
    // A user type with that word and a user of that type with a digest of password.
    void add_user(const QString& name, const QString& password, const QString& type = QStringLiteral("管理员"),
                  quint32 word = 0xFFFFFFFFu) const;

private:
    temp_dir m_app;
    temp_dir m_home;
};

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
