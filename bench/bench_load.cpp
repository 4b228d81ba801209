// Loads every stock-out of the benchmark book through ClarquentDoc::load_shipin_chuku into a
// shipin_chuku_list (both orders kept), against reading the same rows through the recordset
// into records as bench_recordset's layer path does. Prints both times and, last,
// ratio=<load / recordset read>.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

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

// Both paths must give the same records, or the comparison means nothing. The list holds them
// by descending id; the table returns them by ascending id.
bool same_records(const shipin_chuku_list& list, const std::vector<jgshipin_chuku>& rows)
{
    if (std::size_t(list.size()) != rows.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const jgshipin_chuku& x = list.by_id()[rows.size() - 1 - i];
        const jgshipin_chuku& y = rows[i];
        if (x.chuku_id != y.chuku_id || x.ruku_id != y.ruku_id || x.caigou_id != y.caigou_id ||
            x.name != y.name || x.ck_danhao != y.ck_danhao || x.kucun_num != y.kucun_num ||
            x.chuku_num != y.chuku_num || !(x.chuku_riqi == y.chuku_riqi) ||
            !(x.shengchan_riqi == y.shengchan_riqi))
            return false;
    }
    for (int i = 1; i < list.size(); ++i)
        if (list.by_date()[std::size_t(i - 1)].chuku_riqi > list.by_date()[std::size_t(i)].chuku_riqi)
            return false;
    return true;
}



} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        const QString file = bench::bench_database();
        ado::connection conn;
        bench::open_file_database(conn, file);
        ClarquentDoc doc;
        doc.set_connection(&conn);
        doc.sql_server_dialect = 0;

        const auto list = load_through_doc(doc);
        if (!same_records(*list, read_through_recordset(conn))) {
            std::fprintf(stderr, "the load and the recordset read disagree\n");
            return 1;
        }
        const int rows = list->size();

        double best_load = 1e300, best_read = 1e300;
        for (int i = 0; i < repetitions; ++i) {
            best_load = std::min(best_load, bench::milliseconds([&] { return load_through_doc(doc); }));
            best_read = std::min(best_read, bench::milliseconds([&] { return read_through_recordset(conn); }));
        }
        bench::print_line(QStringLiteral("rows=") + QString::number(rows));
        bench::print_line(QStringLiteral("load_ms=") + QString::number(best_load, 'f', 1) +
                   QStringLiteral(" (load_shipin_chuku into shipin_chuku_list, best of %1)").arg(repetitions));
        bench::print_line(QStringLiteral("recordset_ms=") + QString::number(best_read, 'f', 1) +
                   QStringLiteral(" (recordset read into records, best of %1)").arg(repetitions));
        bench::print_line(QStringLiteral("ratio=") + QString::number(best_load / best_read, 'f', 3));
        return 0;
    });
}
