#pragma once

#include "support/screen_test.h"

#include <memory>

// A fresh file database made from the schema behind the program's globals: db_connection open
// on it, data_doc on that connection, permission_bits in display order and a signed-in user
// holding every right. Messages go to a recording sink; modal dialogs play scripted turns (a
// turn not scripted cancels the dialog at once).
class admin_fixture : public screen_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The signed-in user; the key of his stored row when there is one.
    void sign_in(const QString& name, unsigned quanxian);
    // The stored digest of a user (empty when there is no such user).
    QString stored_mima(const QString& name);
    void add_type(const QString& name, unsigned quanxian);
    void add_user(const QString& name, const QString& password, const QString& leibie);
    // Rows as an earlier program stored them, blanks around the names and all.
    void store_type(const QString& name, unsigned quanxian);
    void store_user(const QString& name, const QString& leibie);
    QString stored_leibie(const QString& stored_name);

    static void select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows);
};
