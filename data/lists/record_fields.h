#pragma once

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include <algorithm>
#include <array>
#include <cstddef>

// Every field of a movement record by kind, so that a result list can keep the record packed
// (texts as indices into its text table). A field missing here would come back from the list
// with its default; the round-trip test sets every field.
template <class Record>
struct record_fields {};

namespace record_field_parts {

template <class T, std::size_t... N>
constexpr auto join(const std::array<T, N>&... parts)
{
    std::array<T, (N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// The material part and the purchase fields, alike in purchases, lots and stock-outs.
template <class R>
struct purchase {
    static constexpr std::array<QString R::*, 15> texts{
        &R::name,          &R::danwei,     &R::qiye_name,  &R::gonghuoshang, &R::ghs_lianxi,
        &R::ghs_zhizhao,   &R::ghs_xukezheng, &R::ghs_other_zheng, &R::cunfangdi, &R::type,
        &R::shengchan_pihao, &R::guige,    &R::xiangmu,    &R::danjuhao,     &R::caigou_user};
    static constexpr std::array<ado::ole_date R::*, 3> dates{&R::shengchan_riqi, &R::caigou_riqi,
                                                             &R::baozhi_riqi};
    static constexpr std::array<double R::*, 2> numbers{&R::num, &R::price};
    static constexpr std::array<int R::*, 5> ints{&R::shipin_id, &R::ghs_id, &R::baozhi_days,
                                                  &R::caigou_id, &R::pici};
};

// The lot fields, a lot's own and a copy in its stock-outs.
template <class R>
struct lot {
    static constexpr std::array<QString R::*, 1> texts{&R::ruku_user};
    static constexpr std::array<ado::ole_date R::*, 1> dates{&R::ruku_riqi};
    static constexpr std::array<double R::*, 2> numbers{&R::kucun_num, &R::chuku_price};
    static constexpr std::array<int R::*, 1> ints{&R::ruku_id};
};

} // namespace record_field_parts

template <>
struct record_fields<jgshipin_caigou> {
    using R = jgshipin_caigou;
    using purchase = record_field_parts::purchase<R>;
    static constexpr auto texts = purchase::texts;
    static constexpr auto dates = purchase::dates;
    static constexpr auto numbers = purchase::numbers;
    static constexpr auto ints =
        record_field_parts::join(purchase::ints, std::array<int R::*, 1>{&R::zhuangtai});
};

template <>
struct record_fields<jgshipin_ruku> {
    using R = jgshipin_ruku;
    using purchase = record_field_parts::purchase<R>;
    using lot = record_field_parts::lot<R>;
    static constexpr auto texts = record_field_parts::join(purchase::texts, lot::texts);
    static constexpr auto dates = record_field_parts::join(purchase::dates, lot::dates);
    static constexpr auto numbers = record_field_parts::join(purchase::numbers, lot::numbers);
    static constexpr auto ints = record_field_parts::join(purchase::ints, lot::ints);
};

template <>
struct record_fields<jgshipin_chuku> {
    using R = jgshipin_chuku;
    using purchase = record_field_parts::purchase<R>;
    using lot = record_field_parts::lot<R>;
    static constexpr auto texts = record_field_parts::join(
        purchase::texts, lot::texts,
        std::array<QString R::*, 4>{&R::chuku_yuanyin, &R::chuku_user, &R::ck_xiangmu,
                                    &R::ck_danhao});
    static constexpr auto dates = record_field_parts::join(
        purchase::dates, lot::dates, std::array<ado::ole_date R::*, 1>{&R::chuku_riqi});
    static constexpr auto numbers = record_field_parts::join(
        purchase::numbers, lot::numbers, std::array<double R::*, 1>{&R::chuku_num});
    static constexpr auto ints = record_field_parts::join(
        purchase::ints, lot::ints, std::array<int R::*, 1>{&R::chuku_id});
};
