/*
 * Turns table and column names into the texts a user sees: the screen that keeps a table's rows,
 * and a column's caption on it. Two static tables are scanned in order with case-insensitive
 * comparison, and a name that neither lists comes back as it was given. Caption entries name their
 * tables as a blank-separated list, so one entry serves several tables, and the first entry that
 * matches both column and table decides. field_name joins the two lookups with 的.
 */
#include "data/doc/field_names.h"

namespace {

// One entry per table: the table name and the ribbon text of its screen.
struct screen_entry {
    const char16_t* table;
    const char16_t* screen;
};

// The ribbon text of the screen that keeps each table's rows.
const screen_entry screens[] = {
    {u"shipin_type", u"物资类别"},
    {u"jiliangdanwei", u"计量单位"},
    {u"guige_info", u"规格信息"},
    {u"chuku_xiangmu", u"出库项目信息"},
    {u"xiangmu_info", u"项目信息"},
    {u"gonghuoshang_info", u"供货商基本信息"},
    {u"shipin_info", u"物资基本信息"},
    {u"shipin_caigou", u"物资采购"},
    {u"shipin_ruku", u"物资入库"},
    {u"shipin_chuku", u"物资出库"},
    {u"meiri_taizhang", u"每日台账"},
    {u"user_info", u"用户管理"},
    {u"user_type", u"用户类别管理"},
    {u"caozuo_jilu", u"操作记录"},
};

// The caption of one column name in each table listed in tables.
struct column_entry {
    const char16_t* tables; // the tables it is said so of, separated by blanks
    const char16_t* column;
    const char16_t* caption;
};

// Shared table lists, used by several caption entries below. Because the first matching entry
// wins, a table-specific entry placed before a shared one overrides it: shipin_info.name gets 名称,
// but shipin_caigou.name falls through to movements and gets 物资名称.
constexpr const char16_t* name_tables = u"shipin_type jiliangdanwei guige_info chuku_xiangmu";
constexpr const char16_t* movements = u"shipin_caigou shipin_ruku shipin_chuku";
constexpr const char16_t* material_and_movements =
    u"shipin_info shipin_caigou shipin_ruku shipin_chuku";
constexpr const char16_t* lots_and_stock_outs = u"shipin_ruku shipin_chuku";

// The captions of the columns' fields (or, for what no field shows, their list headings); the
// first entry that names the table wins.
const column_entry captions[] = {
    {name_tables, u"name", u"名称"},
    {name_tables, u"beizhu", u"备注"},

    {u"xiangmu_info", u"name", u"名称"},
    {u"xiangmu_info", u"xuesheng_num", u"人数"},
    {u"xiangmu_info", u"price", u"每人每天补助金额"},

    {u"gonghuoshang_info", u"name", u"供货商名称"},
    {u"gonghuoshang_info", u"xukezheng", u"供货商许可证"},
    {u"gonghuoshang_info", u"zhizhao", u"供货商执照"},
    {u"gonghuoshang_info", u"other_zheng", u"供货商其它证件"},
    {u"gonghuoshang_info", u"lianxi", u"供货商联系方式"},

    {u"shipin_info", u"name", u"名称"},
    {u"shipin_info", u"baozhi_days", u"保质天数"},
    {movements, u"name", u"物资名称"},
    {material_and_movements, u"danwei", u"计量单位"},
    {material_and_movements, u"cunfangdi", u"存放地点"},
    {material_and_movements, u"qiye_name", u"生产企业"},
    {material_and_movements, u"gonghuoshang", u"供货商"},
    {material_and_movements, u"ghs_id", u"供货商"},
    {material_and_movements, u"ghs_zhizhao", u"供货商执照"},
    {material_and_movements, u"ghs_xukezheng", u"供货商许可证"},
    {material_and_movements, u"ghs_other_zheng", u"供货商其它凭证"},
    {material_and_movements, u"ghs_lianxi", u"供货商联系方式"},
    {material_and_movements, u"type", u"物资类别"},
    {material_and_movements, u"guige", u"规格"},

    {movements, u"shengchan_riqi", u"生产日期"},
    {movements, u"shengchan_pihao", u"生产批号"},
    {movements, u"caigou_id", u"采购编号/流水号"},
    {movements, u"xiangmu", u"项目"},
    {movements, u"caigou_user", u"采购人员"},
    {movements, u"caigou_riqi", u"采购日期"},
    {movements, u"baozhi_riqi", u"保质日期"},
    {movements, u"num", u"采购数量"},
    {movements, u"price", u"采购单价"},
    {movements, u"pici", u"批次"},
    {u"shipin_caigou", u"danjuhao", u"单据号"},
    {u"shipin_caigou", u"zhuangtai", u"记录状态"},

    {lots_and_stock_outs, u"danjuhao", u"入库单据号"},
    {lots_and_stock_outs, u"ruku_id", u"入库编号/流水号"},
    {lots_and_stock_outs, u"ruku_user", u"入库人员"},
    {lots_and_stock_outs, u"ruku_riqi", u"入库日期"},
    {lots_and_stock_outs, u"kucun_num", u"库存还剩"},
    {lots_and_stock_outs, u"chuku_price", u"出库单价"},

    {u"shipin_chuku", u"chuku_id", u"出库编号/流水号"},
    {u"shipin_chuku", u"chuku_riqi", u"出库日期"},
    {u"shipin_chuku", u"chuku_yuanyin", u"出库原因"},
    {u"shipin_chuku", u"chuku_num", u"出库数量"},
    {u"shipin_chuku", u"chuku_user", u"出库人员"},
    {u"shipin_chuku", u"ck_xiangmu", u"出库项目"},
    {u"shipin_chuku", u"ck_danhao", u"出库单据号"},

    {u"meiri_taizhang", u"riqi", u"日期"},
    {u"meiri_taizhang", u"xiangmu", u"项目"},
    {u"meiri_taizhang", u"yinggai_renshu", u"应用餐人数"},
    {u"meiri_taizhang", u"shiji_renshu", u"实际餐人数"},
    {u"meiri_taizhang", u"price", u"每人每天补助"},
    {u"meiri_taizhang", u"shiji_zhichu_num", u"实际支付"},
    {u"meiri_taizhang", u"shengyu_num", u"余额"},
    {u"meiri_taizhang", u"guanli_user", u"管理人员"},
    {u"meiri_taizhang", u"chuhuo_user", u"出货人员"},
    {u"meiri_taizhang", u"fenguan_lingdao", u"分管领导"},
    {u"meiri_taizhang", u"shipu", u"当日食谱"},
    {u"meiri_taizhang", u"beizhu", u"备注信息"},

    {u"user_info", u"name", u"用户名称"},
    {u"user_info", u"leibie", u"用户类别"},
    {u"user_info", u"mima", u"密码"},
    {u"user_type", u"name", u"类别名称"},
    {u"user_type", u"quanxian", u"拥有的权限"},

    {u"caozuo_jilu", u"riqi", u"日期"},
    {u"caozuo_jilu", u"fangshi", u"方式"},
    {u"caozuo_jilu", u"neirong", u"内容"},
    {u"caozuo_jilu", u"caozuo_user", u"人员"},
    {u"caozuo_jilu", u"beizhu", u"备注"},
};

// A whole-word match against the blank-separated list, ignoring case, so a table whose name only
// starts like a listed one (shipin_chuku_x against shipin_chuku) does not match.
bool names(const char16_t* tables, QStringView table)
{
    for (const QStringView t : QStringView(tables).tokenize(u' '))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// A linear scan that returns the first entry equal to table ignoring case; an unknown table such
// as "foo" comes back as "foo".
QString screen_name(QStringView table)
{
    for (const screen_entry& s : screens)
        if (table.compare(QStringView(s.table), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.screen);
    return table.toString();
}

// Both the column and the table must match the same entry. An unknown column comes back as its own
// name, so field_name then gives "<screen>的<column>".
QString field_caption(QStringView table, QStringView column)
{
    for (const column_entry& c : captions)
        if (column.compare(QStringView(c.column), Qt::CaseInsensitive) == 0 && names(c.tables, table))
            return QString::fromUtf16(c.caption);
    return column.toString();
}

// Lookups ignore case, so field_name("SHIPIN_TYPE", "Name") also gives 物资类别的名称.
QString field_name(QStringView table, QStringView column)
{
    return screen_name(table) + u'的' + field_caption(table, column);
}
