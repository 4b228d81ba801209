#pragma once

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_ruku.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/records/record_columns.h"

// The column tables of the materials, the three movement tables, the daily ledger, the
// reference tables, users and user types.

// The parts the material and movement writes name.
namespace movement_part {
enum : column_parts {
    key = 1 << 0,           // the row's own id: the insert gives it, nothing writes it
    material_ids = 1 << 1,  // shipin_id and ghs_id of a movement, a material's ghs_id
    material = 1 << 2,      // the material's texts, storage place, production date and batch
    purchase = 1 << 3,      // the purchase fields, a purchase's own or a copy
    purchase_link = 1 << 4, // a lot's or stock-out's caigou_id
    guige = 1 << 5,         // each operation writes the 规格 on its own terms
    status = 1 << 6,        // a purchase's status: the stock-in operations own it
    lot = 1 << 7,           // the lot fields, a lot's own or a copy
    lot_link = 1 << 8,      // a stock-out's ruku_id
    stock_out = 1 << 9,     // a stock-out's own fields
    keeping = 1 << 10,      // a material's days of keeping
    // The copies down the chain. No write names these: each says which change carries the
    // column into the rows that copy it, so a column declared with one is copied by that
    // change (record_rows.h, changed_copies_of).
    material_copy = 1 << 11, // a material change rewrites it in the material's movement rows
    purchase_copy = 1 << 12, // a purchase change rewrites it in its lots and stock-outs
};

// What a lot takes from its purchase when it is made, and a stock-out from its lot: every
// column of these parts, from the column of the same name (record_copies.h).
constexpr column_parts purchase_in_lot = material_ids | material | purchase | purchase_link | guige;
constexpr column_parts lot_in_stock_out = purchase_in_lot | lot | lot_link;
}

namespace record_table_parts {

// The columns a material's own row and every movement row share.
template <class R>
constexpr std::array<record_column<R>, 12> material_columns(column_parts id_part)
{
    using c = columns_of<R>;
    using namespace movement_part;
    // A movement row's storage place is its own against its material, its purchase's copy
    // against the purchase; a purchase never moves to another supplier.
    constexpr column_parts copied = material | material_copy | purchase_copy;
    return {c::key(u"shipin_id", &R::shipin_id, id_part),
            c::shared_text(u"name", &R::name, copied),
            c::shared_text(u"danwei", &R::danwei, copied),
            c::shared_text(u"cunfangdi", &R::cunfangdi, material | purchase_copy),
            c::shared_text(u"ghs_lianxi", &R::ghs_lianxi, copied),
            c::shared_text(u"ghs_other_zheng", &R::ghs_other_zheng, copied),
            c::shared_text(u"ghs_xukezheng", &R::ghs_xukezheng, copied),
            c::shared_text(u"ghs_zhizhao", &R::ghs_zhizhao, copied),
            c::shared_text(u"gonghuoshang", &R::gonghuoshang, copied),
            c::key(u"ghs_id", &R::ghs_id, material_ids | material_copy),
            c::shared_text(u"qiye_name", &R::qiye_name, copied),
            c::shared_text(u"type", &R::type, copied)};
}

// The material part with its production date and batch, and the purchase fields: what every
// movement table stores alike. caigou_id is the purchase's key and its lots' and stock-outs'
// link. The quantity and price are no copies a purchase change compares: they follow it with
// the stock shift whatever they were.
template <class R>
constexpr auto purchase_columns(column_parts caigou_id_part)
{
    using c = columns_of<R>;
    using namespace movement_part;
    return join_arrays(
        material_columns<R>(material_ids),
        std::array<record_column<R>, 12>{
            c::date(u"shengchan_riqi", &R::shengchan_riqi, material | purchase_copy),
            c::text(u"shengchan_pihao", &R::shengchan_pihao, material | purchase_copy),
            c::key(u"caigou_id", &R::caigou_id, caigou_id_part),
            c::shared_text(u"xiangmu", &R::xiangmu, purchase | purchase_copy),
            c::text(u"danjuhao", &R::danjuhao, purchase | purchase_copy),
            c::shared_text(u"caigou_user", &R::caigou_user, purchase | purchase_copy),
            c::date(u"caigou_riqi", &R::caigou_riqi, purchase | purchase_copy),
            c::date(u"baozhi_riqi", &R::baozhi_riqi, purchase | purchase_copy),
            c::number(u"num", &R::num, purchase),
            c::number(u"price", &R::price, purchase),
            c::integer(u"pici", &R::pici, purchase | purchase_copy),
            c::shared_text(u"guige", &R::guige, guige | material_copy | purchase_copy)});
}

// The lot fields a stock-in stores and its stock-outs copy.
template <class R>
constexpr std::array<record_column<R>, 5> lot_columns(column_parts ruku_id_part)
{
    using c = columns_of<R>;
    using namespace movement_part;
    return {c::key(u"ruku_id", &R::ruku_id, ruku_id_part),
            c::shared_text(u"ruku_user", &R::ruku_user, lot),
            c::date(u"ruku_riqi", &R::ruku_riqi, lot),
            c::number(u"kucun_num", &R::kucun_num, lot),
            c::number(u"chuku_price", &R::chuku_price, lot)};
}

} // namespace record_table_parts

template <>
struct record_table<jgshipin_info> {
    using R = jgshipin_info;
    static constexpr const char16_t* table = u"shipin_info";
    static constexpr auto columns = join_arrays(
        record_table_parts::material_columns<R>(movement_part::key),
        std::array<record_column<R>, 2>{
            columns_of<R>::integer(u"baozhi_days", &R::baozhi_days, movement_part::keeping),
            columns_of<R>::text(u"guige", &R::guige,
                                movement_part::guige | movement_part::material_copy)});
};

template <>
struct record_table<jgshipin_caigou> {
    using R = jgshipin_caigou;
    static constexpr const char16_t* table = u"shipin_caigou";
    static constexpr auto columns = join_arrays(
        record_table_parts::purchase_columns<R>(movement_part::key),
        std::array<record_column<R>, 1>{columns_of<R>::integer(
            u"zhuangtai", &R::zhuangtai, movement_part::status, false)});
};

template <>
struct record_table<jgshipin_ruku> {
    using R = jgshipin_ruku;
    static constexpr const char16_t* table = u"shipin_ruku";
    static constexpr auto columns =
        join_arrays(record_table_parts::purchase_columns<R>(movement_part::purchase_link),
                     record_table_parts::lot_columns<R>(movement_part::key));
};

template <>
struct record_table<jgshipin_chuku> {
    using R = jgshipin_chuku;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"shipin_chuku";
    static constexpr auto columns = join_arrays(
        record_table_parts::purchase_columns<R>(movement_part::purchase_link),
        record_table_parts::lot_columns<R>(movement_part::lot_link),
        std::array<record_column<R>, 7>{
            c::key(u"chuku_id", &R::chuku_id, movement_part::key),
            c::date(u"chuku_riqi", &R::chuku_riqi, movement_part::stock_out),
            c::shared_text(u"chuku_user", &R::chuku_user, movement_part::stock_out),
            c::number(u"chuku_num", &R::chuku_num, movement_part::stock_out),
            c::shared_text(u"chuku_yuanyin", &R::chuku_yuanyin, movement_part::stock_out),
            c::shared_text(u"ck_xiangmu", &R::ck_xiangmu, movement_part::stock_out),
            c::text(u"ck_danhao", &R::ck_danhao, movement_part::stock_out)});
};

// The parts of a day of the daily ledger.
namespace day_part {
enum : column_parts {
    key = 1 << 0,     // project and day find the row
    entries = 1 << 1, // what the user enters
    figures = 1 << 2, // spending and remainder: every 统计 computes them anew
};
}

template <>
struct record_table<jgmeiri_taizhang> {
    using R = jgmeiri_taizhang;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"meiri_taizhang";
    static constexpr std::array<record_column<R>, 12> columns{
        c::date(u"riqi", &R::riqi, day_part::key, false),
        c::text(u"xiangmu", &R::xiangmu, day_part::key, false),
        c::integer(u"yinggai_renshu", &R::yinggai_renshu, day_part::entries),
        c::integer(u"shiji_renshu", &R::shiji_renshu, day_part::entries),
        c::number(u"shiji_zhichu_num", &R::shiji_zhichu_num, day_part::figures, false),
        c::number(u"shengyu_num", &R::shengyu_num, day_part::figures, false),
        c::number(u"price", &R::price, day_part::entries),
        c::text(u"guanli_user", &R::guanli_user, day_part::entries),
        c::text(u"shipu", &R::shipu, day_part::entries),
        c::text(u"chuhuo_user", &R::chuhuo_user, day_part::entries),
        c::text(u"fenguan_lingdao", &R::fenguan_lingdao, day_part::entries),
        c::text(u"beizhu", &R::beizhu, day_part::entries)};
};

// The parts of the reference tables' rows.
namespace reference_part {
enum : column_parts {
    key = 1 << 0,     // the id the insert gives
    name = 1 << 1,    // the name the insert writes (and a supplier's change)
    details = 1 << 2, // what the row says besides
};
}

// A supplier's id and texts are copied into its materials and their movement rows, each into
// the column named by copied_to (the material part's supplier group).
template <>
struct record_table<jggonghuoshang_info> {
    using R = jggonghuoshang_info;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"gonghuoshang_info";
    static constexpr std::array<record_column<R>, 6> columns{
        c::key(u"id", &R::id, reference_part::key).copied_to(u"ghs_id"),
        c::text(u"name", &R::name, reference_part::name).copied_to(u"gonghuoshang"),
        c::text(u"lianxi", &R::lianxi, reference_part::details).copied_to(u"ghs_lianxi"),
        c::text(u"other_zheng", &R::other_zheng, reference_part::details)
            .copied_to(u"ghs_other_zheng"),
        c::text(u"xukezheng", &R::xukezheng, reference_part::details).copied_to(u"ghs_xukezheng"),
        c::text(u"zhizhao", &R::zhizhao, reference_part::details).copied_to(u"ghs_zhizhao")};
};

template <>
struct record_table<jgxiangmu_info> {
    using R = jgxiangmu_info;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"xiangmu_info";
    static constexpr std::array<record_column<R>, 3> columns{
        c::text(u"name", &R::name, reference_part::name),
        c::integer(u"xuesheng_num", &R::xuesheng_num, reference_part::details),
        c::number(u"price", &R::price, reference_part::details)};
};

template <>
struct record_table<jgchuku_xiangmu> {
    using R = jgchuku_xiangmu;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"chuku_xiangmu";
    static constexpr std::array<record_column<R>, 3> columns{
        c::key(u"id", &R::id, reference_part::key),
        c::text(u"name", &R::name, reference_part::name),
        c::text(u"beizhu", &R::beizhu, reference_part::details)};
};

// The name tables: categories, units and specifications are three tables of one record, alike
// column by column; `table` names the first, and a length check names the table it writes.
// A specification's id is read by its loader: the other two tables have none.
template <>
struct record_table<jgshipin_type> {
    using R = jgshipin_type;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"shipin_type";
    static constexpr std::array<record_column<R>, 2> columns{
        c::text(u"name", &R::name, reference_part::name),
        c::text(u"beizhu", &R::beizhu, reference_part::details)};
};

// The parts of user types and users. A user's password digest is no column here: the password
// operations alone write it, and only the sign-in reads it.
namespace user_part {
enum : column_parts {
    name = 1 << 0,   // the name the insert writes
    rights = 1 << 1, // a type's permission word
    type = 1 << 2,   // a user's type
};
}

template <>
struct record_table<jguser_type> {
    using R = jguser_type;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"user_type";
    static constexpr std::array<record_column<R>, 2> columns{
        c::text(u"name", &R::name, user_part::name),
        c::word(u"quanxian", &R::quanxian, user_part::rights)};
};

template <>
struct record_table<jgUserInfo> {
    using R = jgUserInfo;
    using c = columns_of<R>;
    static constexpr const char16_t* table = u"user_info";
    static constexpr std::array<record_column<R>, 2> columns{
        c::text(u"name", &R::name, user_part::name),
        c::text(u"leibie", &R::leibie, user_part::type)};
};
