// Reads every stock-out of the benchmark book into records twice: through the database layer
// (the recordset and the column converters, by the stock-out loader's row reader) and straight
// through the SQLite C API. Prints both times and, last, ratio=<layer / raw>. With a PostgreSQL
// server (STOREROOM_TEST_PG) the same runs first on the ten-year book on the server, the layer
// against the same rows read straight through psqlODBC in blocks of rows (server_ratio=...);
// without one it prints one line saying so.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"
#include "bench/odbc_stock_out_read.h"
#include "bench/server_book.h"

#include "data/doc/record_rows.h"
#include "data/records/jgshipin_chuku.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Each timed path runs this many times and keeps only its fastest run, so a single slow pass on a
// busy machine does not set the ratio.
constexpr int repetitions = 3;

// Reads rows the same way the stock-out loader does: the recordset walks the result and one
// stock_out_reader converts every row into a record.
std::vector<jgshipin_chuku> read_through_layer(ado::connection& conn)
{
    std::vector<jgshipin_chuku> rows;
    ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku "));
    // An empty table returns an empty vector before any reader is built.
    if (rs.eof())
        return rows;
    // The reader is built once per result set and then reused for each row.
    const stock_out_reader reader(rs);
    for (; !rs.eof(); rs.move_next())
        rows.push_back(reader.read(rs));
    return rows;
}

// These deleters let unique_ptr close the database handle and finalize the statement on every exit
// path, including the throws below.
struct sqlite_closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct sqlite_finalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

// The reference: the C API straight into the same records, columns found by index once.
class raw_reader {
public:
    // Opens the file read-only, with a handle of its own, separate from the layer's connection.
    explicit raw_reader(const QString& file)
    {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The handle is owned before rc is checked, because sqlite3_open_v2 can return a handle
        // even when it fails, and that handle still has to be closed when the constructor throws.
        m_db.reset(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string("cannot open ") + file.toStdString());
    }

    // Prepares the same query text as read_through_layer, looks up every column index by name
    // once, then steps through the rows. Integers and reals are read directly, text comes through
    // UTF-8, and dates come through ole_date::parse.
    std::vector<jgshipin_chuku> read()
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), "SELECT * FROM shipin_chuku ", -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db.get()));
        // The statement is owned from here on, so a missing column thrown by col still finalizes
        // it.
        std::unique_ptr<sqlite3_stmt, sqlite_finalizer> st(raw);
        // A linear scan over the result's column names, run only here before the loop. A name that
        // is absent throws rather than leaving a wrong index in use.
        auto col = [&](const char* name) {
            for (int i = 0, n = sqlite3_column_count(raw); i < n; ++i)
                if (std::strcmp(sqlite3_column_name(raw, i), name) == 0)
                    return i;
            throw std::runtime_error(std::string("no column ") + name);
        };
        const int shipin_id = col("shipin_id"), name = col("name"), danwei = col("danwei"),
                  cunfangdi = col("cunfangdi"), ghs_lianxi = col("ghs_lianxi"),
                  ghs_other_zheng = col("ghs_other_zheng"), ghs_xukezheng = col("ghs_xukezheng"),
                  ghs_zhizhao = col("ghs_zhizhao"), gonghuoshang = col("gonghuoshang"),
                  ghs_id = col("ghs_id"), qiye_name = col("qiye_name"), type = col("type"),
                  shengchan_riqi = col("shengchan_riqi"), shengchan_pihao = col("shengchan_pihao"),
                  caigou_riqi = col("caigou_riqi"), baozhi_riqi = col("baozhi_riqi"),
                  caigou_id = col("caigou_id"), pici = col("pici"), num = col("num"),
                  price = col("price"), guige = col("guige"), caigou_user = col("caigou_user"),
                  xiangmu = col("xiangmu"), danjuhao = col("danjuhao"), ruku_id = col("ruku_id"),
                  ruku_riqi = col("ruku_riqi"), ruku_user = col("ruku_user"),
                  kucun_num = col("kucun_num"), chuku_id = col("chuku_id"),
                  chuku_riqi = col("chuku_riqi"), chuku_user = col("chuku_user"),
                  chuku_num = col("chuku_num"), chuku_yuanyin = col("chuku_yuanyin"),
                  chuku_price = col("chuku_price"), ck_xiangmu = col("ck_xiangmu"),
                  ck_danhao = col("ck_danhao");

        // Uses the byte count rather than a terminator and trims surrounding whitespace. A NULL
        // column gives a null pointer with zero bytes, which yields an empty string.
        auto text = [raw](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)),
                                     sqlite3_column_bytes(raw, i))
                .trimmed();
        };
        // A NULL date becomes invalid_date instead of being parsed from empty text.
        auto date = [raw](int i) {
            if (sqlite3_column_type(raw, i) == SQLITE_NULL)
                return ado::ole_date::invalid_date();
            return ado::ole_date::parse(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)),
                                        sqlite3_column_bytes(raw, i));
        };

        std::vector<jgshipin_chuku> rows;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            jgshipin_chuku r;
            r.shipin_id = sqlite3_column_int(raw, shipin_id);
            r.name = text(name);
            r.danwei = text(danwei);
            r.cunfangdi = text(cunfangdi);
            r.ghs_lianxi = text(ghs_lianxi);
            r.ghs_other_zheng = text(ghs_other_zheng);
            r.ghs_xukezheng = text(ghs_xukezheng);
            r.ghs_zhizhao = text(ghs_zhizhao);
            r.gonghuoshang = text(gonghuoshang);
            r.ghs_id = sqlite3_column_int(raw, ghs_id);
            r.qiye_name = text(qiye_name);
            r.type = text(type);
            r.shengchan_riqi = date(shengchan_riqi);
            r.shengchan_pihao = text(shengchan_pihao);
            r.caigou_riqi = date(caigou_riqi);
            r.baozhi_riqi = date(baozhi_riqi);
            r.caigou_id = sqlite3_column_int(raw, caigou_id);
            r.pici = sqlite3_column_int(raw, pici);
            r.num = sqlite3_column_double(raw, num);
            r.price = sqlite3_column_double(raw, price);
            r.guige = text(guige);
            r.caigou_user = text(caigou_user);
            r.xiangmu = text(xiangmu);
            r.danjuhao = text(danjuhao);
            r.ruku_id = sqlite3_column_int(raw, ruku_id);
            r.ruku_riqi = date(ruku_riqi);
            r.ruku_user = text(ruku_user);
            r.kucun_num = sqlite3_column_double(raw, kucun_num);
            r.chuku_id = sqlite3_column_int(raw, chuku_id);
            r.chuku_riqi = date(chuku_riqi);
            r.chuku_user = text(chuku_user);
            r.chuku_num = sqlite3_column_double(raw, chuku_num);
            r.chuku_yuanyin = text(chuku_yuanyin);
            r.chuku_price = sqlite3_column_double(raw, chuku_price);
            r.ck_xiangmu = text(ck_xiangmu);
            r.ck_danhao = text(ck_danhao);
            rows.push_back(std::move(r));
        }
        // Any step result other than SQLITE_DONE, whether an error or busy, ends the loop early.
        // The throw keeps such a partial read from ever being timed.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db.get()));
        return rows;
    }

private:
    std::unique_ptr<sqlite3, sqlite_closer> m_db;
};

// Both paths must give the same records, or the comparison means nothing.
bool same_records(const std::vector<jgshipin_chuku>& a, const std::vector<jgshipin_chuku>& b)
{
    // The size check comes first, so the loop's index stays in range for both vectors.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const jgshipin_chuku& x = a[i];
        const jgshipin_chuku& y = b[i];
        // Compares only this subset of fields: the ids, four texts, the quantities and prices, and
        // three dates. The doubles are compared exactly, so both paths must convert them to
        // identical values.
        if (x.chuku_id != y.chuku_id || x.ruku_id != y.ruku_id || x.caigou_id != y.caigou_id ||
            x.shipin_id != y.shipin_id || x.ghs_id != y.ghs_id || x.pici != y.pici ||
            x.name != y.name || x.gonghuoshang != y.gonghuoshang || x.ck_danhao != y.ck_danhao ||
            x.chuku_yuanyin != y.chuku_yuanyin || x.num != y.num || x.kucun_num != y.kucun_num ||
            x.chuku_num != y.chuku_num || x.chuku_price != y.chuku_price ||
            !(x.chuku_riqi == y.chuku_riqi) || !(x.shengchan_riqi == y.shengchan_riqi) ||
            !(x.baozhi_riqi == y.baozhi_riqi))
            return false;
    }
    return true;
}

// The layer against the plain driver on the server book, printed with server_ before each name.
void measure_server()
{
    const QString book = bench::server_bench_database();
    ado::connection conn;
    conn.open(book);
    bench::odbc_stock_out_read driver(book);
    // Agreement is checked once before any timing, so a mismatch throws and no server numbers are
    // printed.
    if (!same_records(read_through_layer(conn), driver.read()))
        throw std::runtime_error("the layer and the driver read disagree on the server");
    // Starting at 1e300 makes the first measured time always become the best.
    double best_layer = 1e300, best_raw = 1e300;
    std::size_t rows = 0;
    // The layer and the driver alternate within each repetition, so both see the same machine
    // state.
    for (int i = 0; i < repetitions; ++i) {
        best_layer = std::min(best_layer, bench::milliseconds([&] { return read_through_layer(conn); }, rows));
        best_raw = std::min(best_raw, bench::milliseconds([&] { return driver.read(); }, rows));
    }
    bench::print_line(QStringLiteral("server_rows=") + QString::number(rows));
    bench::print_line(QStringLiteral("server_layer_ms=") + QString::number(best_layer, 'f', 1) +
                      QStringLiteral(" (recordset and converters through psqlODBC, best of %1)").arg(repetitions));
    bench::print_line(QStringLiteral("server_raw_ms=") + QString::number(best_raw, 'f', 1) +
                      QStringLiteral(" (psqlODBC in blocks of rows straight into records, best of %1)")
                          .arg(repetitions));
    // A value above 1 means the layer is slower. For example, a layer best of 120 ms against a raw
    // best of 80 ms prints 1.500.
    bench::print_line(QStringLiteral("server_ratio=") + QString::number(best_layer / best_raw, 'f', 3));
}


} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        // The server measurement, or the line saying it was skipped, comes before the file book is
        // opened.
        if (bench::bench_server().isEmpty())
            bench::print_line(bench::server_skipped_line());
        else
            measure_server();
        const QString file = bench::bench_database();
        ado::connection conn;
        bench::open_file_database(conn, file);
        raw_reader raw(file);

        // A mismatch on the file returns 1 after writing to stderr, rather than throwing as the
        // server path does, and nothing is timed.
        if (!same_records(read_through_layer(conn), raw.read())) {
            std::fprintf(stderr, "the two readers disagree\n");
            return 1;
        }

        double best_layer = 1e300, best_raw = 1e300;
        std::size_t rows = 0;
        // The same alternation as measure_server, here with sqlite3 as the reference.
        for (int i = 0; i < repetitions; ++i) {
            best_layer = std::min(best_layer, bench::milliseconds([&] { return read_through_layer(conn); }, rows));
            best_raw = std::min(best_raw, bench::milliseconds([&] { return raw.read(); }, rows));
        }
        bench::print_line(QStringLiteral("rows=") + QString::number(rows));
        bench::print_line(QStringLiteral("layer_ms=") + QString::number(best_layer, 'f', 1) +
                   QStringLiteral(" (recordset and converters, best of %1)").arg(repetitions));
        bench::print_line(QStringLiteral("raw_ms=") + QString::number(best_raw, 'f', 1) +
                   QStringLiteral(" (sqlite3_step and sqlite3_column_*, best of %1)").arg(repetitions));
        bench::print_line(QStringLiteral("ratio=") + QString::number(best_layer / best_raw, 'f', 3));
        return 0;
    });
}
