#pragma once

#include "movements/column_sort.h"
#include "movements/filter_row.h"

#include "screen_kit/list_selection.h"

#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/template_dialog.h"

class ClarquentDoc;

// What the two selection dialogs share (stock-in of purchases, stock-out from lots): a filter
// row, a list that the query fills when the dialog opens and at every 查询, sorting by a clicked
// column, the pick button (1004), a double click on a row and Enter on the list that run the
// series on the selected rows, and the layout of the list when the dialog is resized. No OK or Cancel button:
// the close box or Esc close it.
class movement_pick_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    ui::CQzvListCtrl* list() const { return m_list; }

protected:
    movement_pick_dlg(ClarquentDoc& doc, const ui::dialog_template& t, const filter_row_ids& ids,
                      QWidget* parent);

    void do_data_exchange(ui::data_exchange& dx) override;
    void resizeEvent(QResizeEvent* event) override;
    // Nothing closes the dialog but the close box and Esc.
    void on_ok() override {}
    // Enter on the list picks its selected rows, as a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sets up the list (once) and the filter row; the caller then queries.
    void open_with(const std::vector<list_column>& columns);
    // The ids of the selected rows from the top down; none after telling the user to select.
    std::vector<std::int64_t> picked_ids();

    virtual void on_query() = 0;
    virtual void run_series() = 0;
    virtual sort_kind column_kind(int column) const = 0;

    ClarquentDoc& m_doc;
    filter_row m_filters;
    movement_filter_row m_filter;

private:
    void lay_out_list();

    ui::CQzvListCtrl* m_list;
    list_sort_state m_sort;
};
