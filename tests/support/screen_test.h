#pragma once

#include "data/clarquent_doc.h"

#include "platform/ado/connection.h"
#include "platform/ado/variant.h"
#include "platform/ui/modal_runner.h"

#include "support/book_place.h"
#include "support/pg_book.h"
#include "support/temp_dir.h"
#include "ui/recording_sink.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace ui {
class CQzvListCtrl;
}

// Readable texts in failure output.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// What the screen tests share: a fresh database made from the schema with the document on it
// installed as data_doc, a recording message sink, and a modal runner that plays scripted
// dialog turns (a turn not scripted cancels the dialog at once).
class screen_test : public ::testing::Test {
protected:
    using turn = std::function<int(QDialog&)>;

    // Where set_up_screens makes the book: the file unless a fixture run on both books says so.
    // A SQLite file made from schema/sqlite.sql, or a PostgreSQL database made from
    // schema/postgresql.sql, which the document speaks to in the SQL Server dialect as the
    // program does.
    virtual book_place book() const { return book_place::file; }

    // Creates the database, opens conn on it (conn must outlive tear_down_screens) and installs
    // the document, the sink and the runner. Call under ASSERT_NO_FATAL_FAILURE, then stop when
    // IsSkipped(): a book on the server skips without one (fails when one is required).
    void set_up_screens(ado::connection& conn);
    // Opens another connection to the same book, as another program would.
    void open_same_book(ado::connection& other) const;
    // Takes the runner, the sink, data_doc and the signed-in user away again.
    void tear_down_screens();

    // The database file, for a second program to open (empty on the server).
    const QString& db_path() const { return m_db_path; }
    // Rows a statement returns.
    std::size_t count(const QString& sql, const std::vector<ado::variant>& params = {});
    // Runs SQL straight through SQLite (statements the provider does not take, e.g. triggers).
    void run_sqlite(const QString& sql);

    static void type(QWidget* host, int id, const QString& text);
    static void click(QWidget* host, int id);
    static QStringList column(const ui::CQzvListCtrl* list, int c = 0);
    // The texts of the messages shown since the last call, and forgets them.
    QStringList take_messages();

    temp_dir dir;
    ClarquentDoc doc;
    std::unique_ptr<recording_sink> sink;
    std::deque<turn> turns;
    int dialogs_run = 0;

private:
    QString m_db_path;
    pg_book m_server_book;
    ado::connection* m_conn = nullptr;
    std::unique_ptr<ui::scoped_modal_runner> m_runner;
};
