#pragma once

#include "data/lists/shipin_info_list.h"

#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/template_dialog.h"

class ClarquentDoc;

// The modal dialog in which the user picks one material for a purchase. It loads every
// material when it opens. Typing in the name field narrows the loaded list by pinyin initials
// or part of the name without a new load; with the name field empty, the producer and supplier
// fields filter a new load. A list narrowed to one row has it selected, so that typing a name
// and Enter picks it. The picked material is meaningful after do_modal() returned ui::id_ok.
class select_shipin_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit select_shipin_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    const jgshipin_info& picked() const { return m_picked; }
    const shipin_info_list& materials() const { return m_materials; }
    ui::CQzvListCtrl* list() const { return m_list; }

    // The query behind every change of a filter text.
    void run_query();

protected:
    void on_init_dialog() override;
    // Confirm: button 1, Enter and a double click on a row.
    void on_ok() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill_list();
    void on_column_click(int column);
    void size_list();

    ClarquentDoc& m_doc;
    jgshipin_info m_picked;
    shipin_info_list m_materials;
    int m_sort_column = 0;
    int m_sort_descending = 1; // flipped before every sort: the first sort ascends
    ui::CQzvListCtrl* m_list;
};
