/*
 * Interns texts: each distinct text gets a stable index and is stored once with its hash. An
 * open-addressing table with linear probing maps hashes to indices. Index 0 is reserved for the
 * null text, so a bucket holding 0 is empty.
 */
#include "data/lists/text_table.h"

#include "data/text_hash.h"

text_table::text_table() : m_texts(1), m_hashes(1, 0), m_buckets(16, 0) {}

std::uint32_t text_table::hash_of(const QString& s)
{
    return std::uint32_t(text_hash(s.constData(), std::size_t(s.size()) * sizeof(QChar)));
}

std::uint32_t text_table::index_of(const QString& s)
{
    if (s.isNull())
        return 0;
    // A remembered entry for this buffer address answers without hashing when its pointer and
    // length both match.
    seen& known_buffer = seen_slot(s.constData());
    if (known_buffer.data == s.constData() && known_buffer.size == s.size())
        return known_buffer.index;
    const std::size_t mask = m_buckets.size() - 1;
    const std::uint32_t hash = hash_of(s);
    std::size_t b = hash & mask;
    // Probing stops at the first empty bucket, which is where a new text goes.
    for (; m_buckets[b] != 0; b = (b + 1) & mask) {
        if (m_hashes[m_buckets[b]] != hash)
            continue;
        const QString& known = m_texts[m_buckets[b]];
        if (known.size() == s.size() && (known.constData() == s.constData() || known == s)) {
            // A text met again in the buffer the table keeps is remembered by its address; a
            // text met once (a document number) never takes the place of one that repeats.
            if (known.constData() == s.constData())
                known_buffer = {known.constData(), known.size(), m_buckets[b]};
            return m_buckets[b];
        }
    }
    const auto index = std::uint32_t(m_texts.size());
    QString kept = s;
    if (kept.capacity() != kept.size())
        kept.squeeze();
    m_texts.push_back(std::move(kept));
    m_hashes.push_back(hash);
    m_buckets[b] = index;
    // Keeps the buckets at most half full: with 16 buckets, the eighth text makes 9 entries with
    // the reserved one, 18 > 16, so the buckets double to 32.
    if (2 * m_texts.size() > m_buckets.size())
        grow();
    return index;
}

void text_table::grow()
{
    // Reinserts each stored index by its kept hash; no text is hashed again.
    std::vector<std::uint32_t> old(m_buckets.size() * 2, 0);
    m_buckets.swap(old);
    const std::size_t mask = m_buckets.size() - 1;
    for (std::uint32_t index : old) {
        if (index == 0)
            continue;
        std::size_t b = m_hashes[index] & mask;
        while (m_buckets[b] != 0)
            b = (b + 1) & mask;
        m_buckets[b] = index;
    }
}
