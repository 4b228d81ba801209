/*
 * Helpers that the list screens and the user dialogs share around a report list control: setting
 * up its columns, filling its rows with each row's item data set to its index in the caller's
 * records, finding the row the user meant, and showing results through the message sink. The fill
 * functions leave drawing off, so a caller fills the list, restores its selection with
 * select_row_quietly, and then turns drawing back on.
 */
#include "screen_kit/list_selection.h"

#include "data/doc/result_text.h"

#include "platform/heap_policy.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QSignalBlocker>

void give_back_heap_of(int rows_gone)
{
    // Nothing happens below long_list_rows: 19999 rows gone keep the heap as it is, and 20000 give
    // it back.
    if (rows_gone >= long_list_rows)
        give_back_freed_heap();
}

void set_up_report_list(ui::CQzvListCtrl& list, const std::vector<list_column>& columns)
{
    list.set_extended_style(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                            ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb);
    // Several rows may be selected at once, so single_selected_row has to refuse more than one.
    list.set_single_selection(false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        list.insert_column(int(i), columns[i].heading, ui::lvcfmt_center, columns[i].width);
}

int single_selected_row(const ui::CQzvListCtrl& list, const QString& none_text,
                        const QString& many_text, QWidget* owner)
{
    const std::vector<int> rows = list.selected_items();
    if (rows.empty()) {
        tell(none_text, owner);
        return -1;
    }
    // Two or more selected rows are refused with many_text, so a command never falls back to one
    // of them.
    if (rows.size() > 1) {
        tell(many_text, owner);
        return -1;
    }
    return rows.front();
}

int row_of_selection_change(const ui::CQzvListCtrl& list)
{
    const std::vector<int> rows = list.selected_items();
    if (rows.empty())
        return -1;
    // The focused row is preferred while it is selected; with rows 2 and 5 selected and the focus
    // on an unselected row 7, the result is 5, the last of selected_items.
    const int focused = list.focused_item();
    if (focused >= 0 && list.item_state(focused, ui::lvis_selected))
        return focused;
    return rows.back();
}

void put_rows(ui::CQzvListCtrl& list, int count, const std::function<QStringList(int)>& row_texts)
{
    list.set_redraw(false);
    list.delete_all_items();
    for (int i = 0; i < count; ++i) {
        const QStringList texts = row_texts(i);
        // Each row is appended at item_count, so after delete_all_items row i lands at position i;
        // texts.value(0) is empty when row_texts returns no texts.
        const int item = list.insert_item(list.item_count(), texts.value(0));
        for (int c = 1; c < texts.size(); ++c)
            list.set_item_text(item, c, texts[c]);
        // The item data i maps the row back to the caller's record at index i, wherever the row is
        // shown.
        list.set_item_data(item, quintptr(i));
    }
}

void put_source_rows(ui::CQzvListCtrl& list, int count, std::function<QString(int, int)> cell)
{
    list.set_redraw(false);
    // The lambda owns the moved cell and turns each row's item data back into the index that cell
    // expects.
    list.put_source_items(count, [cell = std::move(cell)](quintptr data, int column) {
        return cell(int(data), column);
    });
}

void tell(const QString& text, QWidget* owner)
{
    ui::show_message(text, QString(), ui::icon_none, ui::buttons_ok, owner);
}

bool ok_or_tell(const QString& result, QWidget* owner, const QString& caption)
{
    if (result == result_ok)
        return true;
    ui::show_message(result, caption, ui::icon_none, ui::buttons_ok, owner);
    return false;
}

QString changed_meanwhile_text(const QStringList& headings, const QStringList& read,
                               const QStringList& stored, const QString& kept,
                               const QString& refused)
{
    QStringList changed;
    // Walks the stored texts; read.value(i) and headings.value(i) are empty past their ends. For
    // example, read {"a","b"}, stored {"a","c"} and headings {"名称","规格"} give the single line
    // "规格:c".
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored[i] != read.value(i))
            changed << headings.value(i) + u':' + stored[i];
    QStringList lines{refused};
    // The "现在保存的是:" line and the changed texts appear only when some text differs; refused always
    // comes first and kept always comes last.
    if (!changed.isEmpty())
        lines << QStringLiteral("现在保存的是:") << changed;
    lines << kept;
    return lines.join(u'\n');
}

QStringList list_headings(const ui::CQzvListCtrl& list)
{
    QStringList out;
    const QAbstractItemModel* model = list.model();
    for (int c = 0; c < list.column_count(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

void select_row_quietly(ui::CQzvListCtrl& list, int row)
{
    if (row < 0)
        return;
    // The blocker lasts to the end of the function, so the signals the list emits during the state
    // change and the scroll are held back.
    const QSignalBlocker quiet(list);
    list.set_item_state(row, ui::lvis_selected | ui::lvis_focused,
                        ui::lvis_selected | ui::lvis_focused);
    list.ensure_visible(row);
}
