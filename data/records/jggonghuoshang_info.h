#pragma once

#include <QString>

#include <cstdint>

// One supplier (table gonghuoshang_info).
struct jggonghuoshang_info {
    std::int64_t id = -1;
    QString name;
    QString lianxi;
    QString zhizhao;
    QString xukezheng;
    QString other_zheng;

    // Every field is a column: a change checks the stored row against the list's record so.
    friend bool operator==(const jggonghuoshang_info&, const jggonghuoshang_info&) = default;
};
