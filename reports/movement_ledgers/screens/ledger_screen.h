#pragma once

#include "reports/engine/views/report_layouts.h"
#include "reports/engine/views/report_view.h"
#include "reports/movement_ledgers/screens/ledger_templates.h"
#include "reports/movement_ledgers/screens/screen_report.h"

#include <QString>

#include <memory>

class ClarquentDoc;

// What one ledger or form screen is made of; the screens differ only in a row of this kind.
struct ledger_screen_kind {
    QString view_class;
    QString title; // the module's title; also the exported workbook's name
    const report_form& (*form)();
    std::unique_ptr<screen_report> (*make_report)();
    jgpage_setup (*page_setup)();
    bool page_set = false;           // the preview starts at page 0 until there are pages
    bool stock_out_projects = false; // the stock-out project combo 1007
    int export_id = 0;               // the export button; 0: none
    int data_export_id = 0;          // 导出数据 of the loaded stock-in records; 0: none
    bool refuses_reversed_period = false; // a first day after the last is refused, not counted
};

const ledger_screen_kind& caigou_dan_screen();
const ledger_screen_kind& caigou_taizhang_screen();
const ledger_screen_kind& ruku_taizhang_screen();
const ledger_screen_kind& chuku_taizhang_screen();
const ledger_screen_kind& caigou_sanlian_dan_screen();
const ledger_screen_kind& ruku_sanlian_dan_screen();
const ledger_screen_kind& chuku_sanlian_dan_screen();
const ledger_screen_kind& yue_ruku_dan_screen();
const ledger_screen_kind& yue_chuku_dan_screen();

// A ledger or form screen: the query inputs, 统计, the preview with its page buttons, the two
// print buttons, (where the screen has one) the export, and the stock-in ledger's 导出数据. 统计
// needs a project; a load that fails shows its message and leaves the pages shown before.
class ledger_screen : public report_view {
    Q_OBJECT
public:
    ledger_screen(const ledger_screen_kind& kind, ClarquentDoc& doc, QWidget* parent = nullptr);
    ~ledger_screen() override;

    screen_report& report() const { return *m_report; }

    void query();
    // Writes the stock-in records of the last 统计 as the stock-in register; nothing before the
    // first 统计 or after a failed one.
    void export_data();

protected:
    void on_initial_update() override;
    void do_data_exchange(ui::data_exchange& dx) override;

private:
    const ledger_screen_kind& m_kind;
    ClarquentDoc& m_doc;
    std::unique_ptr<screen_report> m_report;
    report::report_query_inputs m_inputs;
};
