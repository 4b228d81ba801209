#pragma once

#include <utility>

// The start-up upgrade's nine probes, as it sends them: each fails only when a column or table
// of the current schema is missing.
inline const char16_t* const upgrade_probes[] = {
    u"Select * From shipin_info Where baozhi_days=2",
    u"Select * From meiri_taizhang Where beizhu=''",
    u"Select * From shipin_chuku Where ck_danhao=''",
    u"Select * From shipin_chuku Where ck_xiangmu=''",
    u"Select * From shipin_caigou Where guige=''",
    u"Select * From user_info Where leibie='1'",
    u"Select * From gonghuoshang_info Where id=-1",
    u"Select * From shipin_caigou  Where shengchan_pihao=''",
    u"Select * From shipin_ruku Where chuku_price=1",
};

// The indexes of the reports' and lists' filters, as (table, name): older databases lack them
// and the upgrade adds them. SQLite compares index names without regard to case.
inline const std::pair<const char16_t*, const char16_t*> report_indexes[] = {
    {u"shipin_caigou", u"ix_shipin_caigou_xiangmu_caigou_riqi"},
    {u"shipin_caigou", u"ix_shipin_caigou_caigou_riqi"},
    {u"shipin_ruku", u"ix_shipin_ruku_xiangmu_ruku_riqi"},
    {u"shipin_ruku", u"ix_shipin_ruku_xiangmu_caigou_riqi"},
    {u"shipin_ruku", u"ix_shipin_ruku_ruku_riqi"},
    {u"shipin_ruku", u"ix_shipin_ruku_caigou_riqi"},
    {u"shipin_chuku", u"ix_shipin_chuku_xiangmu_chuku_riqi"},
    {u"shipin_chuku", u"ix_shipin_chuku_chuku_riqi"},
    {u"shipin_chuku", u"ix_shipin_chuku_caigou_riqi"},
    {u"shipin_chuku", u"ix_shipin_chuku_ruku_riqi"},
};
