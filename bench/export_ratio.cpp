/*
 * Times each of two detail ledgers' computation and page build against the screen's export of
 * those pages, for one project over 2024. measure_ledger_export computes the report, builds its
 * page set with the detail-ledger page setups, exports it into a temporary folder and empties the
 * folder, keeping the fastest time of each phase across the runs. year_detail_ledger_exports loads
 * the projects, fixes the ledger inputs and measures both ledgers while files_left_closed keeps
 * saved files from being opened. year_detail_ledger_export_ratio reduces the two results to the
 * larger ratio.
 */
#include "bench/export_ratio.h"

#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/monthly_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_docs.h"
#include "reports/engine/page_setup.h"
#include "reports/engine/views/report_export.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/jgxiangmu_info.h"
#include "platform/sheet/file_opener.h"
#include "platform/work_progress.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Each phase keeps its minimum over these runs, so a single slow run does not set the result.
constexpr int export_ratio_runs = 3;

// The progress a screen's export reports to, always going on: the export takes the screen's
// path (the file closed and read back aside) without a window.
class never_stopped : public work_progress {
public:
    bool advance(int, int) override { return true; }
};

// The saved files are opened by nobody while this lives.
class files_left_closed {
public:
    // The installed opener reports success without opening anything, and the destructor restores
    // an empty opener, so the hook lasts exactly as long as this object; copying is deleted so the
    // restore happens once.
    files_left_closed() { sheet::set_file_opener([](const QString&) { return true; }); }
    ~files_left_closed() { sheet::set_file_opener({}); }
    files_left_closed(const files_left_closed&) = delete;
    files_left_closed& operator=(const files_left_closed&) = delete;
};

double elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// compute() returns the ledger's report, Docs is its page set.
template <class Docs, class Compute>
export_against_count measure_ledger_export(Compute&& compute, const QString& xiangmu,
                                           const QString& title)
{
    QTemporaryDir out;
    if (!out.isValid())
        throw std::runtime_error("no temporary folder for the exports");
    // Both start at 1e300 so the first run's times always replace them.
    export_against_count best{1e300, 1e300};
    for (int run = 0; run < export_ratio_runs; ++run) {
        const auto counting = std::chrono::steady_clock::now();
        const auto report = compute();
        if (report.result != result_ok)
            throw std::runtime_error(report.result.toStdString());
        auto docs = std::make_unique<Docs>();
        docs->set_page_setup(report::detail_ledger_page_setup());
        docs->set_contents_page_setup(report::detail_ledger_contents_page_setup());
        docs->build(report.book, xiangmu, QString());
        // The counted time covers the computation and the page build together; the export is timed
        // separately below.
        best.count_ms = std::min(best.count_ms, elapsed_ms(counting));

        never_stopped progress;
        const auto exporting = std::chrono::steady_clock::now();
        if (!report::export_report(*docs, title, nullptr, out.path(), &progress))
            throw std::runtime_error("the export failed");
        best.export_ms = std::min(best.export_ms, elapsed_ms(exporting));
        // Every file, hidden ones included, is removed after each run, so each export writes into
        // an empty folder just as the first one did.
        QDir folder(out.path());
        for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden))
            folder.remove(f);
    }
    return best;
}

} // namespace

year_ledger_exports year_detail_ledger_exports(ClarquentDoc& doc)
{
    std::vector<jgxiangmu_info> projects;
    const QString loaded = doc.load_xiangmu_info({}, projects);
    if (loaded != result_ok)
        throw std::runtime_error(loaded.toStdString());
    if (projects.empty())
        throw std::runtime_error("the book has no project");
    // Fixed inputs over the whole of 2024 make every run compute the same ledger for the first
    // project loaded.
    ledger_inputs year;
    year.xiangmu = projects.front().name;
    year.first_day = ado::ole_date(2024, 1, 1);
    year.last_day = ado::ole_date(2024, 12, 31);
    year.balance_day = ado::ole_date(2023, 10, 1);
    year.jiesuanri = 25;

    // Held across both measurements, so neither ledger's export opens a file.
    const files_left_closed closed;
    year_ledger_exports measured;
    measured.detail = measure_ledger_export<tongji_mingxizhang_docs>(
        [&] { return compute_detail_ledger(doc, year); }, year.xiangmu, QStringLiteral("统计明细账"));
    measured.monthly = measure_ledger_export<tongji_yuemingxizhang_docs>(
        [&] { return compute_monthly_ledger(doc, year); }, year.xiangmu,
        QStringLiteral("按月统计明细账"));
    return measured;
}

double year_detail_ledger_export_ratio(ClarquentDoc& doc)
{
    const year_ledger_exports measured = year_detail_ledger_exports(doc);
    return std::max(measured.detail.ratio(), measured.monthly.ratio());
}

} // namespace bench
