#include "data/doc/text_checks.h"

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"
#include "data/records/record_tables.h"
#include "data/text_lengths.h"

#include <initializer_list>

namespace {

QString too_long(QStringView table, const char16_t* column, int length)
{
    return QStringLiteral("保存失败:%1.%2的内容超过了%3个字符.")
        .arg(table, QString::fromUtf16(column))
        .arg(length);
}

struct text_field {
    const char16_t* column;
    const QString& value;
};

QString first_too_long(QStringView table, std::initializer_list<text_field> fields)
{
    for (const text_field& f : fields) {
        const int length = text_length(table, f.column);
        if (length > 0 && f.value.size() > length)
            return too_long(table, f.column, length);
    }
    return {};
}

// Every text column of a record's column table, written to `table`.
template <class R>
QString columns_too_long(const R& r, QStringView table = record_table<R>::table)
{
    for (const record_column<R>& c : record_table<R>::columns) {
        if (!c.is_text())
            continue;
        const int length = text_length(table, c.name);
        if (length > 0 && (r.*c.text).size() > length)
            return too_long(table, c.name, length);
    }
    return {};
}

} // namespace

QString over_long_text(const jgshipin_info& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgshipin_caigou& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgshipin_ruku& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgshipin_chuku& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jggonghuoshang_info& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgxiangmu_info& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgchuku_xiangmu& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgmeiri_taizhang& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jguser_type& r)
{
    return columns_too_long(r);
}

QString over_long_text(const jgUserInfo& r)
{
    if (QString refused = columns_too_long(r); !refused.isEmpty())
        return refused;
    return first_too_long(u"user_info", {{u"mima", r.mima}});
}

QString over_long_text(const QString& table, const jgshipin_type& r)
{
    return columns_too_long(r, table);
}
