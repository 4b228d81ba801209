#pragma once

#include "screen_kit/list_screen.h"

#include "data/lists/shipin_info_list.h"
#include "data/records/jggonghuoshang_info.h"

#include <vector>

// The materials (module "物资基本信息"): a filter row of name, producer and supplier, and the
// add series, change and deletion of materials through shipin_info_dlg.
class shipin_info_view : public list_screen {
    Q_OBJECT
public:
    explicit shipin_info_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const shipin_info_list& materials() const { return m_materials; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    void load_suppliers();
    void on_query();
    void on_add();
    void on_modify();
    void on_delete();
    void fill_list(int select_index);
    // A material's texts in the list's columns.
    static QStringList material_texts(const jgshipin_info& m);
    // The list's columns under the captions the material dialog gives them.
    static QStringList dialog_captions();

    std::vector<jggonghuoshang_info> m_suppliers;
    shipin_info_list m_materials;
    QString m_name_filter;
    QString m_producer_filter;
    QString m_supplier_filter;
};
