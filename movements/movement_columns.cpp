/*
 * Builds the column tables of the purchase, lot and stock-out screens. Each column pairs a
 * heading, a width, a sort kind and a function that gives a record's cell text. List tables serve
 * the screens and pick tables the selection dialogs, while change tables add the fields only a
 * change dialog shows and rename columns to that dialog's captions. Each table is a function-local
 * static, built on the first call and handed out by reference afterwards, and a derived table
 * copies its base instead of sharing it.
 */
#include "movements/movement_columns.h"

#include "data/convert.h"
#include "data/money.h"

#include <initializer_list>

namespace {

QString day(const ado::ole_date& d)
{
    // Date cells sort as text, so this year-first form keeps them in calendar order as long as the
    // fields keep their width.
    return d.format(u"%Y-%m-%d");
}

// A list's columns, then those a change dialog shows beside them.
template <typename R>
column_table<R> followed_by(const column_table<R>& list, std::initializer_list<column_def<R>> more)
{
    // Copies the list table and appends the extra columns at its end, so the list columns keep
    // their positions.
    column_table<R> out = list;
    out.insert(out.end(), more);
    return out;
}

// The columns under the captions their change dialog gives the fields, where it names them
// otherwise than the list (a refusal there names what the user sees in the dialog).
struct caption_of {
    // The heading as the list shows it.
    const char16_t* heading;
    // The name the change dialog gives the same field.
    const char16_t* caption;
};
template <typename R>
column_table<R> under_captions(column_table<R> columns, std::initializer_list<caption_of> captions)
{
    // Headings are compared as text, not as pointers, and a column that no entry names keeps its
    // heading. A new caption is also checked against the later entries, so a caption equal to
    // another entry's heading would be renamed twice; none in these tables is.
    for (column_def<R>& c : columns)
        for (const caption_of& named : captions)
            if (QStringView(c.heading) == QStringView(named.heading))
                c.heading = named.caption;
    return columns;
}

// The fields every movement record carries, as cells.
template <typename R>
struct cells {
    // These are static members, so each can stand as a column's cell function without an object,
    // for any record type that has these fields.
    static QString caigou_id(const R& r) { return format_id(r.caigou_id); }
    static QString xiangmu(const R& r) { return r.xiangmu; }
    static QString name(const R& r) { return r.name; }
    static QString caigou_riqi(const R& r) { return day(r.caigou_riqi); }
    // Prices go through format_amount, while quantities go through format_amount_trimmed.
    static QString price(const R& r) { return format_amount(r.price); }
    static QString num(const R& r) { return format_amount_trimmed(r.num); }
    static QString danwei(const R& r) { return r.danwei; }
    static QString guige(const R& r) { return r.guige; }
    static QString cunfangdi(const R& r) { return r.cunfangdi; }
    static QString qiye_name(const R& r) { return r.qiye_name; }
    static QString gonghuoshang(const R& r) { return r.gonghuoshang; }
    static QString zhizhao(const R& r) { return r.ghs_zhizhao; }
    static QString xukezheng(const R& r) { return r.ghs_xukezheng; }
    static QString other_zheng(const R& r) { return r.ghs_other_zheng; }
    static QString lianxi(const R& r) { return r.ghs_lianxi; }
    static QString type(const R& r) { return r.type; }
    // The batch is written as a plain number, which the integer sort then reads whole.
    static QString pici(const R& r) { return QString::number(r.pici); }
    static QString baozhi_riqi(const R& r) { return day(r.baozhi_riqi); }
    static QString danjuhao(const R& r) { return r.danjuhao; }
    static QString caigou_user(const R& r) { return r.caigou_user; }
};

// And those of a lot (lots and stock-outs).
template <typename R>
struct lot_cells : cells<R> {
    // Inheriting cells lets L and O reach both the shared fields and the lot's fields through one
    // name.
    static QString ruku_id(const R& r) { return format_id(r.ruku_id); }
    static QString ruku_riqi(const R& r) { return day(r.ruku_riqi); }
    static QString kucun_num(const R& r) { return format_amount_trimmed(r.kucun_num); }
    static QString ruku_user(const R& r) { return r.ruku_user; }
};

// Short names for the sort kinds used in the table rows.
constexpr sort_kind integer = sort_kind::integer;
constexpr sort_kind number = sort_kind::number;
constexpr sort_kind text = sort_kind::text;

using P = cells<jgshipin_caigou>;
using L = lot_cells<jgshipin_ruku>;
using O = lot_cells<jgshipin_chuku>;

// Gives the name of the status code; the column sorts it as text.
QString status(const jgshipin_caigou& r)
{
    return get_caigou_status_name(r.zhuangtai);
}

} // namespace

const column_table<jgshipin_caigou>& purchase_list_columns()
{
    // The table has 21 columns with the status last: ids and the batch sort as integers, prices
    // and amounts as numbers, and dates and names as text.
    static const column_table<jgshipin_caigou> t{
        {u"采购编号/流水号", 150, integer, P::caigou_id},
        {u"项目", 100, text, P::xiangmu},
        {u"物资名称", 100, text, P::name},
        {u"采购日期", 100, text, P::caigou_riqi},
        {u"采购单价", 100, number, P::price},
        {u"采购数量", 100, number, P::num},
        {u"计量单位", 100, text, P::danwei},
        {u"规格", 100, text, P::guige},
        {u"物资存放地点", 100, text, P::cunfangdi},
        {u"生产企业", 100, text, P::qiye_name},
        {u"供货商", 100, text, P::gonghuoshang},
        {u"供货商执照", 100, text, P::zhizhao},
        {u"供货商许可证", 100, text, P::xukezheng},
        {u"供货商其它凭证", 100, text, P::other_zheng},
        {u"供货商联系方式", 100, text, P::lianxi},
        {u"物资类别", 100, text, P::type},
        {u"批次", 100, integer, P::pici},
        {u"保质日期", 100, text, P::baozhi_riqi},
        {u"单据号", 100, text, P::danjuhao},
        {u"采购人员", 100, text, P::caigou_user},
        {u"记录状态", 100, text, status},
    };
    return t;
}

const column_table<jgshipin_caigou>& purchase_pick_columns()
{
    static const column_table<jgshipin_caigou> t = [] {
        column_table<jgshipin_caigou> columns = purchase_list_columns();
        // Drops the last column, which is the status only while the status stays last in the list
        // table.
        columns.pop_back(); // no status: every purchase listed is 未入库
        // The first column is the purchase id.
        columns.front().width = 120;
        return columns;
    }();
    return t;
}

const column_table<jgshipin_ruku>& stock_in_list_columns()
{
    // The lot's own id leads, and the purchase id it came from follows the supplier and category
    // columns. This table shows danjuhao under 入库单据号.
    static const column_table<jgshipin_ruku> t{
        {u"入库编号/流水号", 150, integer, L::ruku_id},
        {u"入库单据号", 120, text, L::danjuhao},
        {u"项目", 100, text, L::xiangmu},
        {u"物资名称", 100, text, L::name},
        {u"采购日期", 100, text, L::caigou_riqi},
        {u"采购单价", 100, number, L::price},
        {u"采购数量", 100, number, L::num},
        {u"入库日期", 100, text, L::ruku_riqi},
        {u"库存还剩", 100, number, L::kucun_num},
        {u"计量单位", 100, text, L::danwei},
        {u"规格", 100, text, L::guige},
        {u"物资存放地点", 100, text, L::cunfangdi},
        {u"生产企业", 100, text, L::qiye_name},
        {u"供货商", 100, text, L::gonghuoshang},
        {u"供货商执照", 100, text, L::zhizhao},
        {u"供货商许可证", 100, text, L::xukezheng},
        {u"供货商其它凭证", 100, text, L::other_zheng},
        {u"供货商联系方式", 100, text, L::lianxi},
        {u"物资类别", 100, text, L::type},
        {u"采购编号/流水号", 150, integer, L::caigou_id},
        {u"批次", 100, integer, L::pici},
        {u"保质日期", 100, text, L::baozhi_riqi},
        {u"采购人员", 100, text, L::caigou_user},
        {u"入库人员", 100, text, L::ruku_user},
    };
    return t;
}

const column_table<jgshipin_caigou>& purchase_change_columns()
{
    // The list's columns, then the production date and batch number, with five headings renamed to
    // the purchase change dialog's captions.
    static const column_table<jgshipin_caigou> t = under_captions(
        followed_by(purchase_list_columns(),
                    {{u"生产日期", 100, text, [](const jgshipin_caigou& r) { return day(r.shengchan_riqi); }},
                     {u"生产批号", 100, text, [](const jgshipin_caigou& r) { return r.shengchan_pihao; }}}),
        {{u"物资名称", u"名称"},
         {u"物资存放地点", u"存放地点"},
         {u"项目", u"所属项目"},
         {u"采购单价", u"单价"},
         {u"供货商其它凭证", u"供货商其它证件"}});
    return t;
}

const column_table<jgshipin_ruku>& stock_in_change_columns()
{
    // Adds the stock-out unit price a lot carries, and also renames 库存还剩 to 库存.
    static const column_table<jgshipin_ruku> t = under_captions(
        followed_by(stock_in_list_columns(),
                    {{u"出库单价", 100, number,
                      [](const jgshipin_ruku& r) { return format_amount(r.chuku_price); }}}),
        {{u"物资名称", u"名称"},
         {u"物资存放地点", u"存放地点"},
         {u"项目", u"所属项目"},
         {u"采购单价", u"单价"},
         {u"供货商其它凭证", u"供货商其它证件"},
         {u"库存还剩", u"库存"}});
    return t;
}

const column_table<jgshipin_ruku>& stock_in_pick_columns()
{
    // Written out instead of derived from the list table: it drops the purchase id, moves danjuhao
    // down under 单据号 and narrows the first column to 120.
    static const column_table<jgshipin_ruku> t{
        {u"入库编号/流水号", 120, integer, L::ruku_id},
        {u"项目", 100, text, L::xiangmu},
        {u"物资名称", 100, text, L::name},
        {u"采购日期", 100, text, L::caigou_riqi},
        {u"采购单价", 100, number, L::price},
        {u"采购数量", 100, number, L::num},
        {u"入库日期", 100, text, L::ruku_riqi},
        {u"库存还剩", 100, number, L::kucun_num},
        {u"计量单位", 100, text, L::danwei},
        {u"规格", 100, text, L::guige},
        {u"物资存放地点", 100, text, L::cunfangdi},
        {u"生产企业", 100, text, L::qiye_name},
        {u"供货商", 100, text, L::gonghuoshang},
        {u"供货商执照", 100, text, L::zhizhao},
        {u"供货商许可证", 100, text, L::xukezheng},
        {u"供货商其它凭证", 100, text, L::other_zheng},
        {u"供货商联系方式", 100, text, L::lianxi},
        {u"物资类别", 100, text, L::type},
        {u"批次", 100, integer, L::pici},
        {u"保质日期", 100, text, L::baozhi_riqi},
        {u"单据号", 100, text, L::danjuhao},
        {u"采购人员", 100, text, L::caigou_user},
        {u"入库人员", 100, text, L::ruku_user},
    };
    return t;
}

const column_table<jgshipin_chuku>& stock_out_list_columns()
{
    // The stock-out's own fields come from lambdas because lot_cells has none of them. 出库单据号 is
    // the stock-out's ck_danhao, while 入库单据号 further on is the lot's danjuhao.
    static const column_table<jgshipin_chuku> t{
        {u"出库编号/流水号", 150, integer, [](const jgshipin_chuku& r) { return format_id(r.chuku_id); }},
        {u"出库单据号", 120, text, [](const jgshipin_chuku& r) { return r.ck_danhao; }},
        {u"项目", 100, text, O::xiangmu},
        {u"物资名称", 100, text, O::name},
        {u"采购日期", 100, text, O::caigou_riqi},
        {u"采购单价", 100, number, O::price},
        {u"采购数量", 100, number, O::num},
        {u"入库日期", 100, text, O::ruku_riqi},
        {u"出库日期", 100, text, [](const jgshipin_chuku& r) { return day(r.chuku_riqi); }},
        {u"出库数量", 100, number,
         [](const jgshipin_chuku& r) { return format_amount_trimmed(r.chuku_num); }},
        {u"出库单价", 100, number, [](const jgshipin_chuku& r) { return format_amount(r.chuku_price); }},
        {u"库存还剩", 100, number, O::kucun_num},
        {u"出库原因", 100, text, [](const jgshipin_chuku& r) { return r.chuku_yuanyin; }},
        {u"计量单位", 100, text, O::danwei},
        {u"规格", 100, text, O::guige},
        {u"物资存放地点", 100, text, O::cunfangdi},
        {u"生产企业", 100, text, O::qiye_name},
        {u"供货商", 100, text, O::gonghuoshang},
        {u"供货商执照", 100, text, O::zhizhao},
        {u"供货商许可证", 100, text, O::xukezheng},
        {u"供货商其它凭证", 100, text, O::other_zheng},
        {u"供货商联系方式", 100, text, O::lianxi},
        {u"物资类别", 100, text, O::type},
        {u"采购编号/流水号", 150, integer, O::caigou_id},
        {u"批次", 100, integer, O::pici},
        {u"保质日期", 100, text, O::baozhi_riqi},
        {u"入库编号/流水号", 150, integer, O::ruku_id},
        {u"入库单据号", 120, text, O::danjuhao},
        {u"采购人员", 100, text, O::caigou_user},
        {u"入库人员", 100, text, O::ruku_user},
        {u"出库人员", 100, text, [](const jgshipin_chuku& r) { return r.chuku_user; }},
    };
    return t;
}

const column_table<jgshipin_chuku>& stock_out_change_columns()
{
    // Adds the stock-out's own project ck_xiangmu beside the lot's 项目, which is renamed 所属项目.
    // Unlike the other change tables, 采购单价 keeps its list heading here.
    static const column_table<jgshipin_chuku> t = under_captions(
        followed_by(stock_out_list_columns(),
                    {{u"出库项目", 100, text, [](const jgshipin_chuku& r) { return r.ck_xiangmu; }}}),
        {{u"物资名称", u"名称"},
         {u"物资存放地点", u"存放地点"},
         {u"项目", u"所属项目"},
         {u"供货商其它凭证", u"供货商其它证件"},
         {u"库存还剩", u"库存"}});
    return t;
}
