#pragma once

#include <QString>

// One supplier (table gonghuoshang_info).
struct jggonghuoshang_info {
    int id = -1;
    QString name;
    QString lianxi;
    QString zhizhao;
    QString xukezheng;
    QString other_zheng;
};
