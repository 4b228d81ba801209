#include "data/doc/text_checks.h"

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/text_lengths.h"

#include <initializer_list>

namespace {

struct text_field {
    const char16_t* column;
    const QString& value;
};

QString first_too_long(QStringView table, std::initializer_list<text_field> fields)
{
    for (const text_field& f : fields) {
        const int length = text_length(table, f.column);
        if (length > 0 && f.value.size() > length)
            return QStringLiteral("保存失败:%1.%2的内容超过了%3个字符.")
                .arg(table, QString::fromUtf16(f.column))
                .arg(length);
    }
    return {};
}

// The material part every movement row copies, and the purchase fields its lots and
// stock-outs copy.
QString material_part(QStringView table, const jgshipin_info& r)
{
    return first_too_long(table, {{u"name", r.name},
                                  {u"danwei", r.danwei},
                                  {u"guige", r.guige},
                                  {u"type", r.type},
                                  {u"qiye_name", r.qiye_name},
                                  {u"cunfangdi", r.cunfangdi},
                                  {u"gonghuoshang", r.gonghuoshang},
                                  {u"ghs_lianxi", r.ghs_lianxi},
                                  {u"ghs_zhizhao", r.ghs_zhizhao},
                                  {u"ghs_xukezheng", r.ghs_xukezheng},
                                  {u"ghs_other_zheng", r.ghs_other_zheng}});
}

template <class R>
QString purchase_part(QStringView table, const R& r)
{
    QString refused = material_part(table, r);
    if (refused.isEmpty())
        refused = first_too_long(table, {{u"shengchan_pihao", r.shengchan_pihao},
                                         {u"caigou_user", r.caigou_user},
                                         {u"xiangmu", r.xiangmu},
                                         {u"danjuhao", r.danjuhao}});
    return refused;
}

} // namespace

QString over_long_text(const jgshipin_info& r)
{
    return material_part(u"shipin_info", r);
}

QString over_long_text(const jgshipin_caigou& r)
{
    return purchase_part(u"shipin_caigou", r);
}

QString over_long_text(const jgshipin_ruku& r)
{
    QString refused = purchase_part(u"shipin_ruku", r);
    if (refused.isEmpty())
        refused = first_too_long(u"shipin_ruku", {{u"ruku_user", r.ruku_user}});
    return refused;
}

QString over_long_text(const jgshipin_chuku& r)
{
    QString refused = purchase_part(u"shipin_chuku", r);
    if (refused.isEmpty())
        refused = first_too_long(u"shipin_chuku", {{u"ruku_user", r.ruku_user},
                                                   {u"chuku_yuanyin", r.chuku_yuanyin},
                                                   {u"chuku_user", r.chuku_user},
                                                   {u"ck_xiangmu", r.ck_xiangmu},
                                                   {u"ck_danhao", r.ck_danhao}});
    return refused;
}

QString over_long_text(const jggonghuoshang_info& r)
{
    return first_too_long(u"gonghuoshang_info", {{u"name", r.name},
                                                 {u"zhizhao", r.zhizhao},
                                                 {u"xukezheng", r.xukezheng},
                                                 {u"lianxi", r.lianxi},
                                                 {u"other_zheng", r.other_zheng}});
}

QString over_long_text(const jgxiangmu_info& r)
{
    return first_too_long(u"xiangmu_info", {{u"name", r.name}});
}

QString over_long_text(const jgchuku_xiangmu& r)
{
    return first_too_long(u"chuku_xiangmu", {{u"name", r.name}, {u"beizhu", r.beizhu}});
}

QString over_long_text(const jgmeiri_taizhang& r)
{
    return first_too_long(u"meiri_taizhang", {{u"xiangmu", r.xiangmu},
                                              {u"guanli_user", r.guanli_user},
                                              {u"chuhuo_user", r.chuhuo_user},
                                              {u"fenguan_lingdao", r.fenguan_lingdao},
                                              {u"shipu", r.shipu},
                                              {u"beizhu", r.beizhu}});
}

QString over_long_text(const jguser_type& r)
{
    return first_too_long(u"user_type", {{u"name", r.name}});
}

QString over_long_text(const jgUserInfo& r)
{
    return first_too_long(u"user_info", {{u"name", r.name}, {u"mima", r.mima}, {u"leibie", r.leibie}});
}

QString over_long_text(const QString& table, const jgshipin_type& r)
{
    return first_too_long(table, {{u"name", r.name}, {u"beizhu", r.beizhu}});
}
