// Eight programs on one book on a PostgreSQL server, each with its own connection and document,
// adding purchases, taking them into stock, taking stock out and changing all of these on the
// same materials and lots at once. Whatever the interleaving, the book keeps its rules: no lot
// below 0, a lot's stock is its quantity less its stock-outs, every chain holds one price, every
// save a program was told is stored is stored, and every save over a row read before another's
// save is refused. The run is bounded by its count of operations, not by time.

#include "movement_samples.h"

#include "support/doc_fixture.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/doc/result_text.h"
#include "data/records/jgshipin_info.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

namespace {

constexpr int client_count = 8;
constexpr int operations_per_client = 40;
constexpr int shared_lots = 3;

// What one program was told, kept as it went.
struct client_record {
    // Its purchases: id -> quantity and price last saved.
    std::map<int, std::pair<double, double>> purchases;
    std::vector<int> own_lots;
    // Its stock-outs: id -> quantity last saved.
    std::map<int, double> stock_outs;
    // Saves of the shared material's 存放地: (what it read, what it wrote), each confirmed.
    std::vector<std::pair<QString, QString>> material_saves;
    int stale_saves = 0;
    int refused_as_changed = 0;
    int changes = 0;
    int given_up = 0;   // told "try later" after the retries
    int runs_again = 0; // changes the server gave up or held at a lock, run again
    std::vector<std::string> unexpected; // results no rule allows
};

bool is_told_retry_failure(const QString& result)
{
    return result.startsWith(QStringLiteral("ADO访问出错:")) &&
           (result.contains(text_changed_by_others_at_once) ||
            result.contains(text_written_by_another));
}

class client {
public:
    client(int number, const QString& book, const std::vector<int>& lots, int material_id)
        : m_number(number), m_lots(lots), m_material_id(material_id),
          m_random(std::uint32_t(5207 + number))
    {
        m_conn.open(book);
        m_doc.set_connection(&m_conn);
        m_doc.sql_server_dialect = 1;
    }

    client_record run()
    {
        for (int i = 0; i < operations_per_client; ++i)
            one_operation(i);
        m_record.runs_again = m_doc.changes_run_again();
        return std::move(m_record);
    }

private:
    QString token(int op) const { return QStringLiteral("库%1-%2").arg(m_number).arg(op); }

    // OK, or a refusal a change may meet when another program saved first.
    bool accepted(const QString& result, std::initializer_list<QString> allowed = {})
    {
        ++m_record.changes;
        if (result == result_ok)
            return true;
        if (result == text_changed_meanwhile)
            ++m_record.refused_as_changed;
        else if (is_told_retry_failure(result))
            ++m_record.given_up;
        else if (std::find(allowed.begin(), allowed.end(), result) == allowed.end())
            m_record.unexpected.push_back(result.toStdString());
        return false;
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void one_operation(int op)
    {
        switch (pick(7)) {
        case 0: add_purchase(op, true); break;
        case 1: add_purchase(op, false); break;
        case 2:
        case 3: take_stock_out(); break;
        case 4: change_stock_out(); break;
        case 5: change_purchase(); break;
        default: change_material(op); break;
        }
    }

    void add_purchase(int op, bool auto_stock_in)
    {
        jgshipin_caigou p = samples::purchase(QStringLiteral("大米"), 20 + pick(20));
        p.shipin_id = m_material_id;
        p.price = 4 + m_number;
        p.danjuhao = token(op);
        if (!accepted(m_doc.add_shipin_caigou(&p, auto_stock_in ? 1 : 0)))
            return;
        m_record.purchases[p.caigou_id] = {p.num, p.price};
        if (auto_stock_in) {
            remember_lot_of(p.caigou_id);
            return;
        }
        // Taken into stock by a second operation, as 物资入库 does.
        jgshipin_ruku lot = samples::lot_of(p);
        if (accepted(jgshipin_ruku_add(lot)))
            m_record.own_lots.push_back(lot.ruku_id);
    }

    QString jgshipin_ruku_add(jgshipin_ruku& lot) { return ClarquentDoc::add_shipin_ruku(&m_doc, &lot, 1); }

    void remember_lot_of(int caigou_id)
    {
        const ado::recordset rs = m_conn.execute(
            QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"), {ado::variant(caigou_id)});
        if (!rs.eof())
            m_record.own_lots.push_back(variant_to_int(rs.collect(u"ruku_id")));
    }

    void take_stock_out()
    {
        // The shared lots mostly, so every program takes from the same stock.
        const bool shared = m_record.own_lots.empty() || pick(3) != 0;
        jgshipin_ruku lot;
        lot.ruku_id = shared ? m_lots[std::size_t(pick(int(m_lots.size())))]
                             : m_record.own_lots[std::size_t(pick(int(m_record.own_lots.size())))];
        if (m_doc.load_stored(lot) != result_ok)
            return;
        jgshipin_chuku out = samples::stock_out_of(lot, 1 + pick(4));
        if (accepted(m_doc.add_shipin_chuku(&out), {QStringLiteral("库存不够,请重新更改出库数量!")}))
            m_record.stock_outs[out.chuku_id] = out.chuku_num;
    }

    void change_stock_out()
    {
        if (m_record.stock_outs.empty())
            return;
        auto it = m_record.stock_outs.begin();
        std::advance(it, pick(int(m_record.stock_outs.size())));
        jgshipin_chuku opened;
        opened.chuku_id = it->first;
        if (m_doc.load_stored(opened) != result_ok)
            return;
        jgshipin_chuku changed = opened;
        changed.chuku_num = 1 + pick(5);
        if (accepted(m_doc.modify_shipin_chuku(&changed, opened),
                     {QStringLiteral("库存不够,请重新更改出库数量!")}))
            it->second = changed.chuku_num;
    }

    void change_purchase()
    {
        if (m_record.purchases.empty())
            return;
        auto it = m_record.purchases.begin();
        std::advance(it, pick(int(m_record.purchases.size())));
        jgshipin_caigou opened;
        opened.caigou_id = it->first;
        if (m_doc.load_stored(opened) != result_ok)
            return;
        jgshipin_caigou changed = opened;
        changed.price = opened.price + 0.5;
        changed.num = opened.num + pick(5) - 2;
        if (accepted(m_doc.modify_shipin_caigou(&changed, opened),
                     {QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0.")}))
            it->second = {changed.num, changed.price};
    }

    // A change of the shared material, and now and then a second one over the same row read,
    // which another save (this program's first) has made stale.
    void change_material(int op)
    {
        jgshipin_info opened;
        opened.shipin_id = m_material_id;
        if (m_doc.load_stored(opened) != result_ok)
            return;
        jgshipin_info changed = opened;
        changed.cunfangdi = token(op);
        if (!accepted(m_doc.modify_shipin_info(&changed, opened)))
            return;
        m_record.material_saves.emplace_back(opened.cunfangdi, changed.cunfangdi);
        if (pick(2) != 0)
            return;
        ++m_record.stale_saves;
        jgshipin_info stale = opened;
        stale.cunfangdi = token(op) + QStringLiteral("旧");
        const QString result = m_doc.modify_shipin_info(&stale, opened);
        if (result == result_ok)
            m_record.unexpected.push_back("a save over a stale row was stored");
        else if (result != text_changed_meanwhile && !is_told_retry_failure(result))
            m_record.unexpected.push_back(result.toStdString());
    }

    int m_number;
    std::vector<int> m_lots;
    int m_material_id;
    std::mt19937 m_random;
    ado::connection m_conn;
    ClarquentDoc m_doc;
    client_record m_record;
};

class ServerClients : public doc_fixture {
protected:
    double number(const QString& sql, const std::vector<ado::variant>& params = {})
    {
        const ado::recordset rs = conn.execute(sql, params);
        return rs.eof() ? 0 : variant_to_double(rs.collect(u"n"));
    }
};

TEST_P(ServerClients, EightProgramsOnOneBookKeepItsRules)
{
    jgshipin_info material;
    material.name = QStringLiteral("大米");
    material.cunfangdi = QStringLiteral("一号库");
    ASSERT_EQ(doc.add_shipin_info(&material), result_ok);
    std::vector<int> lots;
    for (int i = 0; i < shared_lots; ++i) {
        jgshipin_caigou p = samples::purchase(QStringLiteral("大米"), 400);
        static_cast<jgshipin_info&>(p) = material; // as the purchase dialog takes the material
        ASSERT_EQ(doc.add_shipin_caigou(&p, 1), result_ok);
        lots.push_back(int(number(QStringLiteral("SELECT ruku_id AS n FROM shipin_ruku WHERE caigou_id=?"),
                                  {ado::variant(p.caigou_id)})));
    }

    // The driver's connect is not safe on several threads at once: the programs connect one
    // after another, then work at the same time, each on its own thread.
    std::vector<std::unique_ptr<client>> clients;
    for (int i = 0; i < client_count; ++i)
        clients.push_back(std::make_unique<client>(i, server_book.connection_string(), lots,
                                                   material.shipin_id));
    std::vector<std::future<client_record>> running;
    for (const std::unique_ptr<client>& c : clients)
        running.push_back(std::async(std::launch::async, [&c] { return c->run(); }));
    // Every change waits for a lock at most the busy timeout: a program that does not finish
    // hangs.
    std::vector<client_record> records;
    for (auto& r : running) {
        ASSERT_EQ(r.wait_for(std::chrono::minutes(10)), std::future_status::ready)
            << "a program hangs";
        records.push_back(r.get());
    }

    int confirmed_stock_outs = 0;
    for (const client_record& r : records) {
        for (const std::string& u : r.unexpected)
            ADD_FAILURE() << u;
        confirmed_stock_outs += int(r.stock_outs.size());
    }
    EXPECT_GT(confirmed_stock_outs, 0);
    // The programs' changes met: the server gave some up or held them at a lock, and they ran
    // again. Few of them are told to try later; without running again about half would be.
    int changes = 0, given_up = 0, runs_again = 0;
    for (const client_record& r : records) {
        changes += r.changes;
        given_up += r.given_up;
        runs_again += r.runs_again;
    }
    EXPECT_GT(runs_again, 0) << "no change ran again";
    EXPECT_LE(given_up * 8, changes) << given_up << " of " << changes << " changes given up";

    // No lot below 0, and each holds its quantity less what its stock-outs took.
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) AS n FROM shipin_ruku WHERE kucun_num < 0")), 0);
    EXPECT_EQ(number(QStringLiteral(
                  "SELECT count(*) AS n FROM shipin_ruku r WHERE abs(r.num - r.kucun_num - "
                  "(SELECT coalesce(sum(c.chuku_num), 0) FROM shipin_chuku c WHERE c.ruku_id = r.ruku_id)) > 1e-6")),
              0);
    // One price and quantity down every chain: a purchase, its lot, its stock-outs.
    EXPECT_EQ(number(QStringLiteral(
                  "SELECT count(*) AS n FROM shipin_caigou p JOIN shipin_ruku r ON r.caigou_id = p.caigou_id "
                  "WHERE r.price <> p.price OR r.num <> p.num OR r.chuku_price <> p.price")),
              0);
    EXPECT_EQ(number(QStringLiteral(
                  "SELECT count(*) AS n FROM shipin_caigou p JOIN shipin_chuku c ON c.caigou_id = p.caigou_id "
                  "WHERE c.price <> p.price OR c.num <> p.num")),
              0);
    EXPECT_EQ(number(QStringLiteral(
                  "SELECT count(*) AS n FROM shipin_chuku c JOIN shipin_ruku r ON r.ruku_id = c.ruku_id "
                  "WHERE c.caigou_id <> r.caigou_id")),
              0);
    // One purchase, one lot at most.
    EXPECT_EQ(number(QStringLiteral(
                  "SELECT count(*) AS n FROM (SELECT caigou_id FROM shipin_ruku GROUP BY caigou_id "
                  "HAVING count(*) > 1) twice")),
              0);

    // Every save a program was told is stored is stored: its own purchases and stock-outs hold
    // what it saved last (no other program changes them).
    for (const client_record& r : records) {
        for (const auto& [id, saved] : r.purchases) {
            const ado::recordset rs = conn.execute(
                QStringLiteral("SELECT num, price FROM shipin_caigou WHERE caigou_id=?"), {ado::variant(id)});
            ASSERT_FALSE(rs.eof()) << "purchase " << id << " is gone";
            EXPECT_EQ(variant_to_double(rs.collect(u"num")), saved.first) << "purchase " << id;
            EXPECT_EQ(variant_to_double(rs.collect(u"price")), saved.second) << "purchase " << id;
        }
        for (const auto& [id, saved] : r.stock_outs)
            EXPECT_EQ(number(QStringLiteral("SELECT chuku_num AS n FROM shipin_chuku WHERE chuku_id=?"),
                             {ado::variant(id)}),
                      saved)
                << "stock-out " << id;
    }

    // The shared material's saves, each over the row it read, make one line from the first
    // 存放地 to the stored one that takes in every confirmed save: a save stored over a stale
    // row would fork it, a save lost would leave it.
    std::map<QString, QString> next;
    std::size_t saves = 0;
    for (const client_record& r : records)
        for (const auto& [read, wrote] : r.material_saves) {
            ++saves;
            EXPECT_TRUE(next.emplace(read, wrote).second)
                << "two saves stored over the same row read: " << read.toStdString();
        }
    QString at = QStringLiteral("一号库");
    std::size_t walked = 0;
    for (auto step = next.find(at); step != next.end(); step = next.find(at)) {
        at = step->second;
        ++walked;
    }
    EXPECT_EQ(walked, saves);
    const ado::recordset stored = conn.execute(
        QStringLiteral("SELECT cunfangdi FROM shipin_info WHERE shipin_id=?"), {ado::variant(material.shipin_id)});
    ASSERT_FALSE(stored.eof());
    EXPECT_EQ(variant_to_string(stored.collect(u"cunfangdi")), at);

    int stale = 0;
    for (const client_record& r : records)
        stale += r.stale_saves;
    EXPECT_GT(stale, 0) << "no stale save was tried";
}

INSTANTIATE_TEST_SUITE_P(Server, ServerClients, ::testing::Values(doc_fixture::postgresql), dialect_name);

} // namespace
