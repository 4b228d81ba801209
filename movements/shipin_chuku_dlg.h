#pragma once

#include "movements/movement_pick_dlg.h"

#include "data/lists/shipin_ruku_list.h"
#include "data/records/jgshipin_chuku.h"

// "物资出库": lists the stock-in lots with more stock than the bound in 库存 > that match the
// filter row, and issues stock from the selected ones one after another, each through the
// stock-out dialog. A lot issued from leaves the list once the whole series is through, until
// the next query; Cancel or a refusal ends the series without refilling the list.
class shipin_chuku_dlg : public movement_pick_dlg {
    Q_OBJECT
public:
    explicit shipin_chuku_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_ruku_list& lots() const { return m_ruku_list; }

protected:
    void on_init_dialog() override;
    void on_query() override;
    void run_series() override;
    sort_kind column_kind(int column) const override;

private:
    void fill_list();

    jgshipin_chuku m_last_chuku; // presets the date and stock-out project of the next one
    shipin_ruku_list m_ruku_list;
};
