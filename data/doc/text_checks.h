#pragma once

#include <QString>

struct jgchuku_xiangmu;
struct jggonghuoshang_info;
struct jgmeiri_taizhang;
struct jgshipin_caigou;
struct jgshipin_chuku;
struct jgshipin_info;
struct jgshipin_ruku;
struct jgshipin_type;
struct jguser_type;
struct jgUserInfo;
struct jgxiangmu_info;

// A record's texts against the lengths of the columns they are written to (text_lengths.h),
// checked before anything is written, so a text that SQL Server would refuse is refused on the
// file database too: "保存失败:<table>.<column>的内容超过了<n>个字符.", or an empty text when
// every text fits. The dialogs limit their fields to the same lengths, so this is what another
// caller meets.
QString over_long_text(const jgshipin_info& r);
QString over_long_text(const jgshipin_caigou& r);
QString over_long_text(const jgshipin_ruku& r);
QString over_long_text(const jgshipin_chuku& r);
QString over_long_text(const jggonghuoshang_info& r);
QString over_long_text(const jgxiangmu_info& r);
QString over_long_text(const jgchuku_xiangmu& r);
QString over_long_text(const jgmeiri_taizhang& r);
QString over_long_text(const jguser_type& r);
QString over_long_text(const jgUserInfo& r);
// A row of a name table (shipin_type, jiliangdanwei, guige_info).
QString over_long_text(const QString& table, const jgshipin_type& r);
