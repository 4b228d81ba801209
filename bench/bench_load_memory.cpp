// The memory that loaded stock-outs hold: every stock-out of the ten-year book loaded through
// ClarquentDoc::load_shipin_chuku into a shipin_chuku_list, measured as the growth of the heap
// in use (mallinfo2: allocated chunks plus mapped blocks) from before the load to after it,
// with the list still alive. A first load warms the connection's page cache, which belongs to
// the connection and not to the records, and is freed before the measured one. The resident
// set's growth is printed too. Prints the bytes per record and, last,
// ratio=<bytes per record / 500>.

#include "bench/bench_harness.h"
#include "bench/bench_memory.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/lists/shipin_chuku_list.h"

#include <QCoreApplication>

#include <memory>
#include <stdexcept>

namespace {

constexpr double target_bytes = 500;

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        ado::connection conn;
        bench::open_file_database(conn, bench::bench_database());
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = 0;

        bench::load_all_stock_outs(doc).reset();
        malloc_trim(0);

        const std::size_t heap_before = bench::heap_in_use();
        const std::size_t resident_before = bench::resident_bytes();
        const auto list = bench::load_all_stock_outs(doc);
        const std::size_t heap_after = bench::heap_in_use();
        const std::size_t resident_after = bench::resident_bytes();

        const double rows = list->size();
        if (rows == 0)
            throw std::runtime_error("the book has no stock-outs");
        const double grown = double(heap_after) - double(heap_before);
        const double per_record = grown / rows;
        bench::print_line(QStringLiteral("rows=%1").arg(list->size()));
        bench::print_line(QStringLiteral("heap growth %1 MB, %2 bytes a record")
                              .arg(grown / 1048576.0, 0, 'f', 1)
                              .arg(per_record, 0, 'f', 1));
        bench::print_line(QStringLiteral("resident set growth %1 MB, %2 bytes a record")
                              .arg((double(resident_after) - double(resident_before)) / 1048576.0, 0, 'f', 1)
                              .arg((double(resident_after) - double(resident_before)) / rows, 0, 'f', 1));
        bench::print_line(QStringLiteral("record size %1 bytes").arg(sizeof(jgshipin_chuku)));
        bench::print_line(QStringLiteral("ratio=") + QString::number(per_record / target_bytes, 'f', 3));
        return 0;
    });
}
