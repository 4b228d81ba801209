#pragma once

#include "reports/accounts/model/account_query.h"
#include "reports/accounts/views/project_report_view.h"

#include "platform/ado/ole_date.h"

#include <QString>

class ClarquentDoc;

// The frame of the account statement screens (stocktaking, material statement, monthly
// consumption; the two detail ledgers as the ledger family): the query inputs with a balance
// day, the 统计 button, a page-set preview with zoom, the page buttons, printing and export.
//
// Controls: project 1002 (a choice required), first and last day 1012 1013, balance day 1014,
// material 1001, zoom 1000, category 1006 (account family only), 统计 1004, 批量打印 1005,
// 打印当前页 1064, 导出 1065, the page buttons of report_view.
//
// A derived screen gives its page set and page setup and computes in on_compute(): it starts
// with read_account_query, which refuses a missing project or dates out of order, and shows
// its pages with show_pages.
class account_report_view : public project_report_view {
    Q_OBJECT
public:
    enum class family { account, ledger };

    account_report_view(const ui::dialog_template& t, family f, ClarquentDoc& doc,
                        QWidget* parent = nullptr);

    // The inputs beyond the period, as the data exchange reads them.
    ado::ole_date balance_day = ado::ole_date::now();
    double zoom = 1.0;    // 1.0 in the account family, 1.45 in the ledger family
    QString shipin_name;  // empty: every material
    QString type_text;    // the category text of the account family

    // Handler of every change of the zoom field: the preview's canvas and drawing scale follow
    // the zoom, kept between 0.1 and 10 (a zoom of 0 or below keeps the previous one).
    void on_zoom_change();

protected:
    virtual page_source& page_set() = 0;

    void do_data_exchange(ui::data_exchange& dx) override;
    // Shows the page set with the screen's page setup, fills the combos, applies the zoom and
    // computes the report once.
    void on_initial_update() override;

    // Reads the inputs and runs the checks every account computation starts with: a project
    // chosen, the three dates cut to their days (kept so in the inputs), the first day not after
    // the last, the balance day not after the first. On a refusal the message is shown and
    // false returned.
    bool read_account_query(account_query& out);

private:
    family m_family;
    bool m_ready = false;
};
