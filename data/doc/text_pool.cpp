/*
 * Keeps one decoded copy of each distinct text cell. A cell's raw bytes are hashed and looked up
 * by linear probing in a power-of-two bucket array. A match needs the same hash, the same utf16
 * flag and the same bytes. On a miss the cell is decoded once, the result is stored, and the
 * shared QString is returned. Cells that are not text, or are empty, are decoded directly and are
 * never kept.
 */
#include "data/doc/text_pool.h"

#include "data/convert.h"
#include "data/text_hash.h"

QString text_pool::text(const ado::stored_cell& cell)
{
    const std::string_view bytes = cell.bytes();
    if (!cell.is_text() || bytes.empty())
        return cell_to_string(cell);
    const std::size_t hash = text_hash(bytes.data(), bytes.size());
    // The mask only works because the bucket count is a power of two: it starts at 64 and grow()
    // doubles it. For example, a hash of 130 starts probing at bucket 2.
    const std::size_t mask = m_buckets.size() - 1;
    std::size_t b = hash & mask;
    for (; m_buckets[b] != 0; b = (b + 1) & mask) {
        const entry& e = m_entries[m_buckets[b] - 1];
        if (e.hash == hash && e.utf16 == cell.utf16() && e.bytes == bytes)
            return e.text;
    }
    QString s = cell_to_string(cell);
    // Decoding leaves room for every byte of the stored text; the kept copy takes what it needs.
    s.squeeze();
    m_entries.push_back({hash, std::string(bytes), cell.utf16(), s});
    m_buckets[b] = std::uint32_t(m_entries.size());
    // Growing once the table is more than half full keeps at least one empty bucket, so every
    // probe loop ends.
    if (2 * m_entries.size() > m_buckets.size())
        grow();
    return s;
}

void text_pool::grow()
{
    m_buckets.assign(m_buckets.size() * 2, 0);
    const std::size_t mask = m_buckets.size() - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t b = m_entries[i].hash & mask;
        while (m_buckets[b] != 0)
            b = (b + 1) & mask;
        m_buckets[b] = std::uint32_t(i + 1);
    }
}
