#pragma once

#include "screen_kit/list_screen.h"
#include "screen_kit/screen_list.h"

#include "data/records/jgcaozuo_jilu.h"

#include "platform/ado/ole_date.h"

#include <vector>

// The operation-log screen: 查询 lists the entries of a date range (both days included) whose
// content holds a text, 删除 removes the selected entries. The rows of the last query stay in
// the screen list; only 查询 reads the database. Reading the log needs the log right, deleting
// also the change right (without it the 删除 button is not there at all).
class caozuo_jilu_view : public list_screen {
    Q_OBJECT
public:
    explicit caozuo_jilu_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const std::vector<jgcaozuo_jilu>& screen_list() const { return m_rows.items(); }

    void on_query();
    void on_delete();

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    void fill_list();

    ::screen_list<jgcaozuo_jilu> m_rows;
    QString m_content;
    ado::ole_date m_from;
    ado::ole_date m_to;
};
