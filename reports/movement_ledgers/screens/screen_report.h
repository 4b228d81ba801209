#pragma once

#include "data/records/jgshipin_ruku.h"
#include "reports/engine/page_source.h"
#include "reports/engine/report_run.h"
#include "reports/movement_ledgers/movement_report_inputs.h"

#include <QString>

#include <deque>
#include <memory>

class ClarquentDoc;

// The stock-in records a report's last successful 统计 loaded, with the project they were
// loaded for: what 导出数据 writes.
struct loaded_stock_ins {
    QString xiangmu;
    std::deque<jgshipin_ruku> lots;
};

// The report behind a ledger or form screen: its pages and how one 统计 rebuilds them. The
// screen owns it; the preview, the print path and the export read its page source.
class screen_report {
public:
    virtual ~screen_report() = default;

    virtual page_source& source() = 0;
    virtual void set_page_setup(const jgpage_setup& setup) = 0;
    // What the preview shows before the first 统计 (nothing, or an empty title block under
    // the organisation's name).
    virtual void build_empty(const QString& org) { (void)org; }
    // One 统计 for the inputs, as report_view::run_report takes it: the loads and the
    // computation, the pages built aside (the ledgers report their pages to the progress),
    // and the swap that makes them the source. Until the swap the pages stay as they were;
    // after it source() may be another object.
    virtual report_run statistics(ClarquentDoc& doc, const movement_report_inputs& in,
                                  const QString& org) = 0;
    // The records of the last 统计 when it succeeded and the report keeps them; null before
    // the first 统计, after a failed one, and for reports that keep none.
    virtual const loaded_stock_ins* last_stock_ins() const { return nullptr; }
};

std::unique_ptr<screen_report> make_caigou_dan_report();
std::unique_ptr<screen_report> make_caigou_taizhang_report();
std::unique_ptr<screen_report> make_ruku_taizhang_report();
std::unique_ptr<screen_report> make_chuku_taizhang_report();
std::unique_ptr<screen_report> make_caigou_sanlian_report();
std::unique_ptr<screen_report> make_ruku_sanlian_report();
std::unique_ptr<screen_report> make_chuku_sanlian_report();
std::unique_ptr<screen_report> make_yue_ruku_report();
std::unique_ptr<screen_report> make_yue_chuku_report();
