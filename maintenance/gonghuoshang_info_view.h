#pragma once

#include "screen_kit/list_screen.h"
#include "maintenance/maintenance_lists.h"

// The suppliers (module "供货商基本信息"), keyed by id so that a supplier can be renamed. The
// five edit fields are the texts of a new or changed supplier; selecting a row does not fill
// them. 修改 and 删除 are shown to every user and check the change right when they run.
class gonghuoshang_info_view : public list_screen {
    Q_OBJECT
public:
    explicit gonghuoshang_info_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const gonghuoshang_info_list& screen_rows() const { return m_rows; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    void on_query();
    void on_add();
    void on_modify();
    void on_delete();
    void fill_list(int select_index);
    // A supplier's texts in the list's columns.
    static QStringList supplier_texts(const jggonghuoshang_info& r);
    // The fields of a new or changed supplier, the name trimmed; false (after saying so) when
    // a field does not read or the name is empty.
    bool read_fields();

    gonghuoshang_info_list m_rows;
    jggonghuoshang_info m_edit;
};
