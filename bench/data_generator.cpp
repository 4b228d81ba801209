/*
 * Generates a synthetic canteen stock book into a database from a seed, so one seed always gives
 * the same rows. book_writer first writes the reference tables (types, units, specifications,
 * suppliers, materials, projects and meal names) in one committed transaction. It then walks the
 * span day by day, writing each day's purchases with their stock-ins and the stock-outs already
 * planned for that day, and commits once per calendar year. Last come the daily ledger rows for
 * the final days. The suppliers, materials and projects it keeps in memory supply the columns that
 * later rows copy, and every write goes through bulk_inserter. cached_book builds each book once
 * in the temp directory and reuses it afterwards.
 */
#include "bench/data_generator.h"

#include "bench/book_vocabulary.h"
#include "bench/bulk_inserter.h"

#include "platform/ado/connection.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/database_error.h"
#include "platform/ado/ole_date.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <stdexcept>

#include <unistd.h>

namespace bench {
namespace {

using ado::variant;

// The engine is fully specified by the standard; the distributions below are our own, so the
// book is the same with every standard library.
class random_source {
public:
    // Seeding only the engine fixes the whole sequence of draws, and with it every row of the
    // book.
    explicit random_source(std::uint64_t seed) : m_engine(seed) {}

    // 0 <= result < n, for n > 0.
    int below(int n)
    {
        // Scales a 64-bit draw into [0, n) by multiplying by n and keeping the high 64 bits: with
        // n = 10, a draw of 2^63 gives 5.
        return int((static_cast<unsigned __int128>(m_engine()) * std::uint64_t(n)) >> 64);
    }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // The top 53 bits of a draw, times 2^-53, fill a double's mantissa and give a value in [0, 1).
    double unit() { return double(m_engine() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }

    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[std::size_t(below(int(items.size())))];
    }
    template <class T>
    void shuffle(std::vector<T>& items)
    {
        // Walks from the back and swaps each position with a random one at or before it.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(below(int(i)))]);
    }

private:
    std::mt19937_64 m_engine;
};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// Rounds half up to whole cents for non-negative amounts: 3.456 becomes 345.6 + 0.5 = 346.1,
// truncates to 346 and gives 3.46.
double cents(double amount) { return double(static_cast<long long>(amount * 100.0 + 0.5)) / 100.0; }

QString iso(double day_number) { return ado::ole_date(day_number).iso_text(); }
QString compact_day(double day_number) { return ado::ole_date(day_number).format(u"%Y%m%d"); }

QString digits(random_source& rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + rng.below(10));
    return s;
}

// The unified social credit code alphabet leaves out I, O, S, V and Z.
QString credit_code(random_source& rng)
{
    static const char16_t alphabet[] = u"0123456789ABCDEFGHJKLMNPQRTUWXY";
    QString s = QStringLiteral("9111");
    // 31 is the alphabet's length without its terminating null, so every index lands on a listed
    // character.
    for (int i = 0; i < 14; ++i)
        s += QChar(alphabet[rng.below(31)]);
    return s;
}

struct supplier {
    int id;
    QString name, lianxi, zhizhao, xukezheng, other_zheng;
};

struct material {
    int id;
    QString name, danwei, guige, type, qiye_name, cunfangdi;
    int baozhi_days;
    int supplier;
    const packing* pack;
    double base_price;
    int use_within_days;
};

struct project {
    QString name;
    int people;
    double price;
    QString leader;
};

// One purchase and the stock-in made from it.
struct lot {
    int id;
    int material;
    int project;
    QString shengchan_riqi, caigou_riqi, baozhi_riqi, ruku_riqi;
    QString pihao, danjuhao, caigou_user, ruku_user;
    long long qty;  // hundredths of a unit
    double price;
    // Counts the lots of the same material bought on the same day, starting at 1.
    int pici;
};

struct issue {
    int lot;
    long long amount; // hundredths
    long long left;   // what the stock-in holds after it
    int second_of_day;
};

// append_material emits its values in exactly this order, and bulk_inserter binds by position, so
// the two must change together.
const QStringList material_columns = {
    QStringLiteral("shipin_id"),     QStringLiteral("name"),         QStringLiteral("danwei"),
    QStringLiteral("guige"),         QStringLiteral("type"),         QStringLiteral("qiye_name"),
    QStringLiteral("cunfangdi"),     QStringLiteral("ghs_id"),       QStringLiteral("gonghuoshang"),
    QStringLiteral("ghs_lianxi"),    QStringLiteral("ghs_zhizhao"),  QStringLiteral("ghs_xukezheng"),
    QStringLiteral("ghs_other_zheng")};
// Must stay in the order in which append_purchase emits its values.
const QStringList purchase_columns = {
    QStringLiteral("shengchan_riqi"), QStringLiteral("shengchan_pihao"), QStringLiteral("caigou_riqi"),
    QStringLiteral("baozhi_riqi"),    QStringLiteral("num"),             QStringLiteral("price"),
    QStringLiteral("pici"),           QStringLiteral("caigou_user"),     QStringLiteral("xiangmu"),
    QStringLiteral("danjuhao")};

class book_writer {
public:
    book_writer(ado::connection& conn, const generator_scale& scale, std::uint64_t seed)
        : m_conn(conn), m_scale(scale), m_rng(seed)
    {
    }

    // The reference data commits before any movement is written; write_movements then opens and
    // commits its own transactions, one per calendar year.
    generator_counts run()
    {
        m_conn.begin_trans();
        write_reference_data();
        m_conn.commit_trans();
        write_movements();
        return m_counts;
    }

private:
    void write_reference_data()
    {
        const auto& cats = categories();

        bulk_inserter types(m_conn, QStringLiteral("shipin_type"),
                            {QStringLiteral("name"), QStringLiteral("beizhu")});
        bulk_inserter units(m_conn, QStringLiteral("jiliangdanwei"),
                            {QStringLiteral("name"), QStringLiteral("beizhu")});
        bulk_inserter specs(m_conn, QStringLiteral("guige_info"),
                            {QStringLiteral("name"), QStringLiteral("beizhu")});
        // Categories share units and specifications, so the sets keep each name to a single row.
        std::set<QString> seen_units, seen_specs;
        for (const category& c : cats) {
            std::vector<variant> row{text(c.name), QString()};
            types.add(row);
            for (const packing& p : c.packings) {
                if (seen_units.insert(text(p.unit)).second) {
                    // add emptied row, so assigning a new pair reuses the same vector.
                    row = {text(p.unit), QString()};
                    units.add(row);
                }
                if (seen_specs.insert(text(p.spec)).second) {
                    row = {text(p.spec), QString()};
                    specs.add(row);
                }
            }
        }
        types.flush();
        units.flush();
        specs.flush();

        // Suppliers have to be written before materials, because each material draws an index into
        // m_suppliers. Later, write_movements reads m_materials and m_projects.
        write_suppliers();
        write_materials();
        write_projects();

        bulk_inserter meals(m_conn, QStringLiteral("chuku_xiangmu"),
                            {QStringLiteral("name"), QStringLiteral("beizhu")});
        for (const char16_t* m : meal_names()) {
            std::vector<variant> row{text(m), QString()};
            meals.add(row);
        }
        meals.flush();
    }

    void write_suppliers()
    {
        // Each district, trade word and kind combination is a candidate name. The shuffle makes
        // the first count names a random draw from them.
        std::vector<QString> names;
        for (const char16_t* d : districts())
            for (const char16_t* w : supplier_words())
                for (const char16_t* k : supplier_kinds())
                    names.push_back(text(d) + text(w) + text(k));
        m_rng.shuffle(names);

        bulk_inserter out(m_conn, QStringLiteral("gonghuoshang_info"),
                          {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("zhizhao"),
                           QStringLiteral("xukezheng"), QStringLiteral("lianxi"),
                           QStringLiteral("other_zheng")});
        const int count = std::max(1, m_scale.suppliers);
        for (int i = 0; i < count; ++i) {
            supplier s;
            s.id = i + 1;
            s.name = names[std::size_t(i) % names.size()];
            // Past the number of combinations, names repeat with a number added: with 100
            // combinations, index 150 takes the name at position 50 plus "2".
            if (std::size_t(i) >= names.size())
                s.name += QString::number(i / int(names.size()) + 1);
            static const char16_t* titles[] = {u"经理", u"先生", u"女士", u"主任"};
            s.lianxi = text(m_rng.pick(surnames())) + text(titles[m_rng.below(4)]) + u' ' +
                       QStringLiteral("13") + digits(m_rng, 9);
            s.zhizhao = credit_code(m_rng);
            s.xukezheng = QStringLiteral("JY1") + digits(m_rng, 13);
            s.other_zheng = text(m_rng.pick(other_certificates()));
            std::vector<variant> row{s.id, s.name, s.zhizhao, s.xukezheng, s.lianxi, s.other_zheng};
            out.add(row);
            m_suppliers.push_back(std::move(s));
        }
        out.flush();
        m_counts.suppliers = count;
    }

    void write_materials()
    {
        struct candidate {
            int category;
            QString name;
        };
        std::vector<candidate> candidates;
        std::set<QString> seen;
        const auto& cats = categories();
        for (std::size_t c = 0; c < cats.size(); ++c)
            for (const char16_t* base : cats[c].bases)
                for (const char16_t* q : cats[c].qualifiers) {
                    // A qualifier goes before the base. Duplicates across categories are dropped
                    // before the shuffle, so the leading materials mix categories at random.
                    QString name = text(q) + text(base);
                    if (seen.insert(name).second)
                        candidates.push_back({int(c), name});
                }
        m_rng.shuffle(candidates);

        QStringList columns = material_columns;
        columns << QStringLiteral("baozhi_days");
        bulk_inserter out(m_conn, QStringLiteral("shipin_info"), columns);
        const int count = std::max(1, m_scale.materials);
        for (int i = 0; i < count; ++i) {
            const candidate& cand = candidates[std::size_t(i) % candidates.size()];
            const category& cat = cats[std::size_t(cand.category)];
            material m;
            m.id = i + 1;
            m.name = cand.name;
            if (std::size_t(i) >= candidates.size())
                m.name += QString::number(i / int(candidates.size()) + 1) + QStringLiteral("号");
            // This one packing decides the unit, the specification, the delivery quantities, the
            // issue step and the price range of the material.
            m.pack = &m_rng.pick(cat.packings);
            m.danwei = text(m.pack->unit);
            m.guige = text(m.pack->spec);
            m.type = text(cat.name);
            m.qiye_name = text(m_rng.pick(places())) + text(cat.producer_suffix);
            m.cunfangdi = text(cat.storage);
            m.baozhi_days = m_rng.between(cat.shelf_lo, cat.shelf_hi);
            m.supplier = m_rng.below(int(m_suppliers.size()));
            m.base_price = m_rng.between(m.pack->price_lo, m.pack->price_hi);
            m.use_within_days = cat.use_within_days;

            std::vector<variant> row;
            append_material(row, m);
            row.emplace_back(m.baozhi_days);
            out.add(row);
            m_materials.push_back(std::move(m));
        }
        out.flush();
        m_counts.materials = count;
    }

    void write_projects()
    {
        bulk_inserter out(m_conn, QStringLiteral("xiangmu_info"),
                          {QStringLiteral("name"), QStringLiteral("xuesheng_num"),
                           QStringLiteral("price")});
        const auto& names = project_names();
        const int count = std::max(1, m_scale.projects);
        for (int i = 0; i < count; ++i) {
            project p;
            p.name = text(names[std::size_t(i) % names.size()]);
            if (std::size_t(i) >= names.size())
                p.name += QString::number(i / int(names.size()) + 1);
            p.people = m_rng.between(30, 800);
            // Meal price runs from 4.0 to 15.0 in steps of a tenth.
            p.price = double(m_rng.between(40, 150)) / 10.0;
            p.leader = text(m_rng.pick(surnames())) + QStringLiteral("主任");
            std::vector<variant> row{p.name, p.people, p.price};
            out.add(row);
            m_projects.push_back(std::move(p));
        }
        out.flush();
    }

    void append_material(std::vector<variant>& row, const material& m) const
    {
        const supplier& s = m_suppliers[std::size_t(m.supplier)];
        row.emplace_back(m.id);
        row.emplace_back(m.name);
        row.emplace_back(m.danwei);
        row.emplace_back(m.guige);
        row.emplace_back(m.type);
        row.emplace_back(m.qiye_name);
        row.emplace_back(m.cunfangdi);
        row.emplace_back(s.id);
        row.emplace_back(s.name);
        row.emplace_back(s.lianxi);
        row.emplace_back(s.zhizhao);
        row.emplace_back(s.xukezheng);
        row.emplace_back(s.other_zheng);
    }

    void append_purchase(std::vector<variant>& row, const lot& l) const
    {
        row.emplace_back(l.shengchan_riqi);
        row.emplace_back(l.pihao);
        row.emplace_back(l.caigou_riqi);
        row.emplace_back(l.baozhi_riqi);
        // The stored quantity is in units. The lot keeps hundredths so that issue arithmetic stays
        // in integers.
        row.emplace_back(double(l.qty) / 100.0);
        row.emplace_back(l.price);
        row.emplace_back(l.pici);
        row.emplace_back(l.caigou_user);
        row.emplace_back(m_projects[std::size_t(l.project)].name);
        row.emplace_back(l.danjuhao);
    }

    // Purchases a day, weekends quieter, scaled so that the whole span has exactly `total`.
    std::vector<int> spread_over_days(int total, int days)
    {
        // cumulative[d] holds the summed weight of the days before d, and cumulative.back() holds
        // the weight of the whole span.
        std::vector<double> cumulative(std::size_t(days) + 1, 0.0);
        for (int d = 0; d < days; ++d) {
            const int weekday = ado::ole_date(m_start + d).day_of_week(); // 1 Sunday, 7 Saturday
            const double weight = (weekday == 1 || weekday == 7 ? 0.35 : 1.0) * m_rng.between(0.7, 1.3);
            cumulative[std::size_t(d) + 1] = cumulative[std::size_t(d)] + weight;
        }
        std::vector<int> per_day(std::size_t(days), 0);
        long long before = 0;
        // Each day's count is the difference between consecutive rounded running totals, so the
        // counts add up to exactly total: 10 over weights 1, 1 and 2 gives running totals 3, 5 and
        // 10, and days of 3, 2 and 5.
        for (int d = 0; d < days; ++d) {
            const long long upto = static_cast<long long>(
                double(total) * cumulative[std::size_t(d) + 1] / cumulative.back() + 0.5);
            per_day[std::size_t(d)] = int(upto - before);
            before = upto;
        }
        return per_day;
    }

    // How many times a new lot is issued from, so that the whole book has exactly the asked
    // number of stock-outs while each lot gets one to three.
    int planned_issues(long long qty_steps)
    {
        const long long lots_left = m_lots_to_come;
        const long long issues_left = m_issues_to_plan;
        // The expected number of issues per remaining lot is rounded up with the probability of
        // its fraction and then nudged by one either way. With 9 issues left over 4 lots the mean
        // is 2.25, so k starts at 2 or 3.
        const double mean = lots_left > 0 ? double(issues_left) / double(lots_left) : 0.0;
        int k = int(mean);
        if (m_rng.chance(mean - double(k)))
            ++k;
        const double r = m_rng.unit();
        if (r < 0.25 && k > 1)
            --k;
        else if (r >= 0.75)
            ++k;
        // lower is the fewest issues this lot may take so that the lots after it, at three each,
        // can still absorb the rest: 10 issues over 4 lots gives 10 - 9 = 1. upper is three,
        // capped by the issues left and by the whole steps in the lot. When lower exceeds upper,
        // upper wins.
        const long long lower = std::max<long long>(0, issues_left - 3 * (lots_left - 1));
        const long long upper = std::min<long long>({3, issues_left, qty_steps});
        k = int(std::clamp<long long>(k, std::min(lower, upper), upper));
        --m_lots_to_come;
        m_issues_to_plan -= k;
        return k;
    }

    void write_movements()
    {
        const int days = m_days;
        const std::vector<int> purchases_per_day = spread_over_days(std::max(0, m_scale.purchases), days);
        m_lots_to_come = std::max(0, m_scale.purchases);
        m_issues_to_plan = std::max(0, m_scale.stock_outs);
        // Only the last ledger_days days collect spending for the daily ledger, in a flat table
        // indexed by day and then project.
        const int ledger_days = std::clamp(m_scale.ledger_days, 0, days);
        const int ledger_start = days - ledger_days;
        std::vector<double> spent(std::size_t(ledger_days) * m_projects.size(), 0.0);

        QStringList caigou_columns = QStringList{QStringLiteral("caigou_id")} + material_columns +
                                     purchase_columns + QStringList{QStringLiteral("zhuangtai")};
        QStringList ruku_columns = QStringList{QStringLiteral("ruku_id"), QStringLiteral("caigou_id")} +
                                   material_columns + purchase_columns +
                                   QStringList{QStringLiteral("ruku_riqi"), QStringLiteral("ruku_user"),
                                               QStringLiteral("kucun_num"), QStringLiteral("chuku_price")};
        QStringList chuku_columns = QStringList{QStringLiteral("chuku_id"), QStringLiteral("ruku_id"),
                                                QStringLiteral("caigou_id")} +
                                    material_columns + purchase_columns +
                                    QStringList{QStringLiteral("ruku_riqi"), QStringLiteral("ruku_user"),
                                                QStringLiteral("kucun_num"), QStringLiteral("chuku_price"),
                                                QStringLiteral("chuku_riqi"), QStringLiteral("chuku_yuanyin"),
                                                QStringLiteral("chuku_num"), QStringLiteral("chuku_user"),
                                                QStringLiteral("ck_xiangmu"), QStringLiteral("ck_danhao")};
        bulk_inserter caigou(m_conn, QStringLiteral("shipin_caigou"), caigou_columns);
        bulk_inserter ruku(m_conn, QStringLiteral("shipin_ruku"), ruku_columns);
        bulk_inserter chuku(m_conn, QStringLiteral("shipin_chuku"), chuku_columns);

        const auto& people = staff();
        const auto& meals = meal_names();
        // due[d] gathers the stock-outs planned for day d. Each new lot files its issues ahead
        // into this table, and day d writes them when its turn comes.
        std::vector<std::vector<issue>> due(static_cast<std::size_t>(days));
        std::vector<lot> lots;
        lots.reserve(std::size_t(std::max(0, m_scale.purchases)));
        // pici_today counts each material's lots bought on the current day. touched lists the
        // entries to reset the next day, so the reset costs only the materials actually bought.
        std::vector<int> pici_today(m_materials.size(), 0);
        std::vector<int> touched;
        std::vector<variant> row;
        int chuku_id = 0;
        const QString normal = QStringLiteral("正常");

        m_conn.begin_trans();
        int year = ado::ole_date(m_start).year();
        for (int d = 0; d < days; ++d) {
            const double day = m_start + d;
            const int this_year = ado::ole_date(day).year();
            // When the year changes, the pending rows are flushed into the old transaction before
            // it commits, so each year's rows commit together.
            if (this_year != year) {
                caigou.flush();
                ruku.flush();
                chuku.flush();
                m_conn.commit_trans();
                m_conn.begin_trans();
                year = this_year;
            }
            const QString day_code = compact_day(day);
            for (int t : touched)
                pici_today[std::size_t(t)] = 0;
            touched.clear();

            for (int n = 0; n < purchases_per_day[std::size_t(d)]; ++n) {
                // Half of the deliveries are of a tenth of the materials: the staples.
                const int mi = m_rng.chance(0.5) ? m_rng.below(int(m_materials.size()))
                                                 : m_rng.below(std::max(1, int(m_materials.size()) / 10));
                const material& m = m_materials[std::size_t(mi)];
                lot l;
                l.id = int(lots.size()) + 1;
                l.material = mi;
                l.project = m_rng.below(int(m_projects.size()));
                // Purchases fall between 6:00 and 10:00 and are stocked in 10 to 60 minutes later.
                // Times are seconds of the day, added to the day number as a fraction of a day.
                const int bought_at = 6 * 3600 + m_rng.below(4 * 3600);
                const int stocked_at = bought_at + m_rng.between(600, 3600);
                // Materials used within three days are made on the purchase day or the day before;
                // others up to a month earlier. The expiry date counts from the make date.
                const int made_days_before = m.use_within_days <= 3 ? m_rng.between(0, 1)
                                                                    : m_rng.between(1, 30);
                const double made = day - made_days_before;
                l.shengchan_riqi = iso(made);
                l.caigou_riqi = iso(day + bought_at / 86400.0);
                l.ruku_riqi = iso(day + stocked_at / 86400.0);
                l.baozhi_riqi = iso(made + m.baozhi_days);
                l.pihao = compact_day(made) + QChar(u'A' + m_rng.below(6)) + digits(m_rng, 2);
                l.danjuhao = QStringLiteral("CG") + day_code + u'-' +
                             QStringLiteral("%1").arg(n + 1, 3, 10, QChar(u'0'));
                l.caigou_user = text(people[std::size_t(m_rng.below(3))]);
                l.ruku_user = text(people[std::size_t(3 + m_rng.below(3))]);
                const packing& p = *m.pack;
                // A delivery holds whole units, kept in hundredths. Where the packing issues less
                // than a whole unit, 30% of lots get an extra half unit.
                l.qty = m_rng.between(p.qty_lo, p.qty_hi) * 100LL;
                if (p.step < 100 && m_rng.chance(0.3))
                    l.qty += 50;
                // Price drifts about 3% a year across the book, with ±10% noise, and is rounded to
                // cents.
                l.price = cents(m.base_price * (1.0 + 0.03 * d / 365.0) * m_rng.between(0.9, 1.1));
                if (pici_today[std::size_t(mi)] == 0)
                    touched.push_back(mi);
                l.pici = ++pici_today[std::size_t(mi)];

                // Issues are planned before the rows are written, because the stock-in row records
                // what the lot still holds at the end of the book.
                const long long left = plan_issues(l, d, stocked_at, m, due);

                row.clear();
                row.emplace_back(l.id);
                append_material(row, m);
                append_purchase(row, l);
                row.emplace_back(1); // in stock
                caigou.add(row);

                row.clear();
                row.emplace_back(l.id);
                row.emplace_back(l.id);
                append_material(row, m);
                append_purchase(row, l);
                row.emplace_back(l.ruku_riqi);
                row.emplace_back(l.ruku_user);
                row.emplace_back(double(left) / 100.0);
                row.emplace_back(l.price);
                ruku.add(row);

                lots.push_back(std::move(l));
            }

            // The day's issues are written after the day's purchases, so a lot stocked in and
            // issued on the same day is already in lots. The stable sort by time keeps equal times
            // in planning order and numbers the slips in time order.
            std::vector<issue>& today = due[std::size_t(d)];
            std::stable_sort(today.begin(), today.end(), [](const issue& a, const issue& b) {
                return a.second_of_day < b.second_of_day;
            });
            int seq = 0;
            for (const issue& is : today) {
                const lot& l = lots[std::size_t(is.lot)];
                const material& m = m_materials[std::size_t(l.material)];
                const double amount = double(is.amount) / 100.0;
                row.clear();
                row.emplace_back(++chuku_id);
                row.emplace_back(l.id);
                row.emplace_back(l.id);
                append_material(row, m);
                append_purchase(row, l);
                row.emplace_back(l.ruku_riqi);
                row.emplace_back(l.ruku_user);
                // On a stock-out, kucun_num is what the lot holds after this issue.
                row.emplace_back(double(is.left) / 100.0);
                row.emplace_back(l.price);
                row.emplace_back(iso(day + is.second_of_day / 86400.0));
                const double r = m_rng.unit();
                row.emplace_back(r < 0.97 ? normal : r < 0.99 ? QStringLiteral("损耗") : QStringLiteral("过期"));
                row.emplace_back(amount);
                row.emplace_back(text(people[std::size_t(6 + m_rng.below(4))]));
                // Issues before 9:00 go to the first meal name and those before 14:00 to the
                // second. Later issues go to the third 80% of the time and otherwise to one of the
                // rest, so this needs at least four meal names.
                const int meal = is.second_of_day < 9 * 3600 ? 0
                                 : is.second_of_day < 14 * 3600 ? 1
                                 : m_rng.chance(0.8) ? 2 : 3 + m_rng.below(int(meals.size()) - 3);
                row.emplace_back(text(meals[std::size_t(meal)]));
                row.emplace_back(QStringLiteral("CK") + day_code + u'-' +
                                 QStringLiteral("%1").arg(++seq, 3, 10, QChar(u'0')));
                chuku.add(row);
                if (d >= ledger_start)
                    spent[std::size_t(d - ledger_start) * m_projects.size() + std::size_t(l.project)] +=
                        amount * l.price;
            }
            // Swapping with an empty vector releases the day's storage, not just its elements.
            std::vector<issue>().swap(today);
        }
        caigou.flush();
        ruku.flush();
        chuku.flush();
        // The ledger is written inside the last year's transaction and commits with it.
        write_ledger(ledger_start, ledger_days, spent);
        m_conn.commit_trans();

        m_counts.purchases = int(caigou.rows_written());
        m_counts.stock_ins = int(ruku.rows_written());
        m_counts.stock_outs = int(chuku.rows_written());
    }

    // Decides when and how much will be issued from a new lot and files the issues under their
    // days; returns what the lot still holds at the end of the book.
    long long plan_issues(const lot& l, int day, int stocked_at, const material& m,
                          std::vector<std::vector<issue>>& due)
    {
        // step is the smallest issue in hundredths. k never exceeds the lot's whole steps, so
        // every issue can take at least one step.
        const long long step = m.pack->step;
        const int k = planned_issues(l.qty / step);
        std::vector<int> offsets(static_cast<std::size_t>(k));
        for (int& o : offsets)
            o = m_rng.between(0, m.use_within_days);
        // Sorted offsets keep the lot's issues in day order, so left only falls from one issue to
        // the next.
        std::sort(offsets.begin(), offsets.end());

        long long left = l.qty;
        int last_time = stocked_at;
        int last_day = day;
        for (int j = 0; j < k; ++j) {
            const int issues_after = k - 1 - j;
            long long amount;
            // The last issue empties the lot 92% of the time; otherwise it takes 50 to 90% of what
            // is left, and the lot keeps stock.
            if (issues_after == 0 && m_rng.chance(0.92)) {
                amount = left; // used up
            } else {
                const double share = issues_after == 0 ? m_rng.between(0.5, 0.9) : m_rng.between(0.2, 0.7);
                // Amounts round down to whole steps and are clamped so that one step stays for
                // each later issue: 1000 left with a step of 50, one issue after and a share of
                // 0.4 gives 400, which lies inside [50, 950].
                amount = static_cast<long long>(double(left) * share) / step * step;
                amount = std::clamp(amount, step, left - step * issues_after);
            }
            const int on_day = day + offsets[std::size_t(j)];
            // Offsets are sorted, so every later issue of this lot would also fall past the end of
            // the book.
            if (on_day >= m_days)
                break; // after the end of the book: the rest stays in stock
            // Issues fall between 6:00 and 18:00. One on the same day as the previous event,
            // including the stock-in, comes at least five minutes after it, capped at the day's
            // last second.
            int at = 6 * 3600 + m_rng.below(12 * 3600);
            if (on_day == last_day)
                at = std::min(86399, std::max(at, last_time + 300));
            left -= amount;
            // The issue records the lot's position in lots, which is its id minus one.
            due[std::size_t(on_day)].push_back({l.id - 1, amount, left, at});
            last_day = on_day;
            last_time = at;
        }
        return left;
    }

    void write_ledger(int ledger_start, int ledger_days, const std::vector<double>& spent)
    {
        bulk_inserter out(m_conn, QStringLiteral("meiri_taizhang"),
                          {QStringLiteral("riqi"), QStringLiteral("xiangmu"),
                           QStringLiteral("yinggai_renshu"), QStringLiteral("shiji_renshu"),
                           QStringLiteral("price"), QStringLiteral("shiji_zhichu_num"),
                           QStringLiteral("shengyu_num"), QStringLiteral("guanli_user"),
                           QStringLiteral("chuhuo_user"), QStringLiteral("fenguan_lingdao"),
                           QStringLiteral("shipu"), QStringLiteral("beizhu")});
        const auto& people = staff();
        const auto& menu = dishes();
        std::vector<variant> row;
        for (int i = 0; i < ledger_days; ++i) {
            const double day = m_start + ledger_start + i;
            const QString riqi = iso(day);
            for (std::size_t p = 0; p < m_projects.size(); ++p) {
                const project& pr = m_projects[p];
                const int expected = pr.people;
                // Diners present are the expected count less up to a tenth: 300 expected gives 270
                // to 300.
                const int ate = expected - m_rng.below(expected / 10 + 1);
                // paid is the value of that day's stock-outs charged to this project. The
                // remainder is the expected diners times the meal price, less paid.
                const double paid = cents(spent[std::size_t(i) * m_projects.size() + p]);
                QString shipu = QStringLiteral("早餐:") + text(m_rng.pick(menu)) + u'、' +
                                text(m_rng.pick(menu)) + QStringLiteral(";午餐:") +
                                text(m_rng.pick(menu)) + u'、' + text(m_rng.pick(menu)) + u'、' +
                                text(m_rng.pick(menu)) + QStringLiteral(";晚餐:") +
                                text(m_rng.pick(menu)) + u'、' + text(m_rng.pick(menu));
                row = {riqi,
                       pr.name,
                       expected,
                       ate,
                       pr.price,
                       paid,
                       cents(expected * pr.price - paid),
                       text(people[std::size_t(3 + m_rng.below(3))]),
                       text(people[std::size_t(6 + m_rng.below(4))]),
                       pr.leader,
                       shipu,
                       QString()};
                out.add(row);
            }
        }
        out.flush();
        m_counts.ledger_rows = int(out.rows_written());
    }

    ado::connection& m_conn;
    generator_scale m_scale;
    random_source m_rng;
    generator_counts m_counts;
    double m_start = ado::day_number_of(2015, 1, 1);
    // m_days relies on m_scale and m_start, which are declared above it and so are initialised
    // first. It counts the days from the start to the first day after the last year, which is 3653
    // for a ten-year span holding three leap years.
    int m_days = int(ado::day_number_of(2015 + std::max(1, m_scale.years), 1, 1) - m_start);
    long long m_lots_to_come = 0;
    long long m_issues_to_plan = 0;
    std::vector<supplier> m_suppliers;
    std::vector<material> m_materials;
    std::vector<project> m_projects;
};

QString read_schema()
{
    QFile file(sqlite_schema_file());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the schema file " +
                                 sqlite_schema_file().toStdString());
    return QString::fromUtf8(file.readAll());
}

void remove_database_files(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

generator_scale generator_scale::scaled(double factor)
{
    const generator_scale full;
    // Each count is scaled and rounded to the nearest whole number, never below one: 25 times 0.1
    // gives 3. The number of years is left as in the full scale.
    auto times = [factor](int n) { return std::max(1, int(double(n) * factor + 0.5)); };
    generator_scale s;
    s.materials = times(full.materials);
    s.suppliers = times(full.suppliers);
    s.projects = times(full.projects);
    s.purchases = times(full.purchases);
    s.stock_outs = times(full.stock_outs);
    s.years = full.years;
    s.ledger_days = times(full.ledger_days);
    return s;
}

generator_scale generator_scale::one_year()
{
    generator_scale s;
    // Materials, suppliers, projects and ledger days stay at full size. Purchases and stock-outs
    // are divided by the year count, in integer division.
    s.purchases /= s.years;
    s.stock_outs /= s.years;
    s.years = 1;
    return s;
}

generator_counts generate_book(ado::connection& conn, const generator_scale& scale,
                               std::uint64_t seed)
{
    book_writer writer(conn, scale, seed);
    return writer.run();
}

generator_counts generate_book(const QString& database_file, const generator_scale& scale,
                               std::uint64_t seed)
{
    ado::connection conn;
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") +
              ado::connection_string::quote_value(database_file));
    // A book is made in one go into a fresh file that is thrown away on failure: no journal,
    // no syncing, and a cache that holds the indexes.
    conn.execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    // A negative cache_size is in KiB, so this asks for a 256 MiB cache.
    conn.execute(QStringLiteral("PRAGMA cache_size=-262144"));
    return generate_book(conn, scale, seed);
}

generator_counts create_book(const QString& database_file, const generator_scale& scale,
                             std::uint64_t seed)
{
    ado::sqlite::create_database(database_file, read_schema());
    return generate_book(database_file, scale, seed);
}

void create_empty_book(const QString& database_file)
{
    ado::sqlite::create_database(database_file, read_schema());
}

QString sqlite_schema_file()
{
    return QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql");
}

namespace {

QString cached_book(const generator_scale& scale, const QString& file_name)
{
    // Keyed by the generator version and the schema, so a changed schema never meets an old book.
    const QByteArray schema_hash =
        QCryptographicHash::hash(read_schema().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    const QString dir = QDir::tempPath() +
                        QStringLiteral("/storeroom-bench-v%1-").arg(generator_version) +
                        QString::fromLatin1(schema_hash);
    const QString path = dir + u'/' + file_name;
    // Only a renamed file exists under the final name, so a file found there is a finished book
    // and is reused as it is.
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create " + dir.toStdString());
    // The process id in the partial name keeps concurrent runs off each other's files. Anything a
    // failed earlier run left under this name is removed first.
    const QString partial = path + QStringLiteral(".partial-%1").arg(qint64(::getpid()));
    remove_database_files(partial);
    std::fprintf(stderr, "generating the benchmark book %s (once)...\n", path.toLocal8Bit().constData());
    try {
        create_book(partial, scale);
    } catch (...) {
        remove_database_files(partial);
        throw;
    }
    // The connection is closed, so the log has been folded into the file: rename alone moves
    // the whole database, and a reader never sees it half-made.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        remove_database_files(partial);
        throw std::runtime_error("cannot move the generated book to " + path.toStdString());
    }
    return path;
}

} // namespace

QString bench_database()
{
    return cached_book(generator_scale{}, QStringLiteral("book_db.sqlite"));
}

QString one_year_bench_database()
{
    return cached_book(generator_scale::one_year(), QStringLiteral("one_year_db.sqlite"));
}

} // namespace bench
