#pragma once

#include "data/clarquent_doc.h"

#include "platform/ado/variant.h"
#include "platform/ui/modal_runner.h"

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

namespace ui {
class CQzvListCtrl;
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh file database made from the schema behind the program's globals: db_connection open
// on it, data_doc on that connection, permission_bits in display order and a signed-in user
// holding every right. Messages go to a recording sink; modal dialogs play scripted turns (a
// turn not scripted cancels the dialog at once).
class admin_fixture : public ::testing::Test {
protected:
    using turn = std::function<int(QDialog&)>;

    void SetUp() override;
    void TearDown() override;

    void sign_in(const QString& name, unsigned quanxian);
    std::size_t count(const QString& sql, const std::vector<ado::variant>& params = {});
    // The stored digest of a user (empty when there is no such user).
    QString stored_mima(const QString& name);
    void add_type(const QString& name, unsigned quanxian);
    void add_user(const QString& name, const QString& password, const QString& leibie);

    // Runs SQL straight through SQLite (statements the provider does not take, e.g. triggers).
    void run_sqlite(const QString& sql);

    static void type(QWidget* host, int id, const QString& text);
    static void click(QWidget* host, int id);
    static QStringList column(const ui::CQzvListCtrl* list, int c = 0);
    static void select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows);
    // The texts of the messages shown since the last call, and forgets them.
    QStringList take_messages();

    temp_dir dir;
    ClarquentDoc doc;
    std::unique_ptr<recording_sink> sink;
    std::deque<turn> turns;
    int dialogs_run = 0;

private:
    QString m_db_path;
    std::unique_ptr<ui::scoped_modal_runner> m_runner;
};
