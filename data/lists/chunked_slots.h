#pragma once

#include <cstdint>
#include <vector>

// Slots that never move once made: fixed-size chunks, so growing never copies the slots
// already held and leaves at most one chunk partly unused.
template <class T>
class chunked_slots {
public:
    std::uint32_t size() const { return m_size; }

    T& operator[](std::uint32_t i) { return m_chunks[i >> chunk_bits][i & chunk_mask]; }
    const T& operator[](std::uint32_t i) const
    {
        return m_chunks[i >> chunk_bits][i & chunk_mask];
    }

    // A new value-initialised slot at index size() - 1.
    T& append()
    {
        if ((m_size & chunk_mask) == 0) {
            m_chunks.emplace_back();
            // The first chunk grows with a small list; a list that fills one fills more.
            if (m_chunks.size() > 1)
                m_chunks.back().reserve(chunk_mask + 1);
        }
        ++m_size;
        return m_chunks.back().emplace_back();
    }

private:
    static constexpr std::uint32_t chunk_bits = 10;
    static constexpr std::uint32_t chunk_mask = (1u << chunk_bits) - 1;

    std::vector<std::vector<T>> m_chunks;
    std::uint32_t m_size = 0;
};
