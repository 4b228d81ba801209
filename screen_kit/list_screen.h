#pragma once

#include "screen_kit/list_feed.h"
#include "screen_kit/list_screen_ids.h"
#include "screen_kit/list_selection.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/record_tables.h"
#include "data/watched_loads.h"

#include "platform/ui/form_view.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// The list screens: a form view with a list (control 1003) below a row of fields and buttons.
// A screen builds on this with its template, its columns, its screen list and its handlers;
// this holds what they share:
// - the document the screen works on, given when the screen is made;
// - the list's set-up and the permission rule (buttons that need the change right go);
// - the refill of the list from the screen list (item data = index in the screen list), and
//   查询 that shows the rows as they are read (load_into_list);
// - the selection checks of 修改, the confirmation of 删除 and the delete loop, which keeps the
//   row of a refused deletion and shows the refusal;
// - the layout rule of the form view.
class list_screen : public ui::form_view {
    Q_OBJECT
public:
    // A long list's memory goes back to the system with the screen.
    ~list_screen() override;

    ui::CQzvListCtrl* list() const { return m_list; }
    ClarquentDoc& doc() const { return m_doc; }

protected:
    list_screen(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent);

    // Report list with grid lines, header drag-and-drop, full-row selection and flat scroll
    // bars, several rows selectable; the columns with centred headings.
    void set_up_list(const std::vector<list_column>& columns);
    // Destroys the buttons with these ids when the signed-in user lacks the change right.
    void apply_permission_rule(const std::vector<int>& button_ids);
    // Runs handler when the button with this id is clicked (nothing when there is no such button).
    void on_button(int id, std::function<void()> handler);
    // Runs handler on a double click on a row (not on empty space).
    void on_row_double_click(std::function<void()> handler);

    // Rebuilds the list: one row per index 0..count-1 with row_texts(i), item data i. The last
    // row whose first text equals select_name (when not empty) is selected, focused and
    // scrolled into view.
    void refill(int count, const std::function<QStringList(int)>& row_texts,
                const QString& select_name);
    // The same, selecting the row of index select_index (none when it is -1): for screens whose
    // rows may be listed under one name (by id or by name as stored), so a changed row stays
    // the picked one.
    void refill(int count, const std::function<QStringList(int)>& row_texts, int select_index);
    // The same for long lists: the row of index i shows cell(i, column), asked when drawn or
    // read (put_source_rows), so cell must answer until the next refill.
    void refill_from(int count, std::function<QString(int, int)> cell, int select_index);

    // 查询 into the list as the rows are read: the list is emptied and shows the rows the load
    // has put into a fresh list so far, the first batch at once and the rest as they come
    // (list_feed), while the user reads, scrolls and picks in it; nothing else of the window
    // takes input meanwhile. cells_of(list) gives the cell texts of a list's rows (row, column),
    // in the order the load adds them: each row read goes after those read before it. The last
    // query's `rows` are let go when the first new rows come, so a second 查询 of a long list
    // holds about one list, not two. A finished load replaces `rows` and the list reads them
    // from there, keeping its picked rows and scrolling; one stopped by 取消 empties both, since
    // what it read no longer answers to the filter; a failure is shown once the progress dialog
    // is gone: the list shows the last query's rows again when it failed before its first rows
    // came (so a failed load never passes for an empty or partial result), else it stays empty
    // and the message says the last query's rows are gone. A long list replaced by one shorter
    // by a long list's rows gives the freed heap back (give_back_heap_of), as a closed screen
    // does: the screen may stay open with a few rows for hours. True when the load finished.
    template <typename List, typename Load, typename CellsOf>
    bool load_into_list(List& rows, Load load, CellsOf cells_of)
    {
        List fresh;
        QString result;
        bool stopped = false;
        bool earlier_gone = false;
        int earlier_rows = 0;
        const int rows_before = int(rows.size());
        {
            const loading_scope scope(m_loading);
            put_source_rows(*m_list, 0, cells_of(fresh));
            m_list->set_redraw(true);
            list_feed feed(*m_list, window(), [&fresh] { return int(fresh.size()); }, [&] {
                earlier_rows = int(rows.size());
                rows = List();
                earlier_gone = true;
            });
            const watched_loads watched(m_doc, feed);
            result = load(fresh);
            stopped = feed.cancelled();
            if (!stopped && result == result_ok) {
                rows = std::move(fresh);
                m_list->finish_source_items(int(rows.size()), cells_of_rows(cells_of(rows)));
            }
        }
        if (stopped) {
            const int gone = int(rows.size()) + int(fresh.size()) + earlier_rows;
            m_list->delete_all_items();
            let_go_of_stopped(gone, rows, fresh);
            return false;
        }
        if (result == result_ok) {
            // A long list replaced by a much shorter one: the heap it freed is of a size the
            // short one does not reuse.
            give_back_heap_of(rows_before - int(rows.size()));
            return true;
        }
        if (earlier_gone) {
            m_list->delete_all_items();
            const int gone = int(fresh.size()) + earlier_rows;
            fresh = List();
            give_back_heap_of(gone);
            tell_load_failed_after_rows(result);
            return false;
        }
        refill_from(int(rows.size()), cells_of(rows), -1);
        ok_or_tell(result, window());
        return false;
    }
    // cells_of for load_into_list over a vector of records shown in its order: the cell of a
    // row is the column's entry of texts(record).
    template <typename R, typename Texts>
    static std::function<QString(int, int)> cells_by_texts(const std::vector<R>& list, Texts texts)
    {
        return [&list, texts](int i, int column) {
            return i >= 0 && std::size_t(i) < list.size() ? texts(list[std::size_t(i)]).value(column)
                                                          : QString();
        };
    }
    // Whether a load_into_list runs (the window takes events while it does).
    bool loading() const { return m_loading; }

    // 修改: the one selected row, or -1 after telling the user why there is none.
    int single_selected_row() const;
    // 删除: the selected rows from top to bottom; empty after a message when none is.
    std::vector<int> selected_rows_to_delete() const;
    // The confirmation of 删除: "将会永久删除当前选中的记录,确定要删除吗?", after the lines that
    // say what depends on the rows (at most ten are shown), when there are any.
    bool delete_confirmed(const QStringList& dependents) const;

    // What a delete question asks of each record: the line that says what goes with it or
    // stays (empty when nothing depends on it), or nothing after telling why it could not be
    // found out, which stops the delete.
    template <typename Record>
    using dependents_fn = std::function<std::optional<QString>(const Record&)>;

    // 删除 after the checks and the confirmation: the records of the selected rows (record_at of
    // each row's item data) are taken first, then deleted from top to bottom with remove, which
    // returns the data layer's text (a delete is held to the record as listed). A refusal is
    // shown and its record stays, unless it says the row is gone already; a book another program
    // kept locked through the wait stops the rows after it, which stay; the deleted and gone
    // records are dropped with forget once every refusal has been shown, so the rows stay true
    // to their records meanwhile. A row changed since it was listed stays, shown as stored: the
    // record remove handed back goes to show_stored, where the screen has one. False when
    // nothing was asked to be deleted. The caller refills.
    template <typename Record, typename At, typename Remove, typename Forget>
    bool delete_selected(At record_at, Remove remove, Forget forget,
                         const dependents_fn<Record>& dependents = {},
                         const std::function<void(const Record&)>& show_stored = {})
    {
        const std::vector<int> rows = selected_rows_to_delete();
        if (rows.empty())
            return false;
        std::vector<Record> doomed;
        doomed.reserve(rows.size());
        for (const int row : rows)
            doomed.push_back(record_at(int(m_list->item_data(row))));
        QStringList lines;
        for (std::size_t i = 0; dependents && i < doomed.size(); ++i) {
            const std::optional<QString> line = dependents(doomed[i]);
            if (!line)
                return false;
            if (!line->isEmpty())
                lines << *line;
        }
        if (!delete_confirmed(lines))
            return false;
        std::vector<Record> deleted;
        std::vector<Record> changed;
        for (Record& record : doomed) {
            const QString result = remove(record);
            if (ok_or_tell(result, window()) || result == text_delete_gone)
                deleted.push_back(std::move(record));
            else if (result == text_delete_changed)
                changed.push_back(std::move(record));
            else if (refused_for_busy_book(result))
                break; // waited for once; every row after it would wait and be refused again
        }
        for (const Record& record : deleted)
            forget(record);
        for (const Record& record : changed)
            if (show_stored)
                show_stored(record);
        return true;
    }

    // 增加 and 修改: true when the data layer wrote the record; otherwise its refusal is shown
    // and the screen list stays as it was.
    bool written(const QString& result) const;
    // 修改 of a row whose fields are on the form: whether the list takes the record the data
    // layer handed back (after showing a refusal as written does): the written record, or the
    // row as stored when it was saved since the list read it; that refusal names the columns
    // whose texts differ between `read` (the listed row's texts) and `stored` (the stored row's),
    // and says the form keeps what was typed. The screen then puts in its fields what was typed
    // moved over the stored row (typed_over_stored: a field left as listed takes the stored
    // value), so the next 修改, held to the stored row, saves the user's changes and keeps the
    // other save's.
    bool record_to_show(const QString& result, const QStringList& read,
                        const QStringList& stored) const;

    // The save a dialog's confirm runs (ui::template_dialog::set_save): the record the dialog
    // hands back and the dialog, over which a refusal shows; true when stored, false when the
    // dialog is to stay open, showing what the record then holds (what was typed, moved over
    // the row stored now when that row changed meanwhile: typed_over_stored).
    template <typename Record>
    using save_fn = std::function<bool(Record&, QWidget*)>;

    // Makes save the confirm's save of dialog, which hands back typed: a refused save leaves
    // the dialog open and shows in it the record save handed back, where that differs from
    // what was typed (Dialog::show_record).
    template <typename Dialog, typename Record, typename Typed>
    static void save_at_confirm(Dialog& dialog, const save_fn<Record>& save, Typed typed)
    {
        dialog.set_save([&dialog, &save, typed] {
            const Record handed = (dialog.*typed)();
            Record to_show = handed;
            if (save(to_show, &dialog))
                return true;
            if (!same_columns(to_show, handed))
                dialog.show_record(to_show);
            return false;
        });
    }

    // 修改 of a listed record in a dialog. The dialog opens on the row as stored now, read by
    // its id (ClarquentDoc::load_stored), not on the list's older copy: the program's own
    // changes since the list was read (the copies a material's or supplier's change rewrites, a
    // lot's stock after a stock-out's change) are no other user's. The list shows that row
    // (show: the record in place of the listed one, the list refilled selecting it), and the
    // change is held to it, so a save by another program while the dialog is open is refused.
    // A stock-out whose lot is gone is told so, and the dialog opens (a change that keeps its
    // quantity is saved). run_dialog(opened, save) opens the dialog with save as its
    // confirm's save; save runs modify(accepted, opened). A refusal shows under caption over the
    // dialog, which stays open with what was typed. When the row changed meanwhile, the list
    // shows it as stored, the dialog shows what was typed over it (typed_over_stored), the
    // message names the columns the other save changed with their stored texts (texts_of: a
    // record's texts under `headings`), and the next 确认 is held to that stored row.
    // A row found gone, on opening or at the save, is told and leaves the list (forget: the
    // listed record out of the screen list, the list refilled). The written record is shown.
    template <typename Record, typename RunDialog, typename Modify, typename Show, typename Forget>
    void change_in_dialog(const Record& listed_row, RunDialog run_dialog, Modify modify, Show show,
                          Forget forget,
                          const std::type_identity_t<std::function<QStringList(const Record&)>>& texts_of,
                          const QStringList& headings, const QString& caption = {})
    {
        // show refills the screen list, where listed_row may live.
        const Record listed = listed_row;
        Record opened = listed;
        const QString found = m_doc.load_stored(opened);
        if (found != result_ok && found != text_stock_out_lot_gone) {
            ok_or_tell(found, window(), caption);
            if (found == text_modify_gone)
                forget(listed);
            return;
        }
        if (!same_columns(opened, listed))
            show(opened);
        ok_or_tell(found, window(), caption);
        std::optional<Record> to_show;
        bool written = false;
        bool gone = false;
        run_dialog(opened, save_fn<Record>([&](Record& accepted, QWidget* dialog) {
            Record handed = accepted;
            const QString result = modify(handed, opened);
            if (result == result_ok) {
                to_show = std::move(handed);
                written = true;
                return true;
            }
            if (result == text_changed_meanwhile) {
                // handed holds the row as stored now: the next save is held to it.
                ok_or_tell(changed_meanwhile_text(
                               headings, texts_of(opened), texts_of(handed),
                               typed_kept_text(QStringLiteral("确认"))),
                           dialog, caption);
                accepted = typed_over_stored(accepted, opened, handed);
                opened = handed;
                show(handed);
                return false;
            }
            ok_or_tell(result, dialog, caption);
            // A stock-out whose lot is gone is refused so too: only the row itself gone closes.
            Record probe = opened;
            gone = result == text_modify_gone && m_doc.load_stored(probe) == text_modify_gone;
            return gone;
        }));
        if (gone)
            return forget(listed);
        if (to_show)
            show(*to_show);
        if (written)
            tell_modified();
    }

    // 修改 once the list shows the changed record: "恭喜!修改成功!".
    void tell_modified() const;

    // A message under the application's title with an OK button.
    void tell(const QString& text) const;

private:
    struct loading_scope {
        explicit loading_scope(bool& flag) : m_flag(flag) { m_flag = true; }
        ~loading_scope() { m_flag = false; }
        loading_scope(const loading_scope&) = delete;
        loading_scope& operator=(const loading_scope&) = delete;
        bool& m_flag;
    };
    static ui::qzv_list_model::cell_source cells_of_rows(std::function<QString(int, int)> cell)
    {
        return [cell = std::move(cell)](quintptr data, int column) { return cell(int(data), column); };
    }

    // A load that failed after the last query's rows were let go: its text, and that the list
    // no longer holds them.
    void tell_load_failed_after_rows(const QString& result) const;
    // Selects, focuses and shows that row (none for -1), then redraws the list.
    void select_after_refill(int to_select);

    ClarquentDoc& m_doc;
    ui::CQzvListCtrl* m_list;
    bool m_loading = false;
};
