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

// A record's texts against the columns they are written to, checked before anything is
// written, the first refused column in table order:
// - half a character (an unpaired UTF-16 surrogate, what a cut inside an emoji or a CJK
//   Extension B character leaves) is no text: the file database would keep bytes that no other
//   tool reads, and SQL Server a unit that is no character:
//   "保存失败:<screen>的<field>含有不完整的字符." (field_names.h);
// - U+0000, which a server's texts cannot hold (PostgreSQL refuses it), is refused on the file
//   database too, so a book can move to a server: "保存失败:<screen>的<field>含有空字符.";
// - a text longer than its column (text_lengths.h), which SQL Server would refuse, is refused
//   on the file database too: "保存失败:<screen>的<field>超过了<n>个字符.".
// An empty text when every text may be written. The dialogs' fields take no more than their
// column and never keep half a character at their limit (data_exchange::max_chars), so this is
// what another caller meets. For every record with a column table; a user also his password
// digest.
template <class R>
QString text_refusal(const R& r);
// A row of a name table (shipin_type, jiliangdanwei, guige_info).
QString text_refusal(const QString& table, const jgshipin_type& r);

// A change of the row opened as `opened`: only the texts it gives a new value are checked. One
// it leaves as opened is kept as stored, so a row that an earlier program stored with half a
// character (a name cut at its field's limit) still takes changes of its other columns where no
// screen can mend that text (a project's name, a purchase's project).
template <class R>
QString text_refusal(const R& r, const R& opened);

// The text with each unpaired surrogate replaced by U+FFFD, for texts that quote what is stored
// (the operation log) and so must be written whatever an earlier program stored.
QString with_whole_characters(QString text);
