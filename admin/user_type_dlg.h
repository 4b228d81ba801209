#pragma once

#include "data/records/jguser_type.h"

#include "platform/ui/template_dialog.h"

#include <QtGlobal>

#include <vector>

class ClarquentDoc;
namespace ui {
class CQzvListCtrl;
}

// Lists the user types with the names of their permissions, and adds, changes and deletes
// types. Every change is written when its button is pressed and a refusal of the data layer is
// shown; the list is refilled from the database after each one. Changes and deletions need the
// change right of the signed-in user.
class user_type_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit user_type_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    ui::CQzvListCtrl* list() const { return m_list; }
    quint32 working_word() const { return m_quanxian; }

    void on_set_rights();
    void on_add();
    void on_modify();
    void on_delete();
    void on_double_click(int item);

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;

private:
    void fill_type_list();
    // A refused add, change or deletion is shown; the refilled list shows what happened.
    void show_refusal(const QString& result);
    void on_selection_changed();
    // Runs the permission dialog on the working word; true when it was confirmed.
    bool edit_working_word();
    // The listed type of a row (the row's item data is its index in m_types).
    jguser_type type_at(int row) const;

    ClarquentDoc& m_doc;
    ui::CQzvListCtrl* m_list;
    // The types as the list read them, with their names as stored.
    std::vector<jguser_type> m_types;
    QString m_name;
    quint32 m_quanxian = 0;
};
