// The movement lists keep their records packed: whatever goes in must come out field for field,
// through every way of reading a list, and each text is named by its content alone.

#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/lists/text_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every field of each record type, listed here apart from the lists' own field tables.
auto fields_of(jgshipin_info& r)
{
    return std::tie(r.shipin_id, r.name, r.danwei, r.qiye_name, r.ghs_id, r.gonghuoshang,
                    r.ghs_lianxi, r.ghs_zhizhao, r.ghs_xukezheng, r.ghs_other_zheng, r.cunfangdi,
                    r.type, r.baozhi_days, r.shengchan_riqi, r.shengchan_pihao, r.guige);
}

template <class R>
auto purchase_fields(R& r)
{
    return std::tuple_cat(fields_of(static_cast<jgshipin_info&>(r)),
                          std::tie(r.caigou_id, r.xiangmu, r.danjuhao, r.caigou_user, r.caigou_riqi,
                                   r.baozhi_riqi, r.num, r.price, r.pici));
}

template <class R>
auto lot_fields(R& r)
{
    return std::tie(r.ruku_id, r.ruku_user, r.ruku_riqi, r.kucun_num, r.chuku_price);
}

auto fields_of(jgshipin_caigou& r) { return std::tuple_cat(purchase_fields(r), std::tie(r.zhuangtai)); }
auto fields_of(jgshipin_ruku& r) { return std::tuple_cat(purchase_fields(r), lot_fields(r)); }
auto fields_of(jgshipin_chuku& r)
{
    return std::tuple_cat(purchase_fields(r), lot_fields(r),
                          std::tie(r.chuku_riqi, r.chuku_yuanyin, r.chuku_num, r.chuku_user,
                                   r.chuku_id, r.ck_xiangmu, r.ck_danhao));
}

std::string describe(int v) { return std::to_string(v); }
std::string describe(std::int64_t v) { return std::to_string(v); }
std::string describe(double v) { return QString::number(v, 'g', 17).toStdString(); }
std::string describe(const QString& s)
{
    return s.isNull() ? "<null>" : '"' + s.toStdString() + '"';
}
std::string describe(const ado::ole_date& d)
{
    return std::to_string(int(d.status())) + '@' + describe(d.day_number());
}

// Each field as text, in the order listed, so a mismatch names its field's place.
template <class R>
std::vector<std::string> described(R r)
{
    std::vector<std::string> out;
    std::apply([&](const auto&... f) { (out.push_back(describe(f)), ...); }, fields_of(r));
    return out;
}

// How a case fills the n-th field of each kind.
struct filling {
    const char* name;
    int (*number)(int n);
    double (*amount)(int n);
    QString (*text)(int n);
    ado::ole_date (*date)(int n);
};

const filling fillings[] = {
    {"every field its own value", [](int n) { return 1000 + n; },
     [](int n) { return n + 0.125; }, [](int n) { return QStringLiteral("文本%1").arg(n); },
     [](int n) { return ado::ole_date(45000.0 + n + 0.375); }},
    // Null and empty texts differ; one text in many fields; dates that are null, invalid or
    // before day 0; the ends of the int range.
    {"edge values", [](int n) { return n % 2 ? INT_MIN : INT_MAX; },
     [](int n) { return n % 2 ? -0.5 : 1e300; },
     [](int n) {
         return n % 3 == 0 ? QString() : n % 3 == 1 ? QString(QLatin1String("")) : QStringLiteral("同");
     },
     [](int n) {
         return n % 3 == 0   ? ado::ole_date::null_date()
                : n % 3 == 1 ? ado::ole_date(7.5, ado::ole_date::invalid)
                             : ado::ole_date(-1.25);
     }},
};

template <class R>
R filled(const filling& f)
{
    R r;
    int n = 0;
    const auto put = [&](auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            field = f.number(n);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            field = std::int64_t(f.number(n)) * 3000000000;
        else if constexpr (std::is_same_v<T, double>)
            field = f.amount(n);
        else if constexpr (std::is_same_v<T, QString>)
            field = f.text(n);
        else
            field = f.date(n);
        ++n;
    };
    std::apply([&](auto&... field) { (put(field), ...); }, fields_of(r));
    return r;
}

// The record, a default one and the filled one again go in; each reads back as it went in,
// by every read of both orders.
template <class List, class R>
void expect_round_trip(const filling& f)
{
    SCOPED_TRACE(f.name);
    const R record = filled<R>(f);
    const R plain;
    List list;
    list.insert(record);
    list.insert(plain);
    list.insert(record);
    ASSERT_EQ(list.size(), 3);
    for (const auto& order : {list.by_id(), list.by_date()}) {
        int records = 0, plains = 0;
        for (const R& r : order) {
            records += described(r) == described(record);
            plains += described(r) == described(plain);
        }
        EXPECT_EQ(records, 2);
        EXPECT_EQ(plains, 1);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(described(list.get_at(i)), described(list.by_id()[std::size_t(i)]));
        EXPECT_EQ(described(list.get_at_by_date(i)), described(list.by_date()[std::size_t(i)]));
    }
}

} // namespace

TEST(PackedRecords, EveryFieldSurvivesTheList)
{
    for (const filling& f : fillings) {
        expect_round_trip<shipin_caigou_list, jgshipin_caigou>(f);
        expect_round_trip<shipin_ruku_list, jgshipin_ruku>(f);
        expect_round_trip<shipin_chuku_list, jgshipin_chuku>(f);
    }
}

TEST(PackedRecords, TextTableNamesEachTextByItsContentWhateverItsBuffer)
{
    text_table table;
    std::vector<QString> texts;
    std::vector<std::uint32_t> indices;
    // More distinct texts than the table remembers buffers for, each met first from a decoded
    // buffer with room to spare (the table keeps a copy), then in the kept buffer, then again.
    for (int i = 0; i < 3000; ++i) {
        const QString decoded = QString::fromUtf8(QStringLiteral("白菜%1").arg(i).toUtf8());
        ASSERT_GT(decoded.capacity(), decoded.size());
        indices.push_back(table.index_of(decoded));
        texts.push_back(decoded);
    }
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QString kept = table.at(indices[i]);
            EXPECT_EQ(kept, texts[i]);
            EXPECT_EQ(table.index_of(kept), indices[i]);
            EXPECT_EQ(table.index_of(QString(texts[i].constData(), texts[i].size())), indices[i]);
        }
    EXPECT_EQ(table.size(), texts.size() + 1);

    // A buffer let go and taken again by another text of the same length is that other text.
    for (int i = 0; i < 100; ++i) {
        std::uint32_t first = 0;
        {
            const QString gone =
                QString::fromUtf8(QStringLiteral("萝卜%1").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
            first = table.index_of(gone);
        }
        const QString next =
            QString::fromUtf8(QStringLiteral("土豆%1").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
        const std::uint32_t second = table.index_of(next);
        EXPECT_NE(first, second);
        EXPECT_EQ(table.at(second), next);
    }
    EXPECT_EQ(table.index_of(QString()), 0u);
    EXPECT_NE(table.index_of(QStringLiteral("")), 0u);
}
