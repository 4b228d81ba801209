#include "data/lists/text_table.h"

#include <QHash>

text_table::text_table() : m_texts(1), m_buckets(16, 0) {}

std::size_t text_table::bucket_of(const QString& s) const
{
    return std::size_t(qHash(s)) & (m_buckets.size() - 1);
}

std::uint32_t text_table::index_of(const QString& s)
{
    if (s.isNull())
        return 0;
    const std::size_t mask = m_buckets.size() - 1;
    std::size_t b = bucket_of(s);
    while (m_buckets[b] != 0) {
        const QString& known = m_texts[m_buckets[b]];
        // A load's texts arrive sharing their buffer row after row (text_pool), and the kept
        // copy shares it too: the same buffer is the same text without comparing.
        if (known.size() == s.size() && (known.constData() == s.constData() || known == s))
            return m_buckets[b];
        b = (b + 1) & mask;
    }
    const auto index = std::uint32_t(m_texts.size());
    QString kept = s;
    if (kept.capacity() != kept.size())
        kept.squeeze();
    m_texts.push_back(std::move(kept));
    m_buckets[b] = index;
    if (2 * m_texts.size() > m_buckets.size())
        grow();
    return index;
}

void text_table::grow()
{
    std::vector<std::uint32_t> old(m_buckets.size() * 2, 0);
    m_buckets.swap(old);
    const std::size_t mask = m_buckets.size() - 1;
    for (std::uint32_t index : old) {
        if (index == 0)
            continue;
        std::size_t b = bucket_of(m_texts[index]);
        while (m_buckets[b] != 0)
            b = (b + 1) & mask;
        m_buckets[b] = index;
    }
}
