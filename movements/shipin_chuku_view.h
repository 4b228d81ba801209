#pragma once

#include "movements/movement_screen.h"

#include "data/lists/shipin_chuku_list.h"

// The stock-outs (module "物资出库管理"): the stock-outs that match the filter row, newest
// first; 新加出库 issues stock through shipin_chuku_dlg (the list shows it at the next 查询); a
// stock-out is changed in shipin_chuku_add_dlg, bounded by its lot's stock plus its old
// quantity; deleting one gives its quantity back to the lot; 导  出 writes the listed
// stock-outs to a register sheet.
class shipin_chuku_view : public movement_screen {
    Q_OBJECT
public:
    explicit shipin_chuku_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_chuku_list& stock_outs() const { return m_stock_outs; }

protected:
    void on_initial_update() override;
    void on_query() override;
    void on_add() override;
    void on_modify() override;
    void on_delete() override;
    void on_export() override;
    sort_kind column_kind(int column) const override;

private:
    void fill_list(std::int64_t select_id);
    // The most a change of the stock-out may take: its lot's stock now plus its old quantity;
    // NaN when the lot cannot be read (the data layer then decides).
    double change_bound(const jgshipin_chuku& stock_out);

    shipin_chuku_list m_stock_outs;
};
