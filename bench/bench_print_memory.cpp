// A long 批量打印 and the memory of a long list, on the ten-year book, offscreen.
//
// The lists: 出库 opened, 查询 with no filter (the longest list of the book), the screen closed;
// then the operation log of a book of its own (a million entries over ten years) listed whole,
// narrowed to one day (the long list replaced by a short one) and closed; on the file and, with a PostgreSQL server (STOREROOM_TEST_PG), on the server.
// Prints the peak resident set of each load, the resident set with the list loaded and after
// the screen closed (its records freed and the heap given back), against the one before it
// opened. The 出库 list on the file is listed once more before the print, as its measure.
//
// The print: the detail ledger of a project over ten years (thousands of pages) printed whole
// into a PDF file, as 批量打印 prints it, with a progress that notes what it is told. Prints the
// job's time, the time after its last page was drawn (the file's closing and mending) and how
// full the bar was then, how long the progress stood full while the job still ran, how long it
// went without hearing from the job, and the job's peak resident set against the resident set
// before it.
//
// Last, the lines judged:
//   print_list_memory_ratio=   the print job's peak resident set / the 出库 list load's (file)
//   closed_list_retained_mb=   resident set after a long list was replaced by a short one, or
//                              its screen closed, above the one before it opened, the worst
//                              screen and book
//   full_bar_seconds=          how long the progress stood full before the job returned

#include "bench/bench_harness.h"
#include "bench/bench_memory.h"
#include "bench/data_generator.h"
#include "bench/server_book.h"

#include "admin/admin_templates.h"
#include "admin/caozuo_jilu_view.h"
#include "movements/shipin_chuku_view.h"
#include "reports/accounts/detail_ledgers/detail_ledger.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/engine/views/report_printing.h"
#include "screen_kit/list_screen_ids.h"

#include "data/clarquent_doc.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/ado/connection.h"
#include "platform/release_aside.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"
#include "platform/work_progress.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_between(clock_type::time_point a, clock_type::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void check(const QString& result)
{
    if (result != result_ok)
        throw std::runtime_error(result.toStdString());
}

struct list_memory {
    int rows = 0;
    std::size_t before = 0;
    std::size_t peak = 0;
    std::size_t loaded = 0;
    std::size_t replaced = 0; // after a narrower 查询 replaced the list (when there was one)
    std::size_t closed = 0;
};

// A list screen opened, 查询 pressed, the screen closed; the resident set at each point.
list_memory list_and_close(std::unique_ptr<list_screen> view, const QString& what,
                           const std::function<void(list_screen&)>& set_filter = {},
                           const std::function<void(list_screen&)>& narrow = {})
{
    list_memory m;
    m.before = bench::resident_bytes();
    {
        view->resize(1280, 720);
        view->show();
        view->initial_update();
        if (set_filter)
            set_filter(*view);
        QCoreApplication::processEvents();
        auto* query = ui::find_control<QPushButton>(view.get(), list_screen_ids::query_button);
        if (!query)
            throw std::runtime_error("查询 missing");
        bench::reset_peak_resident();
        query->click();
        QCoreApplication::processEvents();
        m.peak = bench::peak_resident_bytes();
        m.loaded = bench::resident_bytes();
        m.rows = view->list()->item_count();
        if (m.rows == 0)
            throw std::runtime_error("the list is empty");
        if (narrow) {
            // The long list replaced by a short one, as a user narrows the filter.
            narrow(*view);
            query->click();
            QCoreApplication::processEvents();
            wait_for_releases();
            m.replaced = bench::resident_bytes();
            bench::print_line(QStringLiteral("%1: narrowed to rows=%2 replaced_mb=%3")
                                  .arg(what)
                                  .arg(view->list()->item_count())
                                  .arg(bench::megabytes(m.replaced), 0, 'f', 1));
        }
        view.reset();
    }
    wait_for_releases();
    QCoreApplication::processEvents();
    m.closed = bench::resident_bytes();
    bench::print_line(QStringLiteral("%1: rows=%2 before_mb=%3 load_peak_mb=%4 loaded_mb=%5 closed_mb=%6")
                          .arg(what)
                          .arg(m.rows)
                          .arg(bench::megabytes(m.before), 0, 'f', 1)
                          .arg(bench::megabytes(m.peak), 0, 'f', 1)
                          .arg(bench::megabytes(m.loaded), 0, 'f', 1)
                          .arg(bench::megabytes(m.closed), 0, 'f', 1));
    return m;
}

// 出库 with no filter: the longest list of the book.
list_memory stock_out_list(ado::connection& conn, int dialect, const QString& book)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    return list_and_close(std::make_unique<shipin_chuku_view>(doc), book + QStringLiteral(" 出库"));
}

// The operation log of a book of its own, log_rows entries over ten years, listed whole.
constexpr int log_rows = 1000000;

list_memory log_list(ado::connection& conn, int dialect, const QString& book)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    const auto days = [](ado::ole_date from, ado::ole_date to) {
        return [from, to](list_screen& view) {
            ui::set_picker_value(*view.control<QDateTimeEdit>(admin_ids::from_date), from);
            ui::set_picker_value(*view.control<QDateTimeEdit>(admin_ids::to_date), to);
        };
    };
    return list_and_close(std::make_unique<caozuo_jilu_view>(doc), book + QStringLiteral(" 操作日志"),
                          days(ado::ole_date(2015, 1, 1), ado::ole_date(2024, 12, 31)),
                          days(ado::ole_date(2020, 6, 1), ado::ole_date(2020, 6, 1)));
}

void fill_log(ado::connection& conn, bool server)
{
    const QString rows = QString::number(log_rows);
    const QString day = server ? QStringLiteral("timestamp '2015-01-01 08:00' + (i / 274) * interval '1 day'")
                               : QStringLiteral("datetime('2015-01-01 08:00', '+' || (i / 274) || ' days')");
    const QString numbers = server ? QStringLiteral("generate_series(1, %1) AS n(i)").arg(rows)
                                   : QStringLiteral("n");
    const QString with = server ? QString()
                                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                      .arg(rows);
    conn.execute_as_written(
        QStringLiteral("INSERT INTO caozuo_jilu(neirong, fangshi, caozuo_user, riqi, beizhu) %1"
                       "SELECT '修改物资:白菜' || i || ',规格500克,存放地点一号库', '修改', '张三', %2, '备注' FROM %3")
            .arg(with, day, numbers));
}

// What a job tells its progress, with the times.
class noting_progress : public work_progress {
public:
    bool advance(int done, int total) override { return advance_counting(done, total, done, total); }
    bool advance_counting(int done, int total, int counted, int count) override
    {
        note();
        if (done >= total && !m_full)
            m_full = clock_type::now();
        if (done < total)
            m_full.reset();
        if (counted >= count && !m_last_page) {
            m_last_page = clock_type::now();
            m_bar_at_last_page = double(done) / double(std::max(1, total));
        }
        return true;
    }
    bool go_on() override
    {
        note();
        return true;
    }

    std::optional<clock_type::time_point> full() const { return m_full; }
    std::optional<clock_type::time_point> last_page() const { return m_last_page; }
    double bar_at_last_page() const { return m_bar_at_last_page; }
    double longest_silence() const { return m_longest; }

private:
    void note()
    {
        const clock_type::time_point now = clock_type::now();
        if (m_last)
            m_longest = std::max(m_longest, seconds_between(*m_last, now));
        m_last = now;
    }

    std::optional<clock_type::time_point> m_full;
    std::optional<clock_type::time_point> m_last_page;
    std::optional<clock_type::time_point> m_last;
    double m_bar_at_last_page = 0;
    double m_longest = 0;
};

struct print_memory {
    int pages = 0;
    double job_s = 0;
    double full_bar_s = 0;
    double after_last_page_s = 0; // from the last page drawn to the job's end
    double bar_at_last_page = 0;  // the bar's part when the last page was drawn
    double silence_s = 0;
    std::size_t before = 0;
    std::size_t peak = 0;
    std::size_t after = 0;
    qint64 file_bytes = 0;
};

print_memory long_print(ClarquentDoc& doc)
{
    std::vector<jgxiangmu_info> projects;
    check(doc.load_xiangmu_info({}, projects));
    if (projects.empty())
        throw std::runtime_error("the book has no project");
    ledger_inputs decade;
    decade.xiangmu = projects.front().name;
    decade.first_day = ado::ole_date(2015, 1, 1);
    decade.last_day = ado::ole_date(2024, 12, 31);
    decade.balance_day = ado::ole_date(2014, 10, 1);
    decade.jiesuanri = 25;
    auto report = compute_detail_ledger(doc, decade);
    check(report.result);
    auto docs = std::make_unique<tongji_mingxizhang_docs>();
    docs->build(report.book, decade.xiangmu, QString());
    report = {};

    const QTemporaryDir folder;
    print::destination file;
    file.pdf_file = folder.filePath(QStringLiteral("job.pdf"));
    print_memory m;
    m.pages = docs->page_count();
    noting_progress progress;
    m.before = bench::resident_bytes();
    bench::reset_peak_resident();
    const auto start = clock_type::now();
    check(report::print_page_range(*docs, 1, m.pages, file, &progress) == QStringLiteral("OK")
              ? result_ok
              : QStringLiteral("the print failed"));
    const auto end = clock_type::now();
    m.peak = bench::peak_resident_bytes();
    m.after = bench::resident_bytes();
    m.job_s = seconds_between(start, end);
    m.full_bar_s = progress.full() ? seconds_between(*progress.full(), end) : 0;
    m.silence_s = progress.longest_silence();
    m.after_last_page_s = progress.last_page() ? seconds_between(*progress.last_page(), end) : 0;
    m.bar_at_last_page = progress.bar_at_last_page();
    m.file_bytes = QFileInfo(file.pdf_file).size();
    bench::print_line(QStringLiteral("print: pages=%1 file_mb=%2 job_s=%3 after_last_page_s=%4 "
                                     "bar_at_last_page=%5 full_bar_s=%6 longest_silence_s=%7 "
                                     "before_mb=%8 peak_mb=%9 after_mb=%10")
                          .arg(m.pages)
                          .arg(double(m.file_bytes) / 1048576.0, 0, 'f', 1)
                          .arg(m.job_s, 0, 'f', 2)
                          .arg(m.after_last_page_s, 0, 'f', 2)
                          .arg(m.bar_at_last_page, 0, 'f', 3)
                          .arg(m.full_bar_s, 0, 'f', 2)
                          .arg(m.silence_s, 0, 'f', 2)
                          .arg(bench::megabytes(m.before), 0, 'f', 1)
                          .arg(bench::megabytes(m.peak), 0, 'f', 1)
                          .arg(bench::megabytes(m.after), 0, 'f', 1));
    return m;
}

// What the screen kept of the memory after its list was replaced, and after it closed, above
// the resident set before it opened: the worse.
double retained_mb(const list_memory& m)
{
    const std::size_t kept = std::max(m.closed, m.replaced);
    return std::max(0.0, bench::megabytes(kept) - bench::megabytes(m.before));
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        current_user.quanxian = 0xFFFFFFFFu;
        bench::messages_to_stderr();
        ado::connection file;
        bench::open_file_database(file, bench::bench_database());
        double retained = retained_mb(stock_out_list(file, 0, QStringLiteral("file")));
        {
            const QTemporaryDir folder;
            const QString log_book = folder.filePath(QStringLiteral("log.sqlite"));
            bench::create_empty_book(log_book);
            ado::connection conn;
            bench::open_file_database(conn, log_book);
            fill_log(conn, false);
            retained = std::max(retained, retained_mb(log_list(conn, 0, QStringLiteral("file"))));
        }
        if (bench::bench_server().isEmpty()) {
            bench::print_line(bench::server_skipped_line());
        } else {
            {
                ado::connection server;
                server.open(bench::server_bench_database());
                retained = std::max(retained, retained_mb(stock_out_list(server, 1, QStringLiteral("server"))));
            }
            const QString log_database =
                QStringLiteral("storeroom_bench_print_log_%1").arg(QCoreApplication::applicationPid());
            {
                ado::connection server;
                server.open(bench::server_empty_database(log_database));
                fill_log(server, true);
                retained = std::max(retained, retained_mb(log_list(server, 1, QStringLiteral("server"))));
            }
            bench::drop_server_database(log_database);
        }
        const list_memory on_file = stock_out_list(file, 0, QStringLiteral("file (again)"));

        ClarquentDoc doc;
        doc.set_connection(&file);
        doc.sql_server_dialect = 0;
        const print_memory printed = long_print(doc);

        bench::print_line(QStringLiteral("print_list_memory_ratio=%1")
                              .arg(double(printed.peak) / double(on_file.peak), 0, 'f', 3));
        bench::print_line(QStringLiteral("closed_list_retained_mb=%1").arg(retained, 0, 'f', 1));
        bench::print_line(QStringLiteral("full_bar_seconds=%1").arg(printed.full_bar_s, 0, 'f', 2));
        return 0;
    });
}
