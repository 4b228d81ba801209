#include "platform/ado/variant.h"

namespace ado {

variant::variant(const ole_date& d)
{
    if (d.status() == ole_date::null) {
        m_type = VT_NULL;
        return;
    }
    m_type = VT_DATE;
    m_value = d.day_number();
    m_status = d.status();
}

variant variant::of_int(vartype type, std::int64_t payload)
{
    variant v;
    v.m_type = type;
    v.m_value = payload;
    return v;
}

variant variant::of_real(vartype type, double payload)
{
    variant v;
    v.m_type = type;
    v.m_value = payload;
    return v;
}

variant variant::of_text(vartype type, QString text)
{
    variant v;
    v.m_type = type;
    v.m_value = std::move(text);
    return v;
}

variant variant::of_currency(std::int64_t ten_thousandths)
{
    return of_int(VT_CY, ten_thousandths);
}

variant variant::of_blob(QByteArray bytes, vartype type)
{
    variant v;
    v.m_type = type;
    v.m_value = std::move(bytes);
    return v;
}

std::int64_t variant::int_payload() const
{
    if (auto p = std::get_if<std::int64_t>(&m_value))
        return *p;
    return 0;
}

double variant::real_payload() const
{
    if (auto p = std::get_if<double>(&m_value))
        return *p;
    return 0.0;
}

ole_date variant::date_payload() const
{
    return ole_date(real_payload(), m_status);
}

const QString& variant::text_payload() const
{
    static const QString empty;
    if (auto p = std::get_if<QString>(&m_value))
        return *p;
    return empty;
}

const QByteArray& variant::blob_payload() const
{
    static const QByteArray empty;
    if (auto p = std::get_if<QByteArray>(&m_value))
        return *p;
    return empty;
}

bool operator==(const variant& a, const variant& b)
{
    return a.m_type == b.m_type && a.m_status == b.m_status && a.m_value == b.m_value;
}

} // namespace ado
