#pragma once

#include "platform/ado/ole_date.h"
#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QString>

#include <cstdint>

// Column values into record fields, and ids, amounts, states and permission bits into the
// texts the system shows. Pure functions; none depends on the process locale.

// By tag: 16-bit tags (VT_I2, VT_BOOL, VT_UI2) signed, so true gives -1; 8-bit tags unsigned;
// 32-bit tags (VT_I4, VT_UI4, VT_INT) signed; reals rounded as trunc(x + 0.5) (2.5 -> 3,
// -2.5 -> -2), saturating at the int range (NaN gives 0); VT_CY and VT_DECIMAL rounded half to
// even; texts read as an optional sign and decimal digits after leading white space (no digits
// give 0), saturating at the int range. Any other tag (null, dates, 64-bit integers) gives 0.
// Throws ado::database_error (overflow) when a currency or decimal does not fit an int, as the
// platform's conversion does.
int variant_to_int(const ado::variant& value);

// Integer tags as variant_to_int reads them, reals and decimals as they are, currency divided
// by 10000, texts read as a C-locale floating-point prefix (nothing readable gives 0.0; beyond
// the double range gives an infinity of that sign), any other tag 0.0.
double variant_to_double(const ado::variant& value);

// The text of a value, trimmed at both ends: integers as decimals, VT_R4 with four and VT_R8
// and VT_DECIMAL with eight decimals, VT_CY exactly (two decimals at least, up to four),
// VT_DATE as "%Y-%m-%d    %H:%M:%S", VT_BOOL as TRUE/FALSE, byte blobs as "[BLOB]", null and
// empty as the empty text. Numbers always use '.' whatever the locale.
QString variant_to_string(const ado::variant& value);

// VT_DATE, VT_R8 and VT_R4 as day numbers; texts through ado::ole_date::parse; 32-bit and
// 64-bit integer tags (but VT_UI4) as an MS-DOS date in the high and time in the low 16 bits of
// the low word; VT_UI4 the zero date. The result is then rebuilt from its calendar parts, so it
// is whole seconds, and every date that is not valid, a database NULL included, comes out
// with status invalid.
ado::ole_date variant_to_date(const ado::variant& value);

// A result's stored cell read as the variant_to_* reader of its variant reads it, without making
// the variant: a text cell's bytes are decoded only where the reading needs them.
int cell_to_int(const ado::stored_cell& cell);
// A key (a row's id, or the id of a row it names) at its full width: every integer tag as its
// 64-bit value, a whole real within that range as it; anything else as variant_to_int reads it.
// A key is never cut to 32 bits, so it never becomes another row's.
std::int64_t variant_to_key(const ado::variant& value);
std::int64_t cell_to_key(const ado::stored_cell& cell);
double cell_to_double(const ado::stored_cell& cell);
QString cell_to_string(const ado::stored_cell& cell);
ado::ole_date cell_to_date(const ado::stored_cell& cell);

// "%010d": ten characters at least, zero-padded after any sign.
QString format_id(std::int64_t id);

// 0 "未入库", 1 "已经入库", 2 "无效", any other value the empty text.
QString get_caigou_status_name(int status);
// The name of one permission bit; any other value (a combination of bits too) the empty text.
QString get_permission_name(unsigned bit);

// The pinyin sort key of a text, from the hanzi table.
QString get_pinyin_text(const QString& text);
