#pragma once

#include "data/records/jgshipin_ruku.h"

#include "platform/ui/template_dialog.h"

class ClarquentDoc;

// One stock-in lot in a modal dialog: mode 1 (add) for a lot made from a purchase, mode 2
// (change) for a stored lot. The user sets the expiry and stock-in dates, the stock, the
// stock-in person and the planned stock-out price; the rest is shown only. Confirming checks the
// record and hands it back with whole-day dates; the dialog writes nothing.
class shipin_ruku_add_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit shipin_ruku_add_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    void set_mode(int mode) { m_mode = mode; }
    void set_record(const jgshipin_ruku& record) { m_record = record; }
    const jgshipin_ruku& record() const { return m_record; }
    // Meaningful after do_modal() returned ui::id_ok.
    const jgshipin_ruku& accepted() const { return m_accepted; }
    // While open, after a refused save: the fields show record (what was typed, moved over the
    // row stored now), which the next confirm reads.
    void show_record(const jgshipin_ruku& record);

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    ClarquentDoc& m_doc;
    int m_mode = 0;
    jgshipin_ruku m_record;
    jgshipin_ruku m_accepted;
};
