/*
 * Gives the screen tests their shared setup. SetUp builds the screen environment on conn and then
 * signs in a user with every bit of quanxian set; TearDown undoes the environment. Small static
 * helpers find a button and set or read a list's selection.
 */
#include "screen_fixture.h"

#include "data/settings/app_globals.h"

#include "platform/ui/dialog_builder.h"

#include <QDialog>

void screen_fixture::SetUp()
{
    // A fatal failure in set_up_screens ends SetUp here, and a skip it sets also stops it before
    // any sign-in.
    ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
    if (IsSkipped())
        return;
    sign_in(0xFFFFFFFFu);
}

void screen_fixture::TearDown()
{
    tear_down_screens();
}

void screen_fixture::refuse_deletion(const QString& table, const QString& name)
{
    // Straight through the C API: a trigger body is more than the provider's statements take.
    run_sqlite(QStringLiteral("CREATE TRIGGER keep_%1 BEFORE DELETE ON %1 WHEN old.name = '%2' "
                              "BEGIN SELECT RAISE(ABORT, 'row in use'); END;")
                   .arg(table, name));
}

// Only current_user changes here, so views already built keep the buttons they were given.
void screen_fixture::sign_in(unsigned quanxian)
{
    current_user.name = QStringLiteral("库管员");
    current_user.quanxian = quanxian;
}

bool screen_fixture::has_button(QWidget* host, int id)
{
    return ui::find_control<QPushButton>(host, id) != nullptr;
}

void screen_fixture::select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows)
{
    // Every row is deselected first, so the given rows become exactly the selection, and an empty
    // vector leaves nothing picked.
    for (int i = 0; i < list->item_count(); ++i)
        list->set_item_state(i, 0, ui::lvis_selected);
    for (const int r : rows)
        list->set_item_state(r, ui::lvis_selected, ui::lvis_selected);
}

QStringList screen_fixture::selected_names(const ui::CQzvListCtrl* list)
{
    QStringList out;
    for (const int r : list->selected_items())
        out << list->item_text(r, 0);
    return out;
}

int result_of(QDialog& d)
{
    return d.result() == ui::id_ok ? ui::id_ok : ui::id_cancel;
}
