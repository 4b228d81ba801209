/*
 * Builds the book a screen test runs on and points the program's globals at it. set_up_screens
 * makes a PostgreSQL database through pg_book or a SQLite file from the schema, opens the caller's
 * connection on it, and hands it to the document and data_doc. It also installs a recording sink
 * and a modal runner fed from `turns`. The query and message helpers read m_conn, m_db_path and
 * sink, so they need set_up_screens to have run first.
 */
#include "support/screen_test.h"

#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

void screen_test::set_up_screens(ado::connection& conn)
{
    // ASSERT_* here returns only from this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; on the server branch the test may be skipped instead.
    if (book() == book_place::server) {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        const QString failed = m_server_book.create();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        conn.open(m_server_book.connection_string());
    } else {
        QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
        ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
        m_db_path = dir.file(QStringLiteral("store.sqlite"));
        ado::sqlite::create_database(m_db_path, QString::fromUtf8(ddl.readAll()));
        conn.open(QStringLiteral("Provider=SQLite;Data Source=") + m_db_path);
    }
    m_conn = &conn;
    doc.set_connection(&conn);
    // 1 on the server, where the document talks to PostgreSQL in the SQL Server dialect; 0 for the
    // SQLite file.
    doc.sql_server_dialect = book() == book_place::server ? 1 : 0;
    data_doc = &doc;
    sink = std::make_unique<recording_sink>();
    // Every dialog adds to dialogs_run, and once the script runs out the dialog is cancelled at
    // once. A turn is taken off the deque before it runs, so a dialog it opens itself gets the
    // next turn.
    m_runner = std::make_unique<ui::scoped_modal_runner>([this](QDialog& d) {
        ++dialogs_run;
        if (turns.empty())
            return ui::id_cancel;
        const turn t = std::move(turns.front());
        turns.pop_front();
        return t(d);
    });
}

void screen_test::open_same_book(ado::connection& other) const
{
    other.open(book() == book_place::server
                   ? m_server_book.connection_string()
                   : QStringLiteral("Provider=SQLite;Data Source=") + m_db_path);
}

void screen_test::tear_down_screens()
{
    m_runner.reset();
    sink.reset();
    data_doc = nullptr;
    current_user = jgUserInfo{};
}

std::size_t screen_test::count(const QString& sql, const std::vector<ado::variant>& params)
{
    return m_conn->execute(sql, params).record_count();
}

void screen_test::run_sqlite(const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_db_path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // Runs on a handle of its own, past the provider. The message is copied before sqlite3_free
    // and the handle closed before the check, so a failed statement still reports its text.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

void screen_test::type(QWidget* host, int id, const QString& text)
{
    auto* edit = ui::find_control<QLineEdit>(host, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

void screen_test::click(QWidget* host, int id)
{
    auto* button = ui::find_control<QPushButton>(host, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

QStringList screen_test::column(const ui::CQzvListCtrl* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->item_count(); ++i)
        out << list->item_text(i, c);
    return out;
}

QStringList screen_test::take_messages()
{
    QStringList out;
    for (const ui::message& m : sink->messages)
        out << m.text;
    sink->messages.clear();
    return out;
}
