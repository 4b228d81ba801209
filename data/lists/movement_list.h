#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

// The rows of one movement load, each kept twice as separate copies: by_id in descending id
// order (equal ids in insertion order) and by_date in ascending order of the valid dates (equal
// dates in insertion order). A record whose date is not valid is appended to by_date and stays
// where it was put; no date counts as later than it, so records inserted afterwards pass over
// it. Both arrays change only through insert and remove_by_id, or are emptied together.
//
// Loaders insert rows in ascending id order and mostly ascending dates, so each insertion is a
// binary search plus an insertion at or near an end of a deque (which, unlike a vector, never
// moves the records it holds): a load stays O(n log n).
template <typename Record, auto IdField, auto DateField>
class movement_list {
public:
    // Adds a copy to both arrays: in by_id before the first smaller id, in by_date before the
    // first record whose valid date is later than the record's (valid) date, else at the end.
    void insert(const Record& r)
    {
        const int id = r.*IdField;
        const auto id_pos = std::partition_point(m_by_id.begin(), m_by_id.end(),
                                                 [id](const Record& x) { return x.*IdField >= id; });
        m_by_id.insert(id_pos, r);
        m_by_date.insert(date_position(r), r);
    }

    // Index in by_id of a record with this id, or -1; with several, the one the search meets.
    int find_by_id(int id) const
    {
        int low = 0;
        int high = size() - 1;
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            const int at = m_by_id[std::size_t(mid)].*IdField;
            if (at == id)
                return mid;
            if (at < id)
                high = mid - 1;
            else
                low = mid + 1;
        }
        return -1;
    }

    // A copy of by_id[index], or a default record when the index is out of range.
    Record get_at(int index) const
    {
        return index >= 0 && index < size() ? m_by_id[std::size_t(index)] : Record{};
    }
    Record get_at_by_date(int index) const
    {
        return index >= 0 && index < size() ? m_by_date[std::size_t(index)] : Record{};
    }

    // Removes the first record (from the front) with r's id from by_id, and the first such
    // record from by_date; an array without one stays as it is. With duplicate ids the two
    // arrays may thus lose different copies.
    void remove_by_id(const Record& r)
    {
        const int id = r.*IdField;
        const auto it = std::partition_point(m_by_id.begin(), m_by_id.end(),
                                             [id](const Record& x) { return x.*IdField > id; });
        if (it != m_by_id.end() && (*it).*IdField == id)
            m_by_id.erase(it);
        const auto dt = std::find_if(m_by_date.begin(), m_by_date.end(),
                                     [id](const Record& x) { return x.*IdField == id; });
        if (dt != m_by_date.end())
            m_by_date.erase(dt);
    }

    int size() const { return int(m_by_id.size()); }
    void remove_all()
    {
        m_by_id = {};
        m_by_date = {};
    }
    void clear() { remove_all(); }

    const std::deque<Record>& by_id() const { return m_by_id; }
    const std::deque<Record>& by_date() const { return m_by_date; }

private:
    // The first record whose valid date is later than r's, found by bisection over the valid
    // dates (which stay sorted among themselves), stepping over records whose date is not valid.
    typename std::deque<Record>::iterator date_position(const Record& r)
    {
        const auto& date = r.*DateField;
        if (!date.is_valid())
            return m_by_date.end();
        std::size_t lo = 0;
        std::size_t hi = m_by_date.size();
        std::size_t best = hi;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            std::size_t v = mid;
            while (v < hi && !(m_by_date[v].*DateField).is_valid())
                ++v;
            if (v == hi) {
                hi = mid;
            } else if (m_by_date[v].*DateField > date) {
                best = v;
                hi = mid;
            } else {
                lo = v + 1;
            }
        }
        return m_by_date.begin() + std::ptrdiff_t(best);
    }

    std::deque<Record> m_by_id;
    std::deque<Record> m_by_date;
};
