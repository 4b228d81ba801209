#pragma once

#include "support/screen_test.h"

#include "platform/ado/connection.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// A fresh file database made from the schema, a document on it installed as data_doc, a
// signed-in user holding every right, a recording message sink, and a modal runner that plays
// scripted dialog turns (a turn not scripted cancels the dialog).
class screen_fixture : public screen_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a deletion of `name` from `table` fail in the database.
    void refuse_deletion(const QString& table, const QString& name);
    void sign_in(unsigned quanxian);

    // Widget helpers.
    static bool has_button(QWidget* host, int id);
    static void select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows);
    static QStringList selected_names(const ui::CQzvListCtrl* list);

    ado::connection conn;
};

// A dialog's result once a turn has pressed its buttons: id_ok when it closed confirmed,
// id_cancel when it is still open or was cancelled.
int result_of(QDialog& d);
