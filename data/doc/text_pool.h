#pragma once

#include "platform/ado/session.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The reference texts of one load, each distinct text kept once. Movement rows repeat their
// reference texts (material, unit, category, supplier, project, ...) row after row; a QString
// copy shares its buffer, so every row that names the same text holds one buffer between them.
// A text is found by the bytes the database gave, before anything is decoded, so a text read
// before costs a comparison of bytes. Texts that differ row by row (document numbers, batches)
// are read with cell_to_string instead: pooling them would keep a copy of each for nothing.
class text_pool {
public:
    // The cell as cell_to_string reads it, shared with every cell of the same bytes read before.
    QString text(const ado::stored_cell& cell);

private:
    struct entry {
        std::size_t hash;
        std::string bytes;
        bool utf16;
        QString text;
    };

    void grow();

    std::vector<entry> m_entries;
    // Open addressing over m_entries: each bucket holds an entry's index + 1, 0 when empty. At
    // most half full.
    std::vector<std::uint32_t> m_buckets = std::vector<std::uint32_t>(64, 0);
};
