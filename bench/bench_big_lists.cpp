// 查询 with no filter over the whole ten-year book on the three movement screens (物资采购, 入库,
// 出库), offscreen, as the user sees it: the screen is open, 查询 is pressed, the first rows come
// into the list and the rest follow until the load ends. For each screen: the time from 查询 to
// the first rows in the list control and to the end of the load, and the process's peak
// resident set during the load. Then 查询 on 出库 with its 出库日期 filter over the ten years,
// 查询 again on a loaded 出库 screen, its peak against the first's, and 取消 pressed at moments
// spread over a load of the stock-outs, each placed by the load's own progress (when its dialog
// shows, then at shares of the rows it had shown by the end of its last batch in an earlier
// load) and timed until the load has stopped; a moment the load does not reach before it ends,
// or a press it does not hear, fails the run. With a PostgreSQL server (STOREROOM_TEST_PG) the
// same runs on the ten-year book on the server. Prints, worst of the screens and books:
//   first_rows_ratio=   first rows / whole load (both books when there is a server)
//   date_filter_first_rows_ratio=  the same for 出库 filtered by 出库日期 over the ten years
//   month_filter_first_rows_ratio=  first rows of 出库 filtered by a month in the middle of the
//                       book / the whole ten-year load of 出库 on the same book
//   backdated_day_first_rows_ratio=  the same for one day into which a stock-out was entered
//                       later (the newest key on an old day; added for the run, then removed)
//   server_file_first_rows_ratio=  first rows on the server / on the file, the slowest screen's
//                       (the movement screens' and 物资's, whose 2,000 rows come at once)
//   server_file_ratio=  whole load on the server / on the file
//   server_file_memory_ratio=  peak resident set on the server / on the file
//   second_query_memory_ratio=  peak of a second 查询 on a loaded 出库 screen / of the first
//   cancel_seconds=     the longest time from 取消 to the stopped load, on either book
//   export_ratio=       a year's 统计明细账 and 按月统计明细账 export against their 统计, the worse
// Without a server, the file's lines only (and a line saying there is none).

#include "bench/bench_harness.h"
#include "bench/bench_memory.h"
#include "bench/data_generator.h"
#include "bench/export_ratio.h"
#include "bench/server_book.h"

#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "maintenance/shipin_info_view.h"

#include "screen_kit/list_screen_ids.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/progress_dialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double ms_between(clock_type::time_point a, clock_type::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct screen_kind {
    QString name;
    std::function<std::unique_ptr<list_screen>(ClarquentDoc&)> open;
};

std::vector<screen_kind> movement_screens()
{
    return {
        {QStringLiteral("物资采购"), [](ClarquentDoc& doc) { return std::make_unique<shipin_caigou_view>(doc); }},
        {QStringLiteral("入库"), [](ClarquentDoc& doc) { return std::make_unique<shipin_ruku_view>(doc); }},
        {QStringLiteral("出库"), [](ClarquentDoc& doc) { return std::make_unique<shipin_chuku_view>(doc); }},
    };
}

std::unique_ptr<list_screen> open_screen(const screen_kind& kind, ClarquentDoc& doc)
{
    std::unique_ptr<list_screen> view = kind.open(doc);
    view->resize(1280, 720);
    view->show();
    view->initial_update();
    QCoreApplication::processEvents();
    return view;
}

QPushButton& query_button(list_screen& view)
{
    auto* button = ui::find_control<QPushButton>(&view, list_screen_ids::query_button);
    if (!button)
        throw std::runtime_error("查询 missing");
    return *button;
}

struct query_times {
    int rows = 0;
    int rows_in_load = 0; // the most the list showed before the load ended
    double first_ms = 0;
    double whole_ms = 0;
    std::size_t peak = 0;
};

// 查询 with the screen's filter on an open screen: when the first rows came into the list, when
// the load ended (the list painted), and the peak resident set meanwhile.
query_times time_query(list_screen& view)
{
    query_times t;
    clock_type::time_point first{};
    bool seen = false;
    std::vector<int> shown; // the rows the list held at each of its fills
    const QMetaObject::Connection watch =
        QObject::connect(view.list()->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (!seen) {
                first = clock_type::now();
                seen = true;
            }
            shown.push_back(view.list()->item_count());
        });
    malloc_trim(0);
    bench::reset_peak_resident();
    const auto start = clock_type::now();
    query_button(view).click();
    view.list()->repaint();
    QCoreApplication::processEvents();
    const auto end = clock_type::now();
    QObject::disconnect(watch);
    t.peak = bench::peak_resident_bytes();
    t.rows = view.list()->item_count();
    // Every fill but the last, which comes once the load has ended, came during it.
    for (const int held : shown)
        if (held < t.rows)
            t.rows_in_load = std::max(t.rows_in_load, held);
    t.whole_ms = ms_between(start, end);
    t.first_ms = seen ? ms_between(start, first) : t.whole_ms;
    return t;
}

struct book_times {
    std::vector<query_times> screens; // in the order of movement_screens()
    query_times materials;            // the 物资 screen's, a short list read whole at once
};

// Each screen's 查询 on one book, the better of two runs (the first warms the caches), printed
// with prefix.
book_times measure_book(ado::connection& conn, int dialect, const QString& prefix)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    current_user.quanxian = 0xFFFFFFFFu;
    bench::messages_to_stderr();
    book_times out;
    for (const screen_kind& kind : movement_screens()) {
        query_times best;
        for (int run = 0; run < 2; ++run) {
            std::unique_ptr<list_screen> view = open_screen(kind, doc);
            const query_times t = time_query(*view);
            if (t.rows == 0)
                throw std::runtime_error("the book lists nothing");
            if (run == 0 || t.whole_ms < best.whole_ms)
                best = t;
            best.peak = std::max(best.peak, t.peak);
            view.reset();
            QCoreApplication::processEvents();
        }
        bench::print_line(prefix + QStringLiteral("%1: rows=%2 first_rows_ms=%3 whole_ms=%4 peak_resident_mb=%5")
                                       .arg(kind.name)
                                       .arg(best.rows)
                                       .arg(best.first_ms, 0, 'f', 1)
                                       .arg(best.whole_ms, 0, 'f', 1)
                                       .arg(double(best.peak) / 1048576.0, 0, 'f', 1));
        out.screens.push_back(best);
    }
    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<list_screen> view = open_screen(
            {QStringLiteral("物资"), [](ClarquentDoc& d) { return std::make_unique<shipin_info_view>(d); }}, doc);
        const query_times t = time_query(*view);
        if (run == 0 || t.first_ms < out.materials.first_ms)
            out.materials = t;
        view.reset();
        QCoreApplication::processEvents();
    }
    bench::print_line(prefix + QStringLiteral("物资: rows=%1 first_rows_ms=%2 whole_ms=%3")
                                   .arg(out.materials.rows)
                                   .arg(out.materials.first_ms, 0, 'f', 1)
                                   .arg(out.materials.whole_ms, 0, 'f', 1));
    return out;
}

double worst_first_rows_ratio(const book_times& book)
{
    double worst = 0;
    for (const query_times& t : book.screens)
        worst = std::max(worst, t.first_ms / t.whole_ms);
    return worst;
}

// 取消 pressed at moments spread over a load of every stock-out, placed by the load's own
// progress: when its dialog first shows (before any row came), then when the list has shown a
// share of the rows an earlier load had shown by its last batch (`in_load`). Each press is
// clicked at the window's next event pass; its time counts from the moment, so a window that
// takes no events then hears it late, which counts against it. For each, the seconds from the
// moment to the end of 查询; the longest. A moment the load ends before, or a press it does not
// hear, fails the run.
double cancel_seconds(ado::connection& conn, int dialect, int in_load, const QString& prefix)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    progress_dialog::set_shown_after(0);
    double worst = 0;
    for (const double share : {0.0, 0.05, 0.2, 0.45, 0.7, 0.9}) {
        std::unique_ptr<list_screen> view = open_screen(movement_screens().back(), doc);
        const int at_rows = int(in_load * share);
        clock_type::time_point moment{};
        bool reached = false;
        bool pressed = false;
        // Asked at every event pass of the window while the load runs (a timer of no interval),
        // and gone with this moment.
        QTimer press;
        press.setInterval(0);
        QObject::connect(&press, &QTimer::timeout, [&] {
            QProgressDialog* dialog = progress_dialog::current();
            if (!dialog)
                return;
            if (!reached && at_rows == 0) {
                reached = true;
                moment = clock_type::now();
            }
            if (!reached)
                return;
            if (auto* cancel = dialog->findChild<QPushButton*>()) {
                cancel->click();
                pressed = true;
                press.stop();
            }
        });
        const QMetaObject::Connection rows =
            QObject::connect(view->list()->model(), &QAbstractItemModel::rowsInserted, [&] {
                if (!reached && at_rows > 0 && view->list()->item_count() >= at_rows &&
                    progress_dialog::current()) {
                    reached = true;
                    moment = clock_type::now();
                }
            });
        press.start();
        query_button(*view).click();
        const auto end = clock_type::now();
        press.stop();
        QObject::disconnect(rows);
        const QString where = at_rows == 0 ? QStringLiteral("when its progress showed")
                                           : QStringLiteral("at %1 rows").arg(at_rows);
        if (!reached || !pressed)
            throw std::runtime_error(QStringLiteral("%1取消 %2: the load ended before the moment came")
                                         .arg(prefix, where)
                                         .toStdString());
        if (view->list()->item_count() != 0)
            throw std::runtime_error(QStringLiteral("%1取消 %2: unheard, the load ran to its end")
                                         .arg(prefix, where)
                                         .toStdString());
        const double seconds = ms_between(moment, end) / 1000.0;
        bench::print_line(prefix + QStringLiteral("取消 %1: stopped after %2 s").arg(where).arg(seconds, 0, 'f', 3));
        worst = std::max(worst, seconds);
        view.reset();
        QCoreApplication::processEvents();
    }
    progress_dialog::set_shown_after(500);
    return worst;
}

// 查询 on 出库 with its 出库日期 filter from one day to another, the better of two runs, printed
// as `what`.
query_times stock_outs_by_date(ado::connection& conn, int dialect, const QString& prefix, const QString& what,
                               const QDate& from, const QDate& to)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    query_times best;
    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<list_screen> view = open_screen(movement_screens().back(), doc);
        auto* on = ui::find_control<QCheckBox>(view.get(), 1021);
        auto* first = ui::find_control<QDateTimeEdit>(view.get(), 1018);
        auto* last = ui::find_control<QDateTimeEdit>(view.get(), 1019);
        if (!on || !first || !last)
            throw std::runtime_error("出库日期 filter missing");
        on->setChecked(true);
        first->setDate(from);
        last->setDate(to);
        const query_times t = time_query(*view);
        if (t.rows == 0)
            throw std::runtime_error(QStringLiteral("the 出库日期 filter lists nothing: %1").arg(what).toStdString());
        if (run == 0 || t.whole_ms < best.whole_ms)
            best = t;
        view.reset();
        QCoreApplication::processEvents();
    }
    bench::print_line(prefix + QStringLiteral("出库 by 出库日期 %1: rows=%2 first_rows_ms=%3 whole_ms=%4")
                                   .arg(what)
                                   .arg(best.rows)
                                   .arg(best.first_ms, 0, 'f', 1)
                                   .arg(best.whole_ms, 0, 'f', 1));
    return best;
}

// 查询 on 出库 with its 出库日期 filter from the first day of the ten years to the last: the
// first rows against the whole load.
double date_filter_first_rows_ratio(ado::connection& conn, int dialect, const QString& prefix)
{
    const query_times t = stock_outs_by_date(conn, dialect, prefix, QStringLiteral("over ten years"),
                                             QDate(2015, 1, 1), QDate(2024, 12, 31));
    return t.first_ms / t.whole_ms;
}

// A day in the middle of the book, into which one stock-out is entered years later (the newest
// key on an old day).
const QDate back_dated_day(2019, 7, 15);

// The back-dated stock-out, there while this lives; one an interrupted run left is taken first.
class back_dated_stock_out {
public:
    explicit back_dated_stock_out(ado::connection& conn) : m_conn(conn)
    {
        remove();
        m_conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, chuku_riqi, chuku_yuanyin, chuku_num, "
                                      "ck_danhao) VALUES ('大米', ?, '正常', 0, ?)"),
                       {ado::ole_date(back_dated_day.year(), back_dated_day.month(), back_dated_day.day(), 11),
                        marker()});
    }
    ~back_dated_stock_out()
    {
        try {
            remove();
        } catch (const ado::database_error& e) {
            std::fprintf(stderr, "the back-dated stock-out stays in the book: %s\n",
                         e.description().toLocal8Bit().constData());
        }
    }
    back_dated_stock_out(const back_dated_stock_out&) = delete;
    back_dated_stock_out& operator=(const back_dated_stock_out&) = delete;

private:
    static QString marker() { return QStringLiteral("bench-back-dated"); }
    void remove() { m_conn.execute(QStringLiteral("DELETE FROM shipin_chuku WHERE ck_danhao = ?"), {marker()}); }

    ado::connection& m_conn;
};

// A month in the middle of the book, and the day with a back-dated stock-out: each one's first
// rows against the whole ten-year load of 出库 on the same book (`whole_ms`).
struct narrow_ranges {
    double month = 0;
    double day = 0; // with its back-dated stock-out
};
narrow_ranges narrow_first_rows_ratios(ado::connection& conn, int dialect, const QString& prefix, double whole_ms)
{
    narrow_ranges out;
    out.month = stock_outs_by_date(conn, dialect, prefix, QStringLiteral("a month in the middle"),
                                   QDate(2020, 3, 1), QDate(2020, 3, 31))
                    .first_ms /
                whole_ms;
    const back_dated_stock_out later(conn);
    out.day = stock_outs_by_date(conn, dialect, prefix, QStringLiteral("a day with a back-dated row"),
                                 back_dated_day, back_dated_day)
                  .first_ms /
              whole_ms;
    return out;
}

double worst_first_rows_ms(const book_times& book)
{
    double worst = book.materials.first_ms;
    for (const query_times& t : book.screens)
        worst = std::max(worst, t.first_ms);
    return worst;
}

// 查询 twice on one 出库 screen: the peak resident set of the second against the first's (the
// rows of the first are let go as the second's come in).
double second_query_memory_ratio(ado::connection& conn, int dialect, const QString& prefix)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    std::unique_ptr<list_screen> view = open_screen(movement_screens().back(), doc);
    const query_times first = time_query(*view);
    const query_times second = time_query(*view);
    if (second.rows != first.rows)
        throw std::runtime_error("the second 查询 listed another number of rows");
    bench::print_line(prefix + QStringLiteral("出库 查询 again: peak_resident_mb=%1 against the first's %2")
                                   .arg(double(second.peak) / 1048576.0, 0, 'f', 1)
                                   .arg(double(first.peak) / 1048576.0, 0, 'f', 1));
    view.reset();
    QCoreApplication::processEvents();
    return double(second.peak) / double(first.peak);
}

QString ratio_line(const QString& name, double value)
{
    return name + QString::number(value, 'f', 3);
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        QStringList ratios; // the lines judged, printed last in this order
        ado::connection file;
        bench::open_file_database(file, bench::bench_database());
        const book_times on_file = measure_book(file, 0, QStringLiteral("file "));
        double first_rows = worst_first_rows_ratio(on_file);
        double date_first_rows = date_filter_first_rows_ratio(file, 0, QStringLiteral("file "));
        double second_memory = second_query_memory_ratio(file, 0, QStringLiteral("file "));
        double cancel = cancel_seconds(file, 0, on_file.screens.back().rows_in_load, QStringLiteral("file "));
        narrow_ranges narrow =
            narrow_first_rows_ratios(file, 0, QStringLiteral("file "), on_file.screens.back().whole_ms);
        if (bench::bench_server().isEmpty()) {
            bench::print_line(bench::server_skipped_line());
            ratios << ratio_line(QStringLiteral("first_rows_ratio="), first_rows)
                   << ratio_line(QStringLiteral("date_filter_first_rows_ratio="), date_first_rows)
                   << ratio_line(QStringLiteral("month_filter_first_rows_ratio="), narrow.month)
                   << ratio_line(QStringLiteral("backdated_day_first_rows_ratio="), narrow.day)
                   << ratio_line(QStringLiteral("second_query_memory_ratio="), second_memory)
                   << ratio_line(QStringLiteral("cancel_seconds="), cancel);
        } else {
            ado::connection server;
            server.open(bench::server_bench_database());
            const book_times on_server = measure_book(server, 1, QStringLiteral("server "));
            first_rows = std::max(first_rows, worst_first_rows_ratio(on_server));
            date_first_rows = std::max(date_first_rows,
                                       date_filter_first_rows_ratio(server, 1, QStringLiteral("server ")));
            double time_ratio = 0;
            double memory_ratio = 0;
            for (std::size_t i = 0; i < on_file.screens.size(); ++i) {
                time_ratio = std::max(time_ratio, on_server.screens[i].whole_ms / on_file.screens[i].whole_ms);
                memory_ratio = std::max(memory_ratio, double(on_server.screens[i].peak) /
                                                          double(on_file.screens[i].peak));
            }
            second_memory = std::max(second_memory,
                                     second_query_memory_ratio(server, 1, QStringLiteral("server ")));
            cancel = std::max(cancel, cancel_seconds(server, 1, on_server.screens.back().rows_in_load,
                                                     QStringLiteral("server ")));
            const narrow_ranges on_server_narrow = narrow_first_rows_ratios(
                server, 1, QStringLiteral("server "), on_server.screens.back().whole_ms);
            narrow.month = std::max(narrow.month, on_server_narrow.month);
            narrow.day = std::max(narrow.day, on_server_narrow.day);
            ratios << ratio_line(QStringLiteral("first_rows_ratio="), first_rows)
                   << ratio_line(QStringLiteral("date_filter_first_rows_ratio="), date_first_rows)
                   << ratio_line(QStringLiteral("month_filter_first_rows_ratio="), narrow.month)
                   << ratio_line(QStringLiteral("backdated_day_first_rows_ratio="), narrow.day)
                   << ratio_line(QStringLiteral("server_file_first_rows_ratio="),
                                 worst_first_rows_ms(on_server) / worst_first_rows_ms(on_file))
                   << ratio_line(QStringLiteral("server_file_ratio="), time_ratio)
                   << ratio_line(QStringLiteral("server_file_memory_ratio="), memory_ratio)
                   << ratio_line(QStringLiteral("second_query_memory_ratio="), second_memory)
                   << ratio_line(QStringLiteral("cancel_seconds="), cancel);
        }
        // A year's 统计明细账 and 按月统计明细账 export against their 统计, on the file book.
        ClarquentDoc ledgers;
        ledgers.set_connection(&file);
        ledgers.sql_server_dialect = 0;
        ratios << ratio_line(QStringLiteral("export_ratio="),
                             bench::year_detail_ledger_export_ratio(ledgers));
        for (const QString& line : ratios)
            bench::print_line(line);
        return 0;
    });
}
