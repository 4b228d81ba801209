#pragma once

#include "data/records/jgshipin_info.h"

#include <vector>

// Materials in insertion order, looked up by exact name (code unit by code unit); names need
// not be unique, and every lookup acts on the first match.
class shipin_info_list {
public:
    void add(const jgshipin_info& r) { m_items.push_back(r); }
    bool contains_name(const QString& name) const;
    // A copy of the record at index, or a default record when the index is out of range.
    jgshipin_info get_at(int index) const;
    // Overwrites the record at index (a changed row, whatever its name); out of range changes
    // nothing.
    void set_at(int index, const jgshipin_info& r);
    // Overwrites the first record named like r with r; no match changes nothing.
    void update_by_name(const jgshipin_info& r);
    // Removes the record of that id (a deleted material: names need not be unique); no match
    // changes nothing.
    void remove_by_id(std::int64_t shipin_id);
    void remove_all();
    int size() const { return int(m_items.size()); }

    const std::vector<jgshipin_info>& items() const { return m_items; }
    // For the loads, which append to a vector.
    std::vector<jgshipin_info>& items() { return m_items; }

private:
    std::vector<jgshipin_info>::iterator find_name(const QString& name);

    std::vector<jgshipin_info> m_items;
};
