/*
 * Holds a text as its stored bytes and decides how to bind it: bytes that survive a read-and-write
 * round trip bind as text, others as a blob cast to text.
 */
#include "data/stored_text.h"

#include "platform/ado/text_bytes.h"

stored_text stored_text::of_cell(const ado::stored_cell& cell)
{
    stored_text t;
    // A UTF-16 cell is encoded into stored bytes, a byte cell is copied, and NULL or any other
    // cell leaves the bytes empty.
    if (cell.utf16())
        t.m_bytes = ado::text_to_bytes(cell.text());
    else if (cell.is_text())
        t.m_bytes = QByteArray(cell.bytes().data(), qsizetype(cell.bytes().size()));
    return t;
}

stored_text stored_text::of_text(QStringView text)
{
    stored_text t;
    t.m_bytes = ado::text_to_bytes(text);
    return t;
}

QString stored_text::text() const
{
    return ado::text_from_bytes(m_bytes.constData(), std::size_t(m_bytes.size()));
}

bool stored_text::whole() const
{
    return ado::text_to_bytes(text()) == m_bytes;
}

QString stored_text::placeholder() const
{
    return whole() ? QStringLiteral("?") : QStringLiteral("CAST(? AS TEXT)");
}

ado::variant stored_text::value() const
{
    if (whole())
        return ado::variant(text());
    return ado::variant::of_blob(m_bytes);
}
