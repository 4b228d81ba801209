#pragma once

#include "data/lists/reference_names.h"
#include "data/records/jgshipin_chuku.h"

#include "platform/ui/template_dialog.h"

#include <limits>
#include <vector>

class ClarquentDoc;

// One stock-out in a modal dialog: mode 1 (add) for a stock-out made from a lot, mode 2
// (change) for a stored one. The user sets the stock-out date, quantity, reason, person, unit
// price, stock-out project, document number and unit; the rest is shown only. Confirming checks
// the record and hands it back with whole-day dates; the dialog writes nothing.
class shipin_chuku_add_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit shipin_chuku_add_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    void set_mode(int mode) { m_mode = mode; }
    void set_record(const jgshipin_chuku& record) { m_record = record; }
    // The most a changed stock-out may take: the lot's stock now plus the stock-out's old
    // quantity (NaN: unknown, not checked here; the data layer checks it). An add is bounded
    // by the record's kucun_num, the lot's stock as listed.
    void set_change_bound(double bound) { m_change_bound = bound; }
    const jgshipin_chuku& record() const { return m_record; }
    // Meaningful after do_modal() returned ui::id_ok.
    const jgshipin_chuku& accepted() const { return m_accepted; }
    // While open, after a refused save: the fields show record (what was typed, moved over the
    // row stored now), which the next confirm reads.
    void show_record(const jgshipin_chuku& record);
    // After a save refused for want of stock: the 库存 field shows the lot's stock that refusal
    // was measured against, which also bounds an add's next confirm.
    void show_stock(double stock);

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    // The stock-out project listed at entry `index` of its box, if any.
    const reference_name* stock_out_project_at(int index) const;

    ClarquentDoc& m_doc;
    std::vector<reference_name> m_stock_out_projects;
    int m_mode = 0;
    jgshipin_chuku m_record;
    jgshipin_chuku m_accepted;
    double m_change_bound = std::numeric_limits<double>::quiet_NaN();
};
