#pragma once

#include "data/clarquent_doc.h"

#include "platform/ado/connection.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/qzv_list_ctrl.h"

#include "support/temp_dir.h"
#include "ui/recording_sink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure output.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh file database made from the schema, a document on it installed as data_doc, a
// signed-in user holding every right, a recording message sink, and a modal runner that plays
// scripted dialog turns (a turn not scripted cancels the dialog).
class screen_fixture : public ::testing::Test {
protected:
    using turn = std::function<int(QDialog&)>;

    void SetUp() override;
    void TearDown() override;

    // Rows a statement returns.
    std::size_t count(const QString& sql, const std::vector<ado::variant>& params = {});
    // Makes a deletion of `name` from `table` fail in the database.
    void refuse_deletion(const QString& table, const QString& name);
    void sign_in(unsigned quanxian);

    // Widget helpers.
    static void type(QWidget* host, int id, const QString& text);
    static void click(QWidget* host, int id);
    static bool has_button(QWidget* host, int id);
    static QStringList column(const ui::CQzvListCtrl* list, int column = 0);
    static void select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows);
    static QStringList selected_names(const ui::CQzvListCtrl* list);
    // The texts of the messages shown since the last call, and forgets them.
    QStringList take_messages();

    temp_dir dir;
    ado::connection conn;
    ClarquentDoc doc;
    std::unique_ptr<recording_sink> sink;
    std::deque<turn> turns;
    int dialogs_run = 0;

private:
    QString m_db_path;
    std::unique_ptr<ui::scoped_modal_runner> m_runner;
};

// A dialog's result once a turn has pressed its buttons: id_ok when it closed confirmed,
// id_cancel when it is still open or was cancelled.
int result_of(QDialog& d);
