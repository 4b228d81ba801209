#pragma once

#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"

#include "platform/ui/template_dialog.h"

#include <vector>

class ClarquentDoc;

// The modal dialog in which the material screen adds or changes one material. Unit, category,
// specification and supplier are picked from the reference tables, loaded at every opening.
// Confirming checks the fields and hands back the record with the chosen supplier's data
// copied in; the dialog writes nothing to the database.
//
// One object may be opened several times (the add series); set the mode and the record
// before each do_modal().
class shipin_info_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    enum mode_t { mode_none = 0, mode_add = 1, mode_change = 2 };

    explicit shipin_info_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    void set_mode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void set_record(const jgshipin_info& record) { m_record = record; }
    // The record as the controls last left it.
    const jgshipin_info& record() const { return m_record; }
    // Meaningful after do_modal() returned ui::id_ok.
    const jgshipin_info& handed_back() const { return m_result; }
    // While open, after a refused save: the fields show record (what was typed, moved over the
    // row stored now), which the next confirm reads.
    void show_record(const jgshipin_info& record);

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    // The confirm button, Enter and every other way of accepting run the checks.
    void on_ok() override;

private:
    void fill_lists();

    ClarquentDoc& m_doc;
    int m_mode = mode_none;
    jgshipin_info m_record;
    jgshipin_info m_result;
    std::vector<jggonghuoshang_info> m_suppliers;
    int m_stored_supplier = -1; // the supplier entry shown at opening
};
