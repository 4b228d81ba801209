/*
 * Handles variant's payload, which sits in a union whose storage bytes may hold a placed QString
 * or QByteArray, while m_kind records which one is live. destroy, copy_from and move_from keep
 * that record true, and the factories build a value through a typed constructor and then retag it.
 */
#include "platform/ado/variant.h"

namespace ado {

variant::variant(const ole_date& d)
{
    // A null date becomes VT_NULL with no payload, so it compares equal to variant::null().
    if (d.status() == ole_date::null) {
        m_type = VT_NULL;
        m_u.i = 0;
        return;
    }
    m_type = VT_DATE;
    m_kind = kind_real;
    m_u.d = d.day_number();
    // The date's status is kept beside the day number, and date_payload rebuilds the date from
    // both.
    m_status = std::uint8_t(d.status());
}

void variant::destroy() noexcept
{
    if (m_kind == kind_text)
        std::launder(reinterpret_cast<QString*>(m_u.storage))->~QString();
    else if (m_kind == kind_blob)
        std::launder(reinterpret_cast<QByteArray*>(m_u.storage))->~QByteArray();
    // Resetting the kind stops a second destroy, such as clear() followed by the destructor, from
    // destroying the payload twice.
    m_kind = kind_none;
}

void variant::copy_from(const variant& other)
{
    // Expects no live payload here: it runs only in a fresh object or after destroy.
    m_type = other.m_type;
    m_status = other.m_status;
    m_kind = other.m_kind;
    if (m_kind == kind_text)
        new (m_u.storage) QString(other.text_ref());
    else if (m_kind == kind_blob)
        new (m_u.storage) QByteArray(other.blob_ref());
    else
        m_u.i = other.m_u.i;
}

void variant::move_from(variant& other) noexcept
{
    m_type = other.m_type;
    m_status = other.m_status;
    m_kind = other.m_kind;
    // The source keeps its kind, so its own destructor later ends the moved-from QString or
    // QByteArray.
    if (m_kind == kind_text)
        new (m_u.storage) QString(std::move(*std::launder(reinterpret_cast<QString*>(other.m_u.storage))));
    else if (m_kind == kind_blob)
        new (m_u.storage)
            QByteArray(std::move(*std::launder(reinterpret_cast<QByteArray*>(other.m_u.storage))));
    else
        m_u.i = other.m_u.i;
}

variant variant::of_int(vartype type, std::int64_t payload)
{
    variant v(payload);
    v.m_type = type;
    return v;
}

variant variant::of_real(vartype type, double payload)
{
    variant v(payload);
    v.m_type = type;
    return v;
}

variant variant::of_text(vartype type, QString text)
{
    variant v(std::move(text));
    v.m_type = type;
    return v;
}

variant variant::of_currency(std::int64_t ten_thousandths)
{
    // Example: a currency amount of 12.3456 is passed as 123456.
    return of_int(VT_CY, ten_thousandths);
}

variant variant::of_blob(QByteArray bytes, vartype type)
{
    variant v;
    v.m_type = type;
    v.m_kind = kind_blob;
    new (v.m_u.storage) QByteArray(std::move(bytes));
    return v;
}

ole_date variant::date_payload() const
{
    return ole_date(real_payload(), ole_date::date_status(m_status));
}

const QString& variant::text_payload() const
{
    // A non-text variant hands back a reference to one shared empty string rather than to a
    // temporary.
    static const QString empty;
    return m_kind == kind_text ? text_ref() : empty;
}

const QByteArray& variant::blob_payload() const
{
    static const QByteArray empty;
    return m_kind == kind_blob ? blob_ref() : empty;
}

bool operator==(const variant& a, const variant& b)
{
    // A matching tag with a different status or kind is already unequal; two payload-less variants
    // with the same tag are equal.
    if (a.m_type != b.m_type || a.m_status != b.m_status || a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case variant::kind_text: return a.text_ref() == b.text_ref();
    case variant::kind_blob: return a.blob_ref() == b.blob_ref();
    case variant::kind_real: return a.m_u.d == b.m_u.d;
    case variant::kind_int: return a.m_u.i == b.m_u.i;
    default: return true;
    }
}

static_assert(sizeof(variant) == 32, "a recordset cell should stay 32 bytes");

} // namespace ado
