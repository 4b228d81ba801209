#pragma once

#include "movements/movement_screen.h"

#include "data/lists/shipin_ruku_list.h"

// The stock-in lots (module "物资库存管理"): the lots that match the filter row, newest first;
// 新增入库 takes purchases into stock through shipin_ruku_dlg (the list shows them at the next
// 查询); a lot is changed in shipin_ruku_add_dlg; deleting a lot deletes its stock-outs and puts
// its purchase back to 未入库; 导出 writes the listed lots to a register sheet.
class shipin_ruku_view : public movement_screen {
    Q_OBJECT
public:
    explicit shipin_ruku_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_ruku_list& lots() const { return m_lots; }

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

    shipin_ruku_list m_lots;
};
