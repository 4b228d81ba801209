// Opens the stock-out list screen on the benchmark book with the stock-out dates of one whole
// year switched on (some 40,000 stock-outs), offscreen: the screen is made, its initial update
// fills the filter boxes, 查询 loads the year and fills the list, and the view paints once.
// Against the data layer's load of the same rows with the same filter. Prints both times and,
// last, ratio=<screen open / load>. With a PostgreSQL server (STOREROOM_TEST_PG) the same runs
// first on the ten-year book on the server (server_...=); without one it prints one line saying
// so.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"
#include "bench/server_book.h"

#include "movements/movement_filters.h"
#include "movements/shipin_chuku_view.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/message_sink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int repetitions = 3;
constexpr int year = 2020;

std::unique_ptr<shipin_chuku_list> load_year(ClarquentDoc& doc)
{
    movement_filter_row row;
    row.stock_out = {true, ado::ole_date(year, 1, 1), ado::ole_date(year, 12, 31)};
    auto list = std::make_unique<shipin_chuku_list>();
    const QString result = doc.load_shipin_chuku(stock_out_query(row), *list);
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
    return list;
}

template <typename T>
T* control(QWidget& host, int id)
{
    T* w = ui::find_control<T>(&host, id);
    if (!w)
        throw std::runtime_error("control missing");
    return w;
}

// What the user sees after ticking 启用 beside 出库日期, choosing the year and pressing 查询.
std::unique_ptr<shipin_chuku_view> open_screen(ClarquentDoc& doc)
{
    auto view = std::make_unique<shipin_chuku_view>(doc);
    view->resize(1280, 720);
    view->show();
    view->initial_update();
    control<QCheckBox>(*view, 1021)->setChecked(true);
    control<QDateTimeEdit>(*view, 1018)->setDate(QDate(year, 1, 1));
    control<QDateTimeEdit>(*view, 1019)->setDate(QDate(year, 12, 31));
    control<QPushButton>(*view, 1005)->click();
    view->list()->repaint();
    QCoreApplication::processEvents();
    return view;
}

// The screen opened on the year against the load, on one book, printed with prefix before each
// name; throws when the screen lists other than the load.
void measure(ado::connection& conn, int dialect, const QString& prefix)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    current_user.quanxian = 0xFFFFFFFFu;
    bench::messages_to_stderr();

    const int rows = load_year(doc)->size();
    if (open_screen(doc)->list()->item_count() != rows)
        throw std::runtime_error("the screen and the load disagree");
    double best_screen = 1e300, best_load = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        best_load = std::min(best_load, bench::milliseconds([&] { return load_year(doc); }));
        best_screen = std::min(best_screen, bench::milliseconds([&] { return open_screen(doc); }));
    }
    bench::print_line(prefix + QStringLiteral("rows=") + QString::number(rows));
    bench::print_line(prefix + QStringLiteral("screen_ms=") + QString::number(best_screen, 'f', 1) +
                      QStringLiteral(" (stock-out screen opened on one year, best of %1)").arg(repetitions));
    bench::print_line(prefix + QStringLiteral("load_ms=") + QString::number(best_load, 'f', 1) +
                      QStringLiteral(" (load_shipin_chuku of that year, best of %1)").arg(repetitions));
    bench::print_line(prefix + QStringLiteral("ratio=") + QString::number(best_screen / best_load, 'f', 3));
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
