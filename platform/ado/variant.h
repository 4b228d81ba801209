#pragma once

#include "platform/ado/ole_date.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <new>

namespace ado {

// Value tags, numbered as the automation VARIANT numbers them so that code reading a tag table
// can compare directly.
enum vartype : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_BLOB = 65,
    VT_BLOB_OBJECT = 70,
    VT_ARRAY = 0x2000,
};

// A tagged column or parameter value. Integer tags keep their payload in a 64-bit integer,
// VT_R4/VT_R8/VT_DATE/VT_DECIMAL in a double (VT_DATE's status beside it), VT_CY as a 64-bit
// count of ten-thousandths, texts as QString (VT_LPSTR/VT_LPWSTR too), blobs as bytes.
// Recordsets hold millions of these, so the layout is kept to 32 bytes.
class variant {
public:
    variant() noexcept { m_u.i = 0; }          // VT_EMPTY
    variant(std::int32_t v) noexcept : m_type(VT_I4), m_kind(kind_int) { m_u.i = v; }
    variant(std::uint32_t v) noexcept : m_type(VT_UI4), m_kind(kind_int) { m_u.i = v; }
    variant(std::int64_t v) noexcept : m_type(VT_I8), m_kind(kind_int) { m_u.i = v; }
    variant(double v) noexcept : m_type(VT_R8), m_kind(kind_real) { m_u.d = v; }
    variant(bool v) noexcept : m_type(VT_BOOL), m_kind(kind_int) { m_u.i = v ? -1 : 0; }
    variant(const QString& v) : m_type(VT_BSTR), m_kind(kind_text) { new (m_u.storage) QString(v); }
    variant(QString&& v) noexcept : m_type(VT_BSTR), m_kind(kind_text)
    {
        new (m_u.storage) QString(std::move(v));
    }
    variant(const char16_t* v) : variant(QString::fromUtf16(v)) {}
    variant(const ole_date& d);                // VT_DATE, or VT_NULL for a null date
    variant(const char*) = delete;             // say which encoding: QString or QByteArray

    variant(const variant& other) { copy_from(other); }
    variant(variant&& other) noexcept { move_from(other); }
    variant& operator=(const variant& other)
    {
        if (this != &other) {
            destroy();
            copy_from(other);
        }
        return *this;
    }
    variant& operator=(variant&& other) noexcept
    {
        if (this != &other) {
            destroy();
            move_from(other);
        }
        return *this;
    }
    ~variant() { destroy(); }

    static variant null() { variant v; v.m_type = VT_NULL; return v; }
    static variant of_int(vartype type, std::int64_t payload);
    static variant of_real(vartype type, double payload);   // VT_R4, VT_R8, VT_DECIMAL
    static variant of_text(vartype type, QString text);     // VT_BSTR, VT_LPSTR, VT_LPWSTR
    static variant of_currency(std::int64_t ten_thousandths);
    static variant of_blob(QByteArray bytes, vartype type = vartype(VT_ARRAY | VT_UI1));

    vartype type() const { return m_type; }
    bool is_empty() const { return m_type == VT_EMPTY; }
    bool is_null() const { return m_type == VT_NULL; }

    std::int64_t int_payload() const { return m_kind == kind_int ? m_u.i : 0; }
    double real_payload() const { return m_kind == kind_real ? m_u.d : 0.0; }
    ole_date date_payload() const;     // VT_DATE
    const QString& text_payload() const; // text tags; empty otherwise
    const QByteArray& blob_payload() const;

    void clear() { destroy(); m_type = VT_EMPTY; m_status = ole_date::valid; m_u.i = 0; }

    friend bool operator==(const variant& a, const variant& b);

private:
    enum payload_kind : std::uint8_t { kind_none, kind_int, kind_real, kind_text, kind_blob };

    const QString& text_ref() const { return *std::launder(reinterpret_cast<const QString*>(m_u.storage)); }
    const QByteArray& blob_ref() const
    {
        return *std::launder(reinterpret_cast<const QByteArray*>(m_u.storage));
    }
    void destroy() noexcept;
    void copy_from(const variant& other);
    void move_from(variant& other) noexcept;

    vartype m_type = VT_EMPTY;
    std::uint8_t m_status = ole_date::valid; // of VT_DATE
    payload_kind m_kind = kind_none;
    union payload {
        std::int64_t i;
        double d;
        alignas(QString) alignas(QByteArray) unsigned char storage[sizeof(QString) > sizeof(QByteArray)
                                                                      ? sizeof(QString)
                                                                      : sizeof(QByteArray)];
    } m_u;
};

} // namespace ado
