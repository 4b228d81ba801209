/*
 * Reads a record's row back through the document's own load calls, so a test sees what a screen
 * would open now. by_id loads into a list type and looks the row up by its numeric id. first loads
 * into a vector and takes the first row a predicate accepts. Each stored_row overload picks one of
 * the two and a key: the three stock records, food and suppliers by id; projects, outbound items,
 * user types and users by name.
 */
#pragma once

#include "data/clarquent_doc.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The stored row of a record as its screen's load reads it now: what a dialog opened on the row
// now starts from, so a test of another rule passes it as the opened record of a change. The
// record itself when the row is gone.
namespace stored_rows {

template <typename List, typename Record, typename Load>
Record by_id(Load load, std::int64_t id, const Record& r)
{
    List list;
    // EXPECT, not ASSERT: gtest's fatal assertions only compile in functions returning void, so a
    // failed load is reported and the lookup still runs on whatever was loaded.
    EXPECT_EQ(load(list), result_ok);
    const int at = list.find_by_id(id);
    // find_by_id gives a negative index for an id not in the list, and then the passed record
    // comes back unchanged.
    return at < 0 ? r : list.get_at(at);
}

template <typename Record, typename Load, typename Same>
Record first(Load load, Same same, const Record& r)
{
    std::vector<Record> rows;
    EXPECT_EQ(load(rows), result_ok);
    // When several rows match, as with duplicate names, the first in load order wins.
    const auto it = std::find_if(rows.begin(), rows.end(), same);
    return it == rows.end() ? r : *it;
}

} // namespace stored_rows

inline jgshipin_caigou stored_row(ClarquentDoc& doc, const jgshipin_caigou& r)
{
    return stored_rows::by_id<shipin_caigou_list>(
        [&](auto& out) { return doc.load_shipin_caigou({}, out); }, r.caigou_id, r);
}

inline jgshipin_ruku stored_row(ClarquentDoc& doc, const jgshipin_ruku& r)
{
    return stored_rows::by_id<shipin_ruku_list>(
        [&](auto& out) { return doc.load_shipin_ruku({}, out); }, r.ruku_id, r);
}

inline jgshipin_chuku stored_row(ClarquentDoc& doc, const jgshipin_chuku& r)
{
    return stored_rows::by_id<shipin_chuku_list>(
        [&](auto& out) { return doc.load_shipin_chuku({}, out); }, r.chuku_id, r);
}

inline jgshipin_info stored_row(ClarquentDoc& doc, const jgshipin_info& r)
{
    return stored_rows::first(
        [&](auto& out) { return doc.load_shipin_info({}, out); },
        [&](const jgshipin_info& x) { return x.shipin_id == r.shipin_id; }, r);
}

inline jggonghuoshang_info stored_row(ClarquentDoc& doc, const jggonghuoshang_info& r)
{
    return stored_rows::first(
        [&](auto& out) { return doc.load_gonghuoshang_info({}, out); },
        [&](const jggonghuoshang_info& x) { return x.id == r.id; }, r);
}

// Matched by name, so after a rename the old record comes back as given.
inline jgxiangmu_info stored_row(ClarquentDoc& doc, const jgxiangmu_info& r)
{
    return stored_rows::first(
        [&](auto& out) { return doc.load_xiangmu_info({}, out); },
        [&](const jgxiangmu_info& x) { return x.name == r.name; }, r);
}

inline jgchuku_xiangmu stored_row(ClarquentDoc& doc, const jgchuku_xiangmu& r)
{
    return stored_rows::first(
        [&](auto& out) { return doc.load_chuku_xiangmu({}, out); },
        [&](const jgchuku_xiangmu& x) { return x.name == r.name; }, r);
}

inline jguser_type stored_row(ClarquentDoc& doc, const jguser_type& r)
{
    return stored_rows::first([&](auto& out) { return doc.load_user_type(out); },
                              [&](const jguser_type& x) { return x.name == r.name; }, r);
}

inline jgUserInfo stored_row(ClarquentDoc& doc, const jgUserInfo& r)
{
    return stored_rows::first([&](auto& out) { return doc.load_user_info(out); },
                              [&](const jgUserInfo& x) { return x.name == r.name; }, r);
}
