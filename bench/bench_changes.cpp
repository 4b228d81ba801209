// Times the movement changes on a copy of the ten-year benchmark book against the same
// changes on a database that holds only the rows they touch: add_shipin_caigou with automatic
// stock-in, add_shipin_chuku, modify_shipin_chuku and delete_shipin_ruku, each the median of
// many calls. None of them may scan a whole table, so the book's size must hardly matter.
// Prints the medians and, last, ratio=<large / small> of their sums.

#include "bench/bench_harness.h"
#include "bench/data_generator.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int warm_up = 5;
constexpr int samples = 41;

const char* const op_names[] = {"add_shipin_caigou+auto", "add_shipin_chuku", "modify_shipin_chuku",
                                "delete_shipin_ruku"};
using timings = std::array<std::vector<double>, 4>;

void require_ok(const QString& result, const char* what)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(std::string(what) + ": " + result.toStdString());
}

template <class F>
double microseconds(F&& f)
{
    const auto start = clock_type::now();
    f();
    return std::chrono::duration<double, std::micro>(clock_type::now() - start).count();
}

// The same cycle on either database: a purchase taken into stock at once, a stock-out from its
// lot, a change of that stock-out's quantity, and the lot deleted again.
timings run_cycles(const QString& file, const QString& material)
{
    ado::connection conn;
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + ado::connection_string::quote_value(file));
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = 0;

    timings t;
    for (int i = 0; i < warm_up + samples; ++i) {
        jgshipin_caigou p;
        p.name = material;
        p.danwei = QStringLiteral("公斤");
        p.caigou_riqi = ado::ole_date(2020, 6, 15, 9, 0, 0);
        p.baozhi_riqi = ado::ole_date(2020, 12, 15);
        p.num = 1000;
        p.price = 3.5;
        p.caigou_user = QStringLiteral("bench");
        p.xiangmu = QStringLiteral("bench");
        const double add = microseconds([&] { require_ok(doc.add_shipin_caigou(&p, 1), "purchase"); });

        jgshipin_ruku lot;
        copy_caigou_to_ruku(lot, p);
        lot.kucun_num = p.num;
        ado::recordset found = conn.execute(QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"),
                                            {ado::variant(p.caigou_id)});
        if (found.eof())
            throw std::runtime_error("the automatic stock-in left no lot");
        lot.ruku_id = variant_to_key(found.collect(u"ruku_id"));

        jgshipin_chuku out;
        static_cast<jgshipin_info&>(out) = lot;
        out.caigou_id = lot.caigou_id;
        out.ruku_id = lot.ruku_id;
        out.num = lot.num;
        out.chuku_num = 1.5;
        out.chuku_user = QStringLiteral("bench");
        const double issue = microseconds([&] { require_ok(doc.add_shipin_chuku(&out), "stock-out"); });
        const jgshipin_chuku opened = out;
        out.chuku_num = 2.5;
        const double change =
            microseconds([&] { require_ok(doc.modify_shipin_chuku(&out, opened), "change"); });
        // The delete is held to the lot as its list shows it, after the stock-outs moved it.
        require_ok(doc.load_stored(lot), "lot as listed");
        const double remove = microseconds([&] { require_ok(doc.delete_shipin_ruku(&lot), "delete"); });

        if (i >= warm_up) {
            t[0].push_back(add);
            t[1].push_back(issue);
            t[2].push_back(change);
            t[3].push_back(remove);
        }
    }
    return t;
}

// A material of the book with many purchases, so the batch number has rows to look through.
QString busy_material(const QString& file)
{
    ado::connection conn;
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + ado::connection_string::quote_value(file));
    ado::recordset rs = conn.execute(QStringLiteral("SELECT name FROM shipin_caigou WHERE caigou_id=?"),
                                     {ado::variant(std::int32_t(1))});
    return rs.eof() ? QStringLiteral("大米") : variant_to_string(rs.collect(u"name"));
}


} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        const QString book = bench::bench_database();
        QTemporaryDir dir;
        if (!dir.isValid())
            throw std::runtime_error("no temporary directory");
        const QString large = dir.filePath(QStringLiteral("large.sqlite"));
        if (!QFile::copy(book, large))
            throw std::runtime_error("cannot copy the benchmark book");
        const QString small = dir.filePath(QStringLiteral("small.sqlite"));
        bench::create_empty_book(small);

        const QString material = busy_material(large);
        const timings on_large = run_cycles(large, material);
        const timings on_small = run_cycles(small, material);

        double sum_large = 0, sum_small = 0;
        for (std::size_t k = 0; k < on_large.size(); ++k) {
            const double l = bench::median(on_large[k]);
            const double s = bench::median(on_small[k]);
            sum_large += l;
            sum_small += s;
            bench::print_line(QString::fromLatin1(op_names[k]) + QStringLiteral(": large_us=") +
                       QString::number(l, 'f', 1) + QStringLiteral(" small_us=") +
                       QString::number(s, 'f', 1) + QStringLiteral(" ratio=") +
                       QString::number(l / s, 'f', 3));
        }
        bench::print_line(QStringLiteral("medians of %1 calls each; the large book has been copied").arg(samples));
        bench::print_line(QStringLiteral("ratio=") + QString::number(sum_large / sum_small, 'f', 3));
        return 0;
    });
}
