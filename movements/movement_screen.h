#pragma once

#include "movements/column_sort.h"
#include "movements/filter_row.h"
#include "movements/movement_list_fill.h"

#include "screen_kit/list_screen.h"


#include <QString>

#include <memory>
#include <optional>
#include <utility>

// What the purchase, stock-in and stock-out screens add to the list-screen pattern: the filter
// row with its 启用 boxes, a list that stays empty until 查询 and is built from the result
// list's id order (newest first) and shows the first rows while the rest are read, sorting by
// a clicked heading (after the load, when clicked during one), the buttons 查询, 增加, 修改,
// 删除 and 导出 (when the template has it) and a double click that changes the row.
class movement_screen : public list_screen {
    Q_OBJECT
protected:
    movement_screen(const ui::dialog_template& t, ClarquentDoc& doc, const filter_row_ids& ids,
                    QWidget* parent);

    void do_data_exchange(ui::data_exchange& dx) override;
    // The columns, the permission rule on 修改 and 删除, the filter row, the layout.
    void open_with(const std::vector<list_column>& columns);

    virtual void on_query() = 0;
    virtual void on_add() = 0;
    virtual void on_modify() = 0;
    virtual void on_delete() = 0;
    virtual void on_export() {}
    virtual sort_kind column_kind(int column) const = 0;

    // 修改: the id in column 0 of the one selected row. Nothing without the change right
    // (silently: its buttons are gone, only a double click gets here); a message when not
    // exactly one row is selected.
    std::optional<std::int64_t> id_to_change() const;

    // The cell texts of a result list's rows in its id order, formatted from the record when
    // drawn or read: the list keeps no texts, so rows must stay as they are while shown.
    template <typename Record, typename List>
    static std::function<QString(int, int)> cells_of(const column_table<Record>& columns, const List& rows)
    {
        // The view asks for a row's cells one after another: the record is unpacked once.
        auto last = std::make_shared<std::pair<int, Record>>(-1, Record{});
        return [&columns, &rows, last](int i, int column) {
            if (i < 0 || i >= rows.size() || column < 0 || std::size_t(column) >= columns.size())
                return QString();
            if (last->first != i)
                *last = {i, rows.get_at(i)};
            return columns[std::size_t(column)].cell(last->second);
        };
    }

    // Rebuilds the list from a result list in its id order, selecting the row of select_id
    // (0: none).
    template <typename Record, typename List>
    void fill(const column_table<Record>& columns, const List& rows, std::int64_t select_id)
    {
        refill_from(rows.size(), cells_of(columns, rows), select_id ? rows.find_by_id(select_id) : -1);
    }

    // 查询: the load (given the list order, newest first, in which the list shows its rows) runs
    // through load_into_list, so the first rows show at once; a failure keeps the list, a
    // stopped load empties it. A heading clicked meanwhile sorts once the load has ended.
    template <typename Record, typename List, typename Load>
    void query(const column_table<Record>& columns, List& rows, Load load)
    {
        load_into_list(rows, [&](List& out) { return load(out, list_order::newest_first); },
                       [&columns](const List& list) { return cells_of(columns, list); });
        sort_clicked_meanwhile();
    }

    // 修改 of the selected record of a result list (change_in_dialog): the dialog opens on the
    // row as stored now, which the list takes in place of its copy; refusals show under
    // "修改失败"; the written record, or the stored one a refusal hands back, replaces it and the
    // list is refilled selecting it; a row found gone leaves the list. A row changed meanwhile is
    // told in `columns` (the list's, and any the list leaves out).
    template <typename Record, typename List, typename RunDialog, typename Modify, typename Refill>
    void change_record(List& rows, const column_table<Record>& columns,
                       std::int64_t Record::*id_field, RunDialog run_dialog, Modify modify,
                       Refill refill_selecting)
    {
        const std::optional<std::int64_t> id = id_to_change();
        if (!id)
            return;
        const int at = rows.find_by_id(*id);
        if (at < 0)
            return;
        change_in_dialog(
            rows.get_at(at), run_dialog, modify,
            [&](const Record& shown) {
                rows.remove_by_id(shown);
                rows.insert(shown);
                refill_selecting(shown.*id_field);
            },
            [&](const Record& gone) {
                rows.remove_by_id(gone);
                refill_selecting(0);
            },
            [&columns](const Record& r) { return row_texts(columns, r); }, headings_of(columns),
            QStringLiteral("修改失败"));
    }

    filter_row m_filters;
    movement_filter_row m_filter;

private:
    void sort_by(int column);
    void sort_clicked_meanwhile();

    list_sort_state m_sort;
    std::vector<int> m_clicked_while_loading; // headings, in the order clicked
};
