#pragma once

#include "platform/ui/form_view.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the reference-data list screens share: the list control's set-up, the permission rule,
// the refill of the list from the screen list, and the selection checks and confirmation of
// 修改 and 删除. Each screen builds on it with its template, its columns and its handlers.
class maintenance_list_view : public ui::form_view {
    Q_OBJECT
public:
    ui::CQzvListCtrl* list() const { return m_list; }

protected:
    struct column {
        QString heading;
        int width;
    };

    maintenance_list_view(const ui::dialog_template& t, QWidget* parent);

    // Report list with grid lines, header drag-and-drop, full-row selection and flat scroll
    // bars, several rows selectable; the columns with centred headings.
    void set_up_list(const std::vector<column>& columns);
    // Destroys the buttons with these ids when the signed-in user lacks the change right.
    void apply_permission_rule(const std::vector<int>& button_ids);
    // Runs handler when the button with this id is clicked (nothing when there is no such button).
    void on_button(int id, std::function<void()> handler);

    // Rebuilds the list: one row per index 0..count-1 with row_texts(i), item data i. The last
    // row whose first text equals select_name (when not empty) is selected, focused and
    // scrolled into view.
    void refill(int count, const std::function<QStringList(int)>& row_texts,
                const QString& select_name);

    // 修改: the one selected row, or -1 after telling the user why there is none.
    int single_selected_row() const;
    // 删除: the selected rows from top to bottom once the user has confirmed; empty when
    // nothing is selected (after a message) or the user declined.
    std::vector<int> confirmed_rows_to_delete() const;

    // A message under the application's title with an OK button.
    void tell(const QString& text) const;

private:
    ui::CQzvListCtrl* m_list;
};
