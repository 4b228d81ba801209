#pragma once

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
