#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The distinct texts of one result list, each kept once and named by a 32-bit index, so a
// packed record holds four bytes a text. Index 0 is the null text. Texts are never removed:
// a table lives as long as its list.
class text_table {
public:
    text_table();

    // The index of a text equal to s (code unit by code unit, null apart from empty), adding a
    // copy that takes no more room than it needs when there is none yet.
    std::uint32_t index_of(const QString& s);
    const QString& at(std::uint32_t index) const { return m_texts[index]; }
    std::size_t size() const { return m_texts.size(); }

private:
    // A kept text's buffer, by its address: a load's rows hand over their reference texts
    // sharing one buffer (text_pool), so a text seen before is found without hashing it. The
    // table holds every buffer it names here, so no other text can have its address and size.
    struct seen {
        const QChar* data = nullptr;
        qsizetype size = 0;
        std::uint32_t index = 0;
    };

    void grow();
    static std::uint32_t hash_of(const QString& s);
    seen& seen_slot(const QChar* data) { return m_seen[(std::uintptr_t(data) >> 4) % m_seen.size()]; }

    std::vector<QString> m_texts;
    // Each kept text's hash, beside it: a probe touches a text only when its hash matches, and
    // growing the buckets reads no text at all (a long load keeps hundreds of thousands).
    std::vector<std::uint32_t> m_hashes;
    // Open addressing over m_texts: each bucket holds a text's index, 0 for an empty bucket
    // (the null text is never looked up). At most half full.
    std::vector<std::uint32_t> m_buckets;
    std::array<seen, 1024> m_seen{};
};
