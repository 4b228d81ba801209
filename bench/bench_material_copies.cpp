// Times the change of a material whose stock-outs hold 300,000 copies of it (its producer and
// shelf life changed, as a user does on the material screen) against a plain UPDATE of the
// producer in those rows, in a transaction of the same isolation, on the same book: on a file
// book and, when a server is set, on PostgreSQL. The change runs as the program runs it, asking
// its save progress while its statements run. Prints the medians and ratio=<change / plain>,
// the larger of the two books', and the longest stretch of a change without an ask of its
// progress (a 取消 pressed then waits unheard).

#include "bench/bench_harness.h"
#include "bench/data_generator.h"
#include "bench/server_book.h"

#include "data/clarquent_doc.h"
#include "data/records/jgshipin_info.h"
#include "platform/ado/recordset.h"
#include "platform/work_progress.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

constexpr int copies = 300000;
constexpr int samples = 5;

using clock_type = std::chrono::steady_clock;

// The time since `last`, which becomes now; the longest such stretch is kept.
void note_stretch(clock_type::time_point& last, double& longest_ms)
{
    const auto now = clock_type::now();
    longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
}

// What the screens' progress does while nobody clicks: goes on. Notes the longest stretch
// between two asks (the change's and its log entry's progress alike), in which a 取消 would
// have waited unheard.
class going_on : public work_progress {
public:
    going_on(clock_type::time_point& last_ask, double& longest_ms)
        : m_last(last_ask), m_longest(longest_ms)
    {
    }
    bool advance(int, int) override { return go_on(); }
    bool go_on() override
    {
        note_stretch(m_last, m_longest);
        return true;
    }

private:
    clock_type::time_point& m_last;
    double& m_longest;
};

void require_ok(const QString& result, const char* what)
{
    if (result != QStringLiteral("OK"))
        throw std::runtime_error(std::string(what) + ": " + result.toStdString());
}

template <class F>
double milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct timing {
    double change_ms;
    double plain_ms;
    double unasked_ms; // the longest stretch of any change without an ask, up to its return
};

timing run_on(const QString& connection_string, bool server)
{
    ado::connection conn;
    conn.open(connection_string);
    ClarquentDoc doc;
    doc.set_connection(&conn);
    doc.sql_server_dialect = server ? 1 : 0;
    clock_type::time_point last_ask = clock_type::now();
    double unasked_ms = 0;
    doc.set_save_progress([&] { return std::make_unique<going_on>(last_ask, unasked_ms); });

    jgshipin_info m;
    m.name = QStringLiteral("大米");
    m.danwei = QStringLiteral("公斤");
    m.type = QStringLiteral("粮油");
    m.qiye_name = QStringLiteral("五常米业");
    m.gonghuoshang = QStringLiteral("粮油公司");
    m.ghs_id = 1;
    m.baozhi_days = 180;
    require_ok(doc.add_shipin_info(&m), "material");
    // The copies as a purchase's stock-outs carry them; the numbers are the benchmark's own.
    const QString rows = server ? QStringLiteral("generate_series(1, %1)").arg(copies)
                                : QStringLiteral("c");
    const QString with = server ? QString()
                                : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
                                                 "x+1 FROM c WHERE x<%1) ")
                                      .arg(copies);
    conn.execute(with + QStringLiteral("INSERT INTO shipin_chuku (shipin_id, name, danwei, type, "
                                       "qiye_name, cunfangdi, ghs_id, gonghuoshang, caigou_id, "
                                       "ruku_id, num, chuku_num, price, chuku_user) SELECT %1, "
                                       "'大米', '公斤', '粮油', '五常米业', '一号库', 1, '粮油公司', 1, "
                                       "1, 100, 1.5, 3.5, 'bench' FROM %2")
                           .arg(m.shipin_id)
                           .arg(rows));
    if (server)
        conn.execute(QStringLiteral("ANALYZE"));

    std::vector<double> change, plain;
    for (int i = 0; i < samples; ++i) {
        const jgshipin_info opened = m;
        m.qiye_name = QStringLiteral("厂家%1").arg(i);
        m.baozhi_days = 100 + i;
        change.push_back(milliseconds([&] {
            last_ask = clock_type::now();
            require_ok(doc.modify_shipin_info(&m, opened), "change");
            // From the last ask to the change's return: its commit, and what follows it.
            note_stretch(last_ask, unasked_ms);
        }));
        plain.push_back(milliseconds([&] {
            conn.set_isolation(server ? ado::isolation_level::serializable
                                      : ado::isolation_level::read_committed);
            conn.begin_trans();
            conn.execute(QStringLiteral("UPDATE shipin_chuku SET qiye_name=? WHERE shipin_id=?"),
                         {ado::variant(QStringLiteral("直接%1").arg(i)), ado::variant(m.shipin_id)});
            conn.commit_trans();
        }));
        // The change starts again from the producer the plain UPDATE left.
        m.qiye_name = QStringLiteral("直接%1").arg(i);
        require_ok(doc.load_stored(m), "material as listed");
    }
    return {bench::median(change), bench::median(plain), unasked_ms};
}

void print(const char* book, const timing& t)
{
    bench::print_line(QStringLiteral("%1: copies=%2 change_ms=%3 plain_update_ms=%4 ratio=%5 "
                                     "longest_unasked_ms=%6")
                          .arg(QString::fromLatin1(book))
                          .arg(copies)
                          .arg(t.change_ms, 0, 'f', 1)
                          .arg(t.plain_ms, 0, 'f', 1)
                          .arg(t.change_ms / t.plain_ms, 0, 'f', 3)
                          .arg(t.unasked_ms, 0, 'f', 1));
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    QCoreApplication app(argc, argv);
    return bench::run_reporting_errors([&] {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw std::runtime_error("no temporary directory");
        const QString file = dir.filePath(QStringLiteral("copies.sqlite"));
        bench::create_empty_book(file);
        const timing on_file = run_on(QStringLiteral("Provider=SQLite;Data Source=") +
                                          ado::connection_string::quote_value(file),
                                      false);
        print("file", on_file);
        double worst = on_file.change_ms / on_file.plain_ms;

        if (bench::bench_server().isEmpty()) {
            bench::print_line(bench::server_skipped_line());
        } else {
            const QString name = QStringLiteral("storeroom_bench_copies_%1").arg(qint64(::getpid()));
            const QString book = bench::server_empty_database(name);
            timing on_server{};
            try {
                on_server = run_on(book, true);
            } catch (...) {
                bench::drop_server_database(name);
                throw;
            }
            bench::drop_server_database(name);
            print("server", on_server);
            worst = std::max(worst, on_server.change_ms / on_server.plain_ms);
        }
        bench::print_line(QStringLiteral("medians of %1 changes each").arg(samples));
        bench::print_line(QStringLiteral("ratio=") + QString::number(worst, 'f', 3));
        return 0;
    });
}
