/*
 * Stores a recordset's cells compactly. Each cell is a fixed record in blocks of block_size. An
 * integer or double is held inline, texts are held as bytes in shared chunks, and any other
 * variant sits in m_side, addressed by index. The push methods append cells, view() reads one back
 * as a stored_cell, and stored_cell::value() turns that back into a variant. A stored_cell's bytes
 * point into the store's chunks, so it stays good only until clear reuses them.
 */
#include "platform/ado/session.h"
#include "platform/ado/text_bytes.h"

#include <cstring>

namespace ado {

// Each variant goes through push_back, so these cells take the same forms as appended ones.
cell_store::cell_store(std::vector<variant> cells)
{
    for (const variant& v : cells)
        push_back(v);
}

// Rebuilds from other[i] one by one rather than copying blocks, so texts and side values are
// packed afresh.
cell_store::cell_store(const cell_store& other)
{
    for (std::size_t i = 0; i < other.size(); ++i)
        push_back(other[i]);
}

cell_store& cell_store::operator=(const cell_store& other)
{
    if (this != &other) {
        // Building the copy first leaves *this unchanged if copying throws.
        cell_store copy(other);
        *this = std::move(copy);
    }
    return *this;
}

cell_store::cell& cell_store::append()
{
    // A block is added only when m_size reaches past the last block. For instance, with shift 10
    // there are 1024 cells a block, so cell 1024 gives 1024>>10 = 1, which equals one block, and a
    // second block is allocated.
    if ((m_size >> shift) == m_blocks.size())
        m_blocks.push_back(std::make_unique_for_overwrite<cell[]>(block_size));
    // Blocks come uninitialized, so status, length and the integer payload are reset here. Type
    // and kind are left for the push that follows.
    cell& c = at(m_size++);
    c.status = ole_date::valid;
    c.length = 0;
    c.i = 0;
    return c;
}

void cell_store::store_bytes(cell& c, const void* data, std::size_t bytes)
{
    // Above a quarter of a chunk a text is stored alone. If chunk_bytes were 4096, a 1025-byte
    // text would get its own chunk and a 1024-byte one would share.
    if (bytes > chunk_bytes / 4) {
        // A long text gets a chunk of its own, so the shared chunks stay well used.
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        std::memcpy(m_chunks.back().get(), data, bytes);
        c.at.chunk = std::uint32_t(m_chunks.size() - 1);
        c.at.offset = 0;
        ++m_big_chunks;
        return;
    }
    // A text that does not fit in the rest of the current chunk opens a new shared chunk, and the
    // unused tail of the old chunk stays empty.
    if (m_current_chunk == no_chunk || m_chunk_used + bytes > chunk_bytes) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunk_bytes));
        m_current_chunk = m_chunks.size() - 1;
        m_chunk_used = 0;
    }
    std::memcpy(m_chunks[m_current_chunk].get() + m_chunk_used, data, bytes);
    c.at.chunk = std::uint32_t(m_current_chunk);
    c.at.offset = std::uint32_t(m_chunk_used);
    m_chunk_used += bytes;
}

void cell_store::clear()
{
    m_size = 0;
    m_side.clear();
    // With big chunks mixed in, the first chunk may be one sized only to its text, so it cannot be
    // kept as a shared chunk.
    if (m_big_chunks) {
        // Long texts had chunks of their own among the shared ones: start the chunks afresh.
        m_chunks.clear();
        m_big_chunks = 0;
        m_current_chunk = no_chunk;
    } else if (!m_chunks.empty()) {
        // Reuse the first chunk; later ones go, so a batch never keeps more than it needs.
        m_chunks.resize(1);
        m_current_chunk = 0;
    }
    m_chunk_used = 0;
}

const char* cell_store::bytes_of(const cell& c) const
{
    return m_chunks[c.at.chunk].get() + c.at.offset;
}

void cell_store::push_int(vartype type, std::int64_t value)
{
    cell& c = append();
    c.type = type;
    c.kind = form_int;
    c.i = value;
}

void cell_store::push_real(vartype type, double value)
{
    cell& c = append();
    c.type = type;
    c.kind = form_real;
    c.d = value;
}

void cell_store::push_date(const ole_date& value)
{
    // A null date becomes a VT_NULL cell. Any other status is kept in c.status beside the day
    // number.
    if (value.status() == ole_date::null) {
        push_null();
        return;
    }
    cell& c = append();
    c.type = VT_DATE;
    c.kind = form_real;
    c.status = std::uint8_t(value.status());
    c.d = value.day_number();
}

void cell_store::push_null()
{
    cell& c = append();
    c.type = VT_NULL;
    c.kind = form_int;
}

void cell_store::push_utf8(const char* text, std::size_t bytes)
{
    cell& c = append();
    c.type = VT_BSTR;
    c.kind = form_utf8;
    c.length = std::uint32_t(bytes);
    // An empty text stores no bytes, and view() then points it at an empty literal.
    if (bytes)
        store_bytes(c, text, bytes);
}

void cell_store::push_utf16(const char16_t* text, std::size_t units)
{
    cell& c = append();
    c.type = VT_BSTR;
    c.kind = form_utf16;
    c.length = std::uint32_t(units);
    // length counts UTF-16 units, and the bytes stored are twice that.
    if (units)
        store_bytes(c, text, units * sizeof(char16_t));
}

void cell_store::push_back(const variant& value)
{
    switch (value.type()) {
    case VT_EMPTY: case VT_NULL: case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: case VT_BOOL: case VT_CY:
    case VT_VOID:
        // All of these fit the 64-bit payload. VT_EMPTY and VT_NULL are told apart later by type
        // alone.
        push_int(value.type(), value.int_payload());
        return;
    case VT_R4: case VT_R8: case VT_DECIMAL:
        push_real(value.type(), value.real_payload());
        return;
    case VT_DATE:
        push_date(value.date_payload());
        return;
    case VT_BSTR: {
        const QString& s = value.text_payload();
        // The string's UTF-16 data is copied into a chunk, so the cell does not depend on the
        // QString afterwards.
        push_utf16(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
        return;
    }
    default: {
        // Any other type is kept whole in m_side, and c.i holds its index there.
        cell& c = append();
        c.type = value.type();
        c.kind = form_side;
        c.i = std::int64_t(m_side.size());
        m_side.push_back(value);
    }
    }
}

// The new value is appended to m_side. The cell's old side value or text bytes stay stored until
// clear.
void cell_store::set(std::size_t i, const variant& value)
{
    cell& c = at(i);
    c.type = value.type();
    c.kind = form_side;
    c.status = ole_date::valid;
    c.i = std::int64_t(m_side.size());
    m_side.push_back(value);
}

stored_cell cell_store::view(std::size_t i) const
{
    const cell& c = at(i);
    stored_cell v;
    v.m_type = c.type;
    v.m_form = c.kind;
    v.m_status = c.status;
    switch (c.kind) {
    case form_int: v.m_i = c.i; break;
    case form_real: v.m_d = c.d; break;
    case form_utf8:
    case form_utf16:
        // m_length is in bytes for both forms: 5 UTF-16 units give 10.
        v.m_length = c.kind == form_utf16 ? std::size_t(c.length) * sizeof(char16_t) : c.length;
        v.m_bytes = c.length ? bytes_of(c) : "";
        break;
    case form_side: v.m_side = &m_side[std::size_t(c.i)]; break;
    }
    return v;
}

QString stored_cell::text() const
{
    if (m_form == form_utf8)
        return m_length ? text_from_bytes(m_bytes, m_length) : QString();
    if (m_form == form_utf16)
        return m_length ? QString(reinterpret_cast<const QChar*>(m_bytes), qsizetype(m_length / sizeof(char16_t)))
                        : QString();
    return {};
}

variant stored_cell::value() const
{
    switch (m_form) {
    case form_int:
        if (m_type == VT_EMPTY)
            return variant();
        if (m_type == VT_NULL)
            return variant::null();
        return variant::of_int(m_type, m_i);
    case form_real:
        if (m_type == VT_DATE)
            return variant(ole_date(m_d, ole_date::date_status(m_status)));
        return variant::of_real(m_type, m_d);
    case form_utf8:
    case form_utf16:
        return variant(text());
    case form_side:
        return *m_side;
    }
    return variant();
}

} // namespace ado
