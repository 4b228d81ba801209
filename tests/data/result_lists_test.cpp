/*
 * Tests result lists that keep records in two orders at once: by_id, descending by id, and
 * by_date, ascending by date. Equal keys keep insertion order, and records with invalid dates stay
 * where they were put. Most checks compare against reference_list, plain linear versions of
 * insert, remove and binary search, driven by seeded random operations. A record that counts its
 * assignments shows that a long load in id order stays cheap. The material list is checked
 * separately: it is looked up and updated by name and deleted from by id.
 */
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_info_list.h"
#include "data/lists/shipin_ruku_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A lot tagged by pici so that copies can be told apart.
jgshipin_ruku lot(int id, ado::ole_date date, int tag)
{
    // Other fields keep their defaults; pici carries the tag that tags collects in list order.
    jgshipin_ruku r;
    r.ruku_id = id;
    r.ruku_riqi = date;
    r.pici = tag;
    return r;
}

// Works on any range of records with a pici field, both the reference vectors and the list's two
// orders.
template <typename Array>
std::vector<int> tags(const Array& records)
{
    std::vector<int> out;
    for (const auto& r : records)
        out.push_back(r.pici);
    return out;
}

// The linear algorithms the lists must match in every observable order.
struct reference_list {
    std::vector<jgshipin_ruku> by_id;
    std::vector<jgshipin_ruku> by_date;

    void insert(const jgshipin_ruku& r)
    {
        auto i = by_id.begin();
        // Passes every record whose id is not below the new one, so the new record lands after all
        // equal ids. For example, with 9, 7, 5 present, a new 7 goes between the old 7 and the 5.
        while (i != by_id.end() && !(i->ruku_id < r.ruku_id))
            ++i;
        by_id.insert(i, r);
        auto d = by_date.begin();
        // Passes every record not dated after the new one, so equal dates keep insertion order.
        // The list must place invalid dates exactly where this loop's comparisons put them.
        while (d != by_date.end() && !(d->ruku_riqi > r.ruku_riqi))
            ++d;
        by_date.insert(d, r);
    }
    void remove_by_id(int id)
    {
        // Each vector separately loses only the first record with the id, so with duplicate ids
        // the two orders may drop different copies.
        for (auto* v : {&by_id, &by_date})
            for (auto i = v->begin(); i != v->end(); ++i)
                if (i->ruku_id == id) {
                    v->erase(i);
                    break;
                }
    }
    int find_by_id(int id) const
    {
        int low = 0, high = int(by_id.size()) - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (by_id[mid].ruku_id == id)
                return mid;
            // by_id descends, so a middle id below the sought one sends the search to the lower
            // indexes. With duplicate ids, whichever copy the halving reaches first is returned,
            // and the list must halve the same way to match.
            if (by_id[mid].ruku_id < id)
                high = mid - 1;
            else
                low = mid + 1;
        }
        return -1;
    }
};

// A record that counts how often a list shifts it (deque and vector shift by assignment).
struct counted {
    int id = 0;
    ado::ole_date date;
    counted() = default;
    counted(const counted&) = default;
    counted& operator=(const counted& o)
    {
        // Only copy assignment counts; copy construction does not, so records shifted into place
        // by assignment are counted.
        ++shifts;
        id = o.id;
        date = o.date;
        return *this;
    }
    // Shared by all instances and never reset, so one test reads it as a running total.
    static inline long long shifts = 0;
};

} // namespace

TEST(ResultLists, ByIdDescendingWithEqualIdsInInsertionOrder)
{
    shipin_ruku_list list;
    const ado::ole_date d(2024, 3, 1);
    list.insert(lot(5, d, 1));
    list.insert(lot(9, d, 2));
    list.insert(lot(7, d, 3));
    list.insert(lot(7, d, 4));
    // Ids 5, 9, 7, 7 order as 9, 7, 7, 5, with the first 7 (tag 3) ahead of the second (tag 4).
    EXPECT_EQ(tags(list.by_id()), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(list.size(), 4);
}

TEST(ResultLists, ByDateAscendingWithEqualDatesInInsertionOrder)
{
    shipin_ruku_list list;
    list.insert(lot(1, ado::ole_date(2024, 3, 2), 1));
    list.insert(lot(2, ado::ole_date(2024, 3, 1), 2));
    list.insert(lot(3, ado::ole_date(2024, 3, 2), 3));
    EXPECT_EQ(tags(list.by_date()), (std::vector<int>{2, 1, 3}));
}

TEST(ResultLists, InvalidDatesStayWhereTheyWerePutAndArePassedOver)
{
    shipin_ruku_list list;
    list.insert(lot(1, ado::ole_date(2024, 3, 5), 1));
    list.insert(lot(2, ado::ole_date::invalid_date(), 2));  // appended
    list.insert(lot(3, ado::ole_date(2024, 3, 1), 3));      // before the later 03-05
    list.insert(lot(4, ado::ole_date(2024, 3, 10), 4));     // nothing later: after the invalid
    list.insert(lot(5, ado::ole_date(2024, 3, 7), 5));      // before 03-10, past the invalid
    EXPECT_EQ(tags(list.by_date()), (std::vector<int>{3, 1, 2, 5, 4}));
}

TEST(ResultLists, FindGetAndRemove)
{
    shipin_chuku_list empty;
    EXPECT_EQ(empty.find_by_id(1), -1);
    // An index outside the list hands back a default record, with its default reason, zero id and
    // valid date, rather than failing.
    const jgshipin_chuku outside = empty.get_at(-1);
    EXPECT_EQ(outside.chuku_yuanyin, QStringLiteral("正常"));
    EXPECT_EQ(outside.chuku_id, 0);
    EXPECT_TRUE(outside.chuku_riqi.is_valid());

    shipin_ruku_list list;
    for (int id : {3, 8, 5})
        list.insert(lot(id, ado::ole_date(2024, 1, id), id));
    EXPECT_EQ(list.find_by_id(4), -1);
    EXPECT_EQ(list.get_at(list.find_by_id(5)).ruku_id, 5);
    // Index 3 is one past the last of three lots, so a default lot with id 0 comes back.
    EXPECT_EQ(list.get_at(3).ruku_id, 0);
    EXPECT_EQ(list.get_at_by_date(0).ruku_id, 3);

    list.remove_by_id(lot(4, {}, 0));
    EXPECT_EQ(list.size(), 3);
    list.remove_by_id(lot(8, {}, 0));
    EXPECT_EQ(tags(list.by_id()), (std::vector<int>{5, 3}));
    EXPECT_EQ(tags(list.by_date()), (std::vector<int>{3, 5}));
    list.remove_all();
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.by_date().empty());
}

TEST(ResultLists, DuplicateIdsMayLoseDifferentCopiesFromTheTwoArrays)
{
    shipin_caigou_list list;
    jgshipin_caigou a, b;
    a.caigou_id = b.caigou_id = 5;
    a.caigou_riqi = ado::ole_date(2024, 3, 2);
    b.caigou_riqi = ado::ole_date(2024, 3, 1);
    a.pici = 1;
    b.pici = 2;
    list.insert(a);
    list.insert(b);
    // In by_id the first id 5 is a, inserted first, but in by_date b comes first because it is
    // dated a day earlier, so each array loses a different copy.
    list.remove_by_id(a);
    EXPECT_EQ(tags(list.by_id()), std::vector<int>{2});
    EXPECT_EQ(tags(list.by_date()), std::vector<int>{1});
}

TEST(ResultLists, MatchTheLinearAlgorithmsUnderRandomOperations)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        // Ids 0 to 15 and six days are narrow ranges, so duplicate ids and equal dates occur
        // often.
        std::uniform_int_distribution<int> id(0, 15), day(1, 6), pick(0, 9);
        shipin_ruku_list list;
        reference_list ref;
        for (int step = 0; step < 400; ++step) {
            const int op = pick(rng);
            if (op < 7) {
                // One insert in seven gets an invalid date, mixing them among valid ones.
                const ado::ole_date date = op == 0 ? ado::ole_date::invalid_date()
                                                   : ado::ole_date(2024, 5, day(rng));
                const jgshipin_ruku r = lot(id(rng), date, step);
                list.insert(r);
                ref.insert(r);
            } else if (op < 9) {
                const int gone = id(rng);
                list.remove_by_id(lot(gone, {}, 0));
                ref.remove_by_id(gone);
            } else if (op == 9 && pick(rng) == 0) {
                list.clear();
                ref = {};
            }
            // Both whole orders and a random lookup are compared after every step, so the first
            // divergence is reported with the seed and step that reproduce it.
            ASSERT_EQ(tags(list.by_id()), tags(ref.by_id)) << "seed " << seed << " step " << step;
            ASSERT_EQ(tags(list.by_date()), tags(ref.by_date)) << "seed " << seed << " step " << step;
            const int sought = id(rng);
            ASSERT_EQ(list.find_by_id(sought), ref.find_by_id(sought));
        }
    }
}

TEST(ResultLists, ALoadInIdOrderIsNotQuadratic)
{
    // Rows arrive in ascending id order (each goes to the front of by_id) with mostly ascending
    // dates, some a little back-dated, and a NULL date early on. Counting the records shifted
    // shows the cost without timing anything: a front insertion into a plain array would shift
    // about rows^2 / 2 of them.
    constexpr int rows = 50000;
    movement_list<counted, &counted::id, &counted::date> list;
    counted r;
    for (int i = 1; i <= rows; ++i) {
        r.id = i;
        // Dates rise one day every 50 rows, every seventh row is set back a day, and row 10 is
        // invalid. For example, row 49 gives 40000 + 0 - 1 = 39999 and row 50 gives 40001.
        r.date = i == 10 ? ado::ole_date::invalid_date()
                         : ado::ole_date(40000.0 + i / 50 - (i % 7 == 0 ? 1 : 0));
        list.insert(r);
    }
    // This allows 100 shifts per row on average, against about 1.25e9 for front insertion into a
    // plain array of 50,000 rows.
    EXPECT_LT(counted::shifts, 100LL * rows);
    ASSERT_EQ(list.size(), rows);
    EXPECT_EQ(list.get_at(0).id, rows);
    // Id 1 arrived first and is the smallest, so it sits last in the descending order.
    EXPECT_EQ(list.find_by_id(1), rows - 1);
    for (int i = 1; i < rows; ++i)
        ASSERT_GT(list.by_id()[i - 1].id, list.by_id()[i].id);
}

TEST(ResultLists, MaterialListByName)
{
    shipin_info_list list;
    jgshipin_info rice;
    rice.name = QStringLiteral("大米");
    rice.shipin_id = 1;
    list.add(rice);
    rice.shipin_id = 2;
    list.add(rice);
    jgshipin_info oil;
    oil.name = QStringLiteral("油");
    list.add(oil);

    EXPECT_TRUE(list.contains_name(QStringLiteral("大米")));
    // Names must match whole; part of a name does not count.
    EXPECT_FALSE(list.contains_name(QStringLiteral("米")));
    EXPECT_EQ(list.get_at(3).ghs_id, -1);

    rice.shipin_id = 9;
    // Two records share the name, and only the first listed, id 1, becomes 9.
    list.update_by_name(rice);
    EXPECT_EQ(list.get_at(0).shipin_id, 9);
    EXPECT_EQ(list.get_at(1).shipin_id, 2);

    // A delete takes the row of its id, not the first listed under its name.
    list.remove_by_id(2);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.get_at(0).shipin_id, 9);
    EXPECT_EQ(list.get_at(1).name, QStringLiteral("油"));

    jgshipin_info absent;
    absent.name = QStringLiteral("盐");
    list.remove_by_id(77);
    // Removing an absent id and updating an absent name both leave the list unchanged.
    list.update_by_name(absent);
    EXPECT_EQ(list.size(), 2);
    list.remove_all();
    EXPECT_EQ(list.size(), 0);
}
