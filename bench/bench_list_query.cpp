// 查询 with no filter on the stock-out list screen over the whole benchmark book, offscreen: the
// screen is open, 查询 loads every stock-out under its progress dialog, fills the list and the
// view paints. Measured: the growth of the heap in use (mallinfo2: allocated chunks plus mapped
// blocks) from before 查询 to after it, with the screen still open, per listed row; and the
// time of 查询 against the data layer's load of the same rows. The resident set given back when
// the screen closes is printed too. Prints bytes_per_row=<n> and, last, ratio=<查询 / load>.
// With a PostgreSQL server (STOREROOM_TEST_PG) the same runs first on the ten-year book on the
// server (server_...=); without one it prints one line saying so.

#include "bench/bench_harness.h"
#include "bench/bench_memory.h"
#include "bench/data_generator.h"
#include "bench/server_book.h"

#include "movements/shipin_chuku_view.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/message_sink.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int repetitions = 2;

std::unique_ptr<shipin_chuku_view> open_screen(ClarquentDoc& doc)
{
    auto view = std::make_unique<shipin_chuku_view>(doc);
    view->resize(1280, 720);
    view->show();
    view->initial_update();
    QCoreApplication::processEvents();
    return view;
}

// What the user sees after pressing 查询 with no 启用 box ticked.
void query(shipin_chuku_view& view)
{
    QPushButton* button = ui::find_control<QPushButton>(&view, 1005);
    if (!button)
        throw std::runtime_error("查询 missing");
    button->click();
    view.list()->repaint();
    QCoreApplication::processEvents();
}

double megabytes(double bytes) { return bytes / 1048576.0; }

// 查询 and the load on one book, printed with prefix before each name.
void measure(ado::connection& conn, int dialect, const QString& prefix)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    current_user.quanxian = 0xFFFFFFFFu;
    bench::messages_to_stderr();

    // The first load warms the connection's page cache, which is not the list's.
    double best_load = 1e300;
    std::size_t rows = 0;
    for (int i = 0; i < repetitions; ++i) {
        best_load = std::min(best_load, bench::milliseconds([&] {
                                 auto list = bench::load_all_stock_outs(doc);
                                 rows = std::size_t(list->size());
                                 return list;
                             }));
    }
    malloc_trim(0);
    if (rows == 0)
        throw std::runtime_error("the book has no stock-outs");

    double best_query = 1e300;
    double per_row = 0;
    double returned = 0;
    for (int i = 0; i < repetitions; ++i) {
        const std::size_t resident_before = bench::resident_bytes();
        auto view = open_screen(doc);
        const std::size_t heap_before = bench::heap_in_use();
        best_query = std::min(best_query, bench::milliseconds([&] {
                                  query(*view);
                                  return std::vector<int>{};
                              }));
        const std::size_t heap_after = bench::heap_in_use();
        if (std::size_t(view->list()->item_count()) != rows)
            throw std::runtime_error("the screen and the load disagree");
        per_row = std::max(per_row, (double(heap_after) - double(heap_before)) / double(rows));
        const std::size_t resident_open = bench::resident_bytes();
        view.reset();
        QCoreApplication::processEvents();
        returned = double(resident_open) - double(bench::resident_bytes());
        bench::print_line(prefix + QStringLiteral("resident set: %1 MB before the screen, %2 MB with the list, "
                                         "%3 MB given back when it closed")
                              .arg(megabytes(double(resident_before)), 0, 'f', 1)
                              .arg(megabytes(double(resident_open)), 0, 'f', 1)
                              .arg(megabytes(returned), 0, 'f', 1));
    }
    bench::print_line(prefix + QStringLiteral("rows=") + QString::number(rows));
    bench::print_line(prefix + QStringLiteral("query_ms=") + QString::number(best_query, 'f', 1) +
                      QStringLiteral(" (查询 with no filter into the stock-out screen, best of %1)")
                          .arg(repetitions));
    bench::print_line(prefix + QStringLiteral("load_ms=") + QString::number(best_load, 'f', 1) +
                      QStringLiteral(" (load_shipin_chuku of the same rows, best of %1)").arg(repetitions));
    bench::print_line(prefix + QStringLiteral("bytes_per_row=") + QString::number(per_row, 'f', 0));
    bench::print_line(prefix + QStringLiteral("ratio=") + QString::number(best_query / best_load, 'f', 3));
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        if (bench::bench_server().isEmpty()) {
            bench::print_line(bench::server_skipped_line());
        } else {
            ado::connection server;
            server.open(bench::server_bench_database());
            measure(server, 1, QStringLiteral("server_"));
        }
        ado::connection conn;
        bench::open_file_database(conn, bench::bench_database());
        measure(conn, 0, {});
        return 0;
    });
}
