#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A hash of a text's bytes for the loads' own tables (text_pool, text_table), which hash a few
// million short texts a load: eight bytes a step and no seed, several times quicker on such
// texts than the hash Qt's containers use, and as good for tables of the program's own data.
inline std::size_t text_hash(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    std::uint64_t tail = 0;
    if (i < size)
        std::memcpy(&tail, bytes + i, size - i);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    return std::size_t(h ^ (h >> 29));
}
