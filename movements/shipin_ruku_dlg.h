#pragma once

#include "movements/movement_pick_dlg.h"

#include "data/lists/shipin_caigou_list.h"
#include "data/records/jgshipin_ruku.h"

// "增加物资入库": lists the purchases not yet in stock that match the filter row, and takes the
// selected ones into stock one after another, each through the stock-in lot dialog. A purchase
// taken into stock leaves the list once the whole series is through; Cancel or a refusal ends
// the series without refilling the list.
class shipin_ruku_dlg : public movement_pick_dlg {
    Q_OBJECT
public:
    explicit shipin_ruku_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_caigou_list& purchases() const { return m_caigou_list; }

protected:
    void on_init_dialog() override;
    void on_query() override;
    void run_series() override;
    sort_kind column_kind(int column) const override;

private:
    void fill_list();

    jgshipin_ruku m_last_lot; // presets the stock-in date of the next lot
    shipin_caigou_list m_caigou_list;
};
