#include "data/doc/text_pool.h"

#include "data/convert.h"

QString text_pool::text(const ado::variant& value)
{
    QString s = variant_to_string(value);
    if (s.isEmpty())
        return s;
    const auto known = m_texts.constFind(s);
    if (known != m_texts.cend())
        return *known;
    // Decoding leaves room for every byte of the stored text; the kept copy takes what it needs.
    s.squeeze();
    m_texts.insert(s);
    return s;
}
