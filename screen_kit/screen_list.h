#pragma once

#include <QString>

#include <algorithm>
#include <vector>

// The rows a list screen holds: those of its last query, plus its additions, minus its
// deletions, with its changes applied. Lookups act on the first match; a row's item data is
// its index here at the last refill.
template <typename R>
class screen_list {
public:
    // A copy of the record at index, or a default record when the index is out of range.
    R get_at(int index) const
    {
        return index >= 0 && index < size() ? m_items[std::size_t(index)] : R{};
    }
    void add(const R& r) { m_items.push_back(r); }
    // Overwrites the record at index (a changed row, whatever its name); out of range changes
    // nothing.
    void set_at(int index, const R& r)
    {
        if (index >= 0 && index < size())
            m_items[std::size_t(index)] = r;
    }
    void remove_all() { m_items.clear(); }
    int size() const { return int(m_items.size()); }
    const std::vector<R>& items() const { return m_items; }
    // For the loads, which append to a vector.
    std::vector<R>& items() { return m_items; }

    // The row a delete reached, by its key (the record's id): rows listed under one name may
    // be twins.
    bool remove_by_id(std::int64_t id) { return erase_first([&](const R& x) { return x.id == id; }); }
    // The row of that key takes r (a row found changed, shown as stored).
    void replace_by_id(std::int64_t id, const R& r)
    {
        for (R& x : m_items)
            if (x.id == id) {
                x = r;
                return;
            }
    }

    template <typename Pred>
    bool erase_first(Pred pred)
    {
        const auto it = std::find_if(m_items.begin(), m_items.end(), pred);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        return true;
    }

private:
    std::vector<R> m_items;
};
