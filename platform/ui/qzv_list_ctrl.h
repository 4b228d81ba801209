#pragma once

#include "platform/ui/qzv_header_ctrl.h"
#include "platform/ui/qzv_list_model.h"

#include <QTableView>

#include <functional>
#include <vector>

namespace ui {

class qzv_row_delegate;

// Extended styles, numbered as the platform's list extended styles.
enum list_extended_style : unsigned {
    lvs_ex_gridlines = 0x1,
    lvs_ex_headerdragdrop = 0x10,
    lvs_ex_fullrowselect = 0x20,
    lvs_ex_flatsb = 0x100,
};

// The list control of the list screens and selection dialogs: a report list over a model of
// strings (no widget per row). Item indexes are row positions on screen. Selection is by whole
// rows, several at once unless single selection is set, and stays visible without the focus.
// Rows are striped by screen position, so a sort keeps the stripes in order. Every row is
// row_height() pixels high, derived from the font (row_height_for_text_height). A text cut at
// its cell's edge shows whole in a tooltip where the pointer rests on it.
// Keys work it as a desktop list: Up, Down, PageUp, PageDown, Home and End (the first and last
// rows) select the row they move to, alone, also when it is the row the focus is on already.
//
// Between set_redraw(false) and set_redraw(true) changes are batched: the view is told once,
// at the end, so filling many rows costs little beyond storing their texts.
class CQzvListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CQzvListCtrl(QWidget* parent = nullptr);
    ~CQzvListCtrl() override;

    // h is the font's height plus its external leading.
    static int row_height_for_text_height(int h) { return h + 2 + 2 * static_cast<int>(0.2 * h); }
    int row_height() const { return m_row_height; }

    CQzvCHeaderCtrl* header_ctrl() const { return m_header; }

    // Columns. A width of -1 keeps the default width.
    int insert_column(int column, const QString& heading, int format = lvcfmt_left, int width = -1);
    bool delete_column(int column);
    int column_count() const { return m_model->column_count(); }
    void set_column_width(int column, int width);
    int column_width(int column) const;

    // Items. insert_item clamps the index to the ends and returns the index used.
    int item_count() const { return m_model->row_count(); }
    int insert_item(int item, const QString& text);
    bool delete_item(int item);
    bool delete_all_items();
    // Replaces the items by `count` items with item data 0..count-1 whose texts are read from
    // source(item data, sub item) when they are drawn or asked for; the list keeps no copy, so
    // the source must answer for as long as the items stay.
    void put_source_items(int count, qzv_list_model::cell_source source);
    // Items from the source up to `count` after those there are (a list read in batches):
    // selection, focus and scrolling stay.
    void append_source_items(int count);
    // The last items of a list read in batches: `count` in all, their texts from source from now
    // on; what is selected and the scrolling stay.
    void finish_source_items(int count, qzv_list_model::cell_source source);
    bool set_item_text(int item, int sub_item, const QString& text);
    QString item_text(int item, int sub_item) const;
    bool set_item_data(int item, quintptr data);
    quintptr item_data(int item) const;

    // States (lvis_selected, lvis_focused) and the selection.
    bool set_item_state(int item, unsigned state, unsigned mask);
    unsigned item_state(int item, unsigned mask) const;
    int selected_count() const { return m_model->selected_count(); }
    // The selected items from top to bottom.
    std::vector<int> selected_items() const { return m_model->selected_rows(); }
    int focused_item() const { return m_model->focused_row(); }
    void set_single_selection(bool single);

    // Scrolls so that the item is fully shown (partly is enough when partial_ok).
    bool ensure_visible(int item, bool partial_ok = false);
    // Off: changes are collected and the list is not repainted; on: the view takes them over.
    void set_redraw(bool redraw);

    // Stable sorts: by item data, as the platform's SortItems, or by item index, as its
    // SortItemsEx. compare returns < 0 when the first goes before the second.
    bool sort_items(const std::function<int(quintptr, quintptr)>& compare);
    bool sort_items_ex(const std::function<int(int, int)>& compare);

    unsigned extended_style() const { return m_extended_style; }
    void set_extended_style(unsigned style);

    // The item at a point of the viewport, -1 for none.
    int hit_test(const QPoint& point) const;

signals:
    // A double click on the list; item is -1 on the empty area.
    void item_double_clicked(int item);
    // A click on a column heading.
    void column_clicked(int column);
    // The set of selected items changed by the user or the program.
    void selection_changed();

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void update_row_height();
    void push_states_to_view();
    void apply_column_widths();
    void on_view_selection_changed(const QItemSelection& selected, const QItemSelection& deselected);
    void on_view_current_changed(const QModelIndex& current, const QModelIndex& previous);

    qzv_list_model* m_model;
    CQzvCHeaderCtrl* m_header;
    qzv_row_delegate* m_delegate;
    int m_row_height = 28;
    unsigned m_extended_style = 0;
    std::vector<int> m_widths; // per column, -1 for the default; applied after a batch
    bool m_syncing = false;
    int m_pending_visible = -1;
    bool m_pending_partial = false;
};

} // namespace ui
