#pragma once

// The material the data tests add, with every field its movement rows copy filled in.

#include "data/records/jgshipin_info.h"

#include <QString>

inline jgshipin_info sample_material(const QString& name, int ghs_id = 3)
{
    jgshipin_info m;
    m.name = name;
    m.danwei = QStringLiteral("公斤");
    m.guige = QStringLiteral("50kg/袋");
    m.type = QStringLiteral("粮油");
    m.qiye_name = QStringLiteral("五常米业");
    m.cunfangdi = QStringLiteral("一号库");
    m.baozhi_days = 180;
    m.ghs_id = ghs_id;
    m.gonghuoshang = QStringLiteral("粮油公司");
    m.ghs_lianxi = QStringLiteral("电话 1234");
    m.ghs_zhizhao = QStringLiteral("执照 A");
    m.ghs_xukezheng = QStringLiteral("许可 B");
    m.ghs_other_zheng = QStringLiteral("其他 C");
    return m;
}

// The tables whose rows hold copies of a material's fields.
inline constexpr const char16_t* material_copy_tables[] = {u"shipin_caigou", u"shipin_ruku",
                                                           u"shipin_chuku"};
