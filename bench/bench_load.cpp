// Loads every stock-out of the benchmark book through ClarquentDoc::load_shipin_chuku into a
// shipin_chuku_list (both orders kept), against reading the same rows through the recordset
// into records as bench_recordset's layer path does. Prints both times and, last,
// ratio=<load / recordset read>. With a PostgreSQL server (STOREROOM_TEST_PG) the same is measured
// on the ten-year book on the server, through the same driver in the same run
// (server_ratio=...), and the load against reading the same rows straight through the driver in
// blocks of rows (server_driver_ratio=...); without one it prints one line saying so.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"
#include "bench/odbc_stock_out_read.h"
#include "bench/server_book.h"

#include "data/clarquent_doc.h"
#include "data/doc/record_rows.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/records/jgshipin_chuku.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int repetitions = 3;

// The reference: the recordset and the loader's row reader, without the result list.
std::vector<jgshipin_chuku> read_through_recordset(ado::connection& conn)
{
    std::vector<jgshipin_chuku> rows;
    ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku "));
    rows.reserve(rs.record_count());
    if (rs.eof())
        return rows;
    const stock_out_reader reader(rs);
    for (; !rs.eof(); rs.move_next())
        rows.push_back(reader.read(rs));
    return rows;
}

std::unique_ptr<shipin_chuku_list> load_through_doc(ClarquentDoc& doc)
{
    auto list = std::make_unique<shipin_chuku_list>();
    const QString result = doc.load_shipin_chuku({}, *list);
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(result.toStdString());
    return list;
}

// Both paths must give the same records, or the comparison means nothing: what differs first,
// or empty. The list holds them by descending id; a table gives them in its own order (a file's
// by id, a server's as its pages hold them, which an update or a reused gap changes), so the read
// rows are compared by id.
QString first_difference(const shipin_chuku_list& list, std::vector<jgshipin_chuku> rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const jgshipin_chuku& a, const jgshipin_chuku& b) { return a.chuku_id < b.chuku_id; });
    if (std::size_t(list.size()) != rows.size())
        return QStringLiteral("%1 rows loaded, %2 read").arg(list.size()).arg(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const jgshipin_chuku& x = list.by_id()[rows.size() - 1 - i];
        const jgshipin_chuku& y = rows[i];
        const char* field = x.chuku_id != y.chuku_id                 ? "chuku_id"
                            : x.ruku_id != y.ruku_id                 ? "ruku_id"
                            : x.caigou_id != y.caigou_id             ? "caigou_id"
                            : x.name != y.name                       ? "name"
                            : x.ck_danhao != y.ck_danhao             ? "ck_danhao"
                            : x.kucun_num != y.kucun_num             ? "kucun_num"
                            : x.chuku_num != y.chuku_num             ? "chuku_num"
                            : !(x.chuku_riqi == y.chuku_riqi)         ? "chuku_riqi"
                            : !(x.shengchan_riqi == y.shengchan_riqi) ? "shengchan_riqi"
                                                                      : nullptr;
        if (field)
            return QStringLiteral("row %1 (chuku_id %2 loaded, %3 read): %4")
                .arg(i)
                .arg(x.chuku_id)
                .arg(y.chuku_id)
                .arg(QLatin1StringView(field));
    }
    for (int i = 1; i < list.size(); ++i)
        if (list.by_date()[std::size_t(i - 1)].chuku_riqi > list.by_date()[std::size_t(i)].chuku_riqi)
            return QStringLiteral("by_date out of order at %1").arg(i);
    return {};
}

struct measured {
    int rows = 0;
    double load_ms = 0;
    double read_ms = 0;
};

// The best of `repetitions` of both, by turns; throws when the two disagree.
measured measure(ado::connection& conn, int dialect)
{
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = dialect;
    const auto list = load_through_doc(doc);
    if (const QString differs = first_difference(*list, read_through_recordset(conn)); !differs.isEmpty())
        throw std::runtime_error("the load and the recordset read disagree: " + differs.toStdString());
    measured m;
    m.rows = list->size();
    m.load_ms = m.read_ms = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        m.load_ms = std::min(m.load_ms, bench::milliseconds([&] { return load_through_doc(doc); }));
        m.read_ms = std::min(m.read_ms, bench::milliseconds([&] { return read_through_recordset(conn); }));
    }
    return m;
}

// The plain driver read of the same rows on the server: checked against the load, then timed.
double measure_driver_read(const QString& book, ado::connection& conn)
{
    bench::odbc_stock_out_read driver(book);
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = 1;
    if (const QString differs = first_difference(*load_through_doc(doc), driver.read()); !differs.isEmpty())
        throw std::runtime_error("the load and the driver read disagree: " + differs.toStdString());
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i)
        best = std::min(best, bench::milliseconds([&] { return driver.read(); }));
    return best;
}

void print(const QString& prefix, const measured& m, const QString& where)
{
    bench::print_line(prefix + QStringLiteral("rows=") + QString::number(m.rows));
    bench::print_line(prefix + QStringLiteral("load_ms=") + QString::number(m.load_ms, 'f', 1) +
                      QStringLiteral(" (load_shipin_chuku into shipin_chuku_list, best of %1%2)")
                          .arg(repetitions)
                          .arg(where));
    bench::print_line(prefix + QStringLiteral("recordset_ms=") + QString::number(m.read_ms, 'f', 1) +
                      QStringLiteral(" (recordset read into records, best of %1%2)").arg(repetitions).arg(where));
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        if (bench::bench_server().isEmpty()) {
            bench::print_line(bench::server_skipped_line());
        } else {
            const QString book = bench::server_bench_database();
            ado::connection server;
            server.open(book);
            const measured m = measure(server, 1);
            print(QStringLiteral("server_"), m, QStringLiteral(", PostgreSQL through psqlODBC"));
            const double driver_ms = measure_driver_read(book, server);
            bench::print_line(QStringLiteral("server_driver_ms=") + QString::number(driver_ms, 'f', 1) +
                              QStringLiteral(" (the same rows straight through psqlODBC in blocks of rows, best of %1)")
                                  .arg(repetitions));
            bench::print_line(QStringLiteral("server_driver_ratio=") + QString::number(m.load_ms / driver_ms, 'f', 3) +
                              QStringLiteral(" (load / driver read)"));
            bench::print_line(QStringLiteral("server_ratio=") + QString::number(m.load_ms / m.read_ms, 'f', 3));
        }
        ado::connection conn;
        bench::open_file_database(conn, bench::bench_database());
        const measured m = measure(conn, 0);
        print({}, m, {});
        bench::print_line(QStringLiteral("ratio=") + QString::number(m.load_ms / m.read_ms, 'f', 3));
        return 0;
    });
}
