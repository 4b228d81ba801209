#pragma once

#include <QString>
#include <QStringList>

#include "data/doc/result_text.h"
#include "platform/release_aside.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace ui {
class CQzvListCtrl;
}
class QWidget;

// The report lists of the list screens and of the user dialogs: grid lines, full-row
// selection, header drag-and-drop, flat scroll bars, several rows selectable, centred
// headings; widths in pixels.
struct list_column {
    QString heading;
    int width;
};
void set_up_report_list(ui::CQzvListCtrl& list, const std::vector<list_column>& columns);

// Empties the list with its drawing switched off and adds one row per index 0..count-1 with
// the texts row_texts(i) and item data i. Drawing stays off: the caller selects what it
// selects, then switches it back on.
void put_rows(ui::CQzvListCtrl& list, int count, const std::function<QStringList(int)>& row_texts);

// The same for a long list: `count` rows with item data i whose texts are cell(i, column),
// asked when drawn or read; the list keeps no copy of them, so cell must answer until the rows
// are put again or emptied. Drawing stays off as above.
void put_source_rows(ui::CQzvListCtrl& list, int count, std::function<QString(int, int)> cell);


// Records gone from a list (its screen closed, or a stopped 查询 dropped them with those it had
// read): when they were this many or more (a year of stock-outs and more), their memory is of a
// size no report reuses and the freed heap goes back to the system.
constexpr int long_list_rows = 20000;
void give_back_heap_of(int rows_gone);

// Empties the record lists a stopped 查询 drops (what it read and the last query's), once the
// list control shows none of them. Long ones (rows_gone as above) are let go on a thread of
// their own, which then gives the freed heap back (release_aside): freeing and trimming a
// decade of stock-outs would keep 取消 waiting for a good part of a second on a busy machine.
template <typename... Lists>
void let_go_of_stopped(int rows_gone, Lists&... lists)
{
    if (rows_gone >= long_list_rows)
        release_aside(std::tuple<Lists...>(std::exchange(lists, Lists())...), true);
    else
        ((lists = Lists()), ...);
}

// The one selected row, or -1 after showing none_text (nothing selected) or many_text (more than
// one) under the application's title.
int single_selected_row(const ui::CQzvListCtrl& list, const QString& none_text,
                        const QString& many_text, QWidget* owner);

// The row that a change of selection points at: the focused row when it is selected, else the
// last selected row; -1 when nothing is selected.
int row_of_selection_change(const ui::CQzvListCtrl& list);

// A message under the application's title with an OK button.
void tell(const QString& text, QWidget* owner);

// A data-layer result: true on result_ok; otherwise the text is shown with an OK button under
// the caption (the application's title when empty) and false returned.
bool ok_or_tell(const QString& result, QWidget* owner, const QString& caption = {});

// The refusal of a change whose row was saved meanwhile, told where the change is made again:
// `refused` (text_changed_meanwhile; an add's, text_source_changed); the list's headings
// (list_headings) of the texts that differ between the row as the change read it (`read`) and as
// stored now, each with its stored text; then `kept`, which says where what was typed is kept for
// the next try. Each changed text stands as "heading:text", as the program's other texts write a
// caption and its value.
QString changed_meanwhile_text(const QStringList& headings, const QStringList& read,
                               const QStringList& stored, const QString& kept,
                               const QString& refused = text_changed_meanwhile);
QStringList list_headings(const ui::CQzvListCtrl& list);
// The `kept` of a refused save whose typed values stay where they were typed: `verb` is what the
// user does again to save them (修改 on a form, 确认 in a dialog, 统计 on the daily ledger).
inline QString typed_kept_text(const QString& verb)
{
    return QStringLiteral("您输入的内容还在,再次%1就保存它们。").arg(verb);
}
inline const QString text_typed_kept = typed_kept_text(QStringLiteral("修改"));

// Selects and focuses row (none when it is -1) without telling the list's listeners, so fields
// that follow the selection keep what was typed.
void select_row_quietly(ui::CQzvListCtrl& list, int row);
