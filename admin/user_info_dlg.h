#pragma once

#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"

#include "platform/ui/template_dialog.h"

#include <vector>

class ClarquentDoc;
namespace ui {
class CQzvListCtrl;
class sorted_combo_box;
}

// Lists the users with their types, adds a user with a password (stored as its digest), changes
// a user's type and deletes users. Only a refused addition is shown; the list, refilled from the
// database after each change, shows what happened otherwise. Changing a type and deleting need
// the change right of the signed-in user.
class user_info_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit user_info_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    ui::CQzvListCtrl* list() const { return m_list; }
    ui::sorted_combo_box* type_combo() const { return m_types; }

    void on_add();
    void on_modify_type();
    void on_delete();

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;

private:
    void fill_user_list();
    void fill_type_combo();
    // The type picked in the drop-down list, its name as stored; empty after telling the user
    // when there is none.
    QString selected_type();
    // The listed user of a row (the row's item data is its index in m_users).
    jgUserInfo user_at(int row) const;

    ClarquentDoc& m_doc;
    ui::CQzvListCtrl* m_list;
    ui::sorted_combo_box* m_types;
    // The users and types as the list and the drop-down list read them, with their names as
    // stored: types listed alike are told apart by the entry's item data, its index here.
    std::vector<jgUserInfo> m_users;
    std::vector<jguser_type> m_type_rows;
    QString m_name;
    QString m_password;
    QString m_confirm;
    int m_type_index = -1;
};
