#pragma once

#include "movements/movement_screen.h"

#include "data/lists/shipin_caigou_list.h"

// The purchases (module "物资采购管理"): the purchases that match the filter row, newest first,
// and the add series, change and deletion of purchases through shipin_caigou_dlg. Deleting a
// purchase deletes its stock-in lots and stock-outs with it.
class shipin_caigou_view : public movement_screen {
    Q_OBJECT
public:
    explicit shipin_caigou_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_caigou_list& purchases() const { return m_purchases; }

protected:
    void on_initial_update() override;
    void on_query() override;
    void on_add() override;
    void on_modify() override;
    void on_delete() override;
    sort_kind column_kind(int column) const override;

private:
    void fill_list(std::int64_t select_id);

    jgshipin_caigou m_last_added; // presets the next add
    shipin_caigou_list m_purchases;
};
