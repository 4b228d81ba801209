#pragma once

#include "data/lists/chunked_slots.h"
#include "data/lists/record_packing.h"
#include "data/lists/text_table.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <vector>

// The rows of one movement load in two orders: by_id in descending id order (equal ids in
// insertion order) and by_date in ascending order of the valid dates (equal dates in insertion
// order). A record whose date is not valid is appended to by_date and stays where it was put;
// no date counts as later than it, so records inserted afterwards pass over it. Both orders
// change only through insert and remove_by_id, or are emptied together.
//
// Each record is stored once, packed (record_packing.h), and the orders hold its slot; a slot
// lives while either order refers to it. Reading an order gives records by value.
//
// Loaders insert rows in ascending (or, for a screen, descending) id order and mostly dates in
// the same direction, so each insertion is at most a binary search plus an insertion of a slot
// number at or near an end of a deque: a load stays O(n log n).
template <typename Record, auto IdField, auto DateField>
class movement_list {
    using packing = record_packing<Record>;
    using order = std::deque<std::uint32_t>;

public:
    // One order as a read-only random-access range of records; valid while the list lives
    // unchanged.
    class records_view {
    public:
        class iterator {
        public:
            using iterator_concept = std::random_access_iterator_tag;
            using iterator_category = std::input_iterator_tag;
            using value_type = Record;
            using difference_type = std::ptrdiff_t;
            using reference = Record;

            iterator() = default;
            iterator(const movement_list* list, order::const_iterator at) : m_list(list), m_at(at) {}

            Record operator*() const { return m_list->record_at(*m_at); }
            Record operator[](difference_type n) const { return m_list->record_at(m_at[n]); }

            iterator& operator++() { ++m_at; return *this; }
            iterator operator++(int) { iterator was = *this; ++m_at; return was; }
            iterator& operator--() { --m_at; return *this; }
            iterator operator--(int) { iterator was = *this; --m_at; return was; }
            iterator& operator+=(difference_type n) { m_at += n; return *this; }
            iterator& operator-=(difference_type n) { m_at -= n; return *this; }
            friend iterator operator+(iterator i, difference_type n) { return i += n; }
            friend iterator operator+(difference_type n, iterator i) { return i += n; }
            friend iterator operator-(iterator i, difference_type n) { return i -= n; }
            friend difference_type operator-(const iterator& a, const iterator& b) { return a.m_at - b.m_at; }
            friend bool operator==(const iterator& a, const iterator& b) { return a.m_at == b.m_at; }
            friend std::strong_ordering operator<=>(const iterator& a, const iterator& b)
            {
                return a.m_at - b.m_at <=> 0;
            }

        private:
            const movement_list* m_list = nullptr;
            order::const_iterator m_at{};
        };

        records_view(const movement_list& list, const order& positions) : m_list(&list), m_slots(&positions) {}

        iterator begin() const { return {m_list, m_slots->begin()}; }
        iterator end() const { return {m_list, m_slots->end()}; }
        std::reverse_iterator<iterator> rbegin() const { return std::reverse_iterator(end()); }
        std::reverse_iterator<iterator> rend() const { return std::reverse_iterator(begin()); }
        std::size_t size() const { return m_slots->size(); }
        bool empty() const { return m_slots->empty(); }
        Record operator[](std::size_t i) const { return m_list->record_at((*m_slots)[i]); }

    private:
        const movement_list* m_list;
        const order* m_slots;
    };

    // Adds the record to both orders: in by_id before the first smaller id, in by_date before
    // the first record whose valid date is later than the record's (valid) date, else at the
    // end.
    void insert(const Record& r)
    {
        const std::uint32_t slot = store(r);
        const std::int64_t id = r.*IdField;
        // A load gives ascending ids, or descending ones (a screen's, newest first): each goes
        // to an end without a search.
        if (m_by_id.empty() || id_at(m_by_id.front()) < id) {
            m_by_id.push_front(slot);
        } else if (id_at(m_by_id.back()) > id) {
            m_by_id.push_back(slot);
        } else {
            const auto id_pos = std::partition_point(m_by_id.begin(), m_by_id.end(),
                                                     [&](std::uint32_t s) { return id_at(s) >= id; });
            m_by_id.insert(id_pos, slot);
        }
        m_by_date.insert(date_position(r.*DateField), slot);
    }

    // Index in by_id of a record with this id, or -1; with several, the one the search meets.
    int find_by_id(std::int64_t id) const
    {
        int low = 0;
        int high = size() - 1;
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            const std::int64_t at = id_at(m_by_id[std::size_t(mid)]);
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
        return index >= 0 && index < size() ? record_at(m_by_id[std::size_t(index)]) : Record{};
    }
    Record get_at_by_date(int index) const
    {
        return index >= 0 && index < size() ? record_at(m_by_date[std::size_t(index)]) : Record{};
    }

    // Removes the first record (from the front) with r's id from by_id, and the first such
    // record from by_date; an order without one stays as it is. With duplicate ids the two
    // orders may thus lose different copies.
    void remove_by_id(const Record& r)
    {
        const std::int64_t id = r.*IdField;
        const auto it = std::partition_point(m_by_id.begin(), m_by_id.end(),
                                             [&](std::uint32_t s) { return id_at(s) > id; });
        if (it != m_by_id.end() && id_at(*it) == id) {
            release(*it);
            m_by_id.erase(it);
        }
        const auto dt = std::find_if(m_by_date.begin(), m_by_date.end(),
                                     [&](std::uint32_t s) { return id_at(s) == id; });
        if (dt != m_by_date.end()) {
            release(*dt);
            m_by_date.erase(dt);
        }
    }

    int size() const { return int(m_by_id.size()); }
    void remove_all() { *this = movement_list(); }
    void clear() { remove_all(); }

    records_view by_id() const { return {*this, m_by_id}; }
    records_view by_date() const { return {*this, m_by_date}; }

private:
    Record record_at(std::uint32_t slot) const { return packing::unpack(m_slots[slot], m_texts); }
    std::int64_t id_at(std::uint32_t slot) const { return packing::template field<IdField>(m_slots[slot]); }
    ado::ole_date date_at(std::uint32_t slot) const
    {
        return packing::template field<DateField>(m_slots[slot]);
    }

    // A slot holding r, referred to by both orders.
    std::uint32_t store(const Record& r)
    {
        if (!m_free.empty()) {
            const std::uint32_t slot = m_free.back();
            m_free.pop_back();
            packing::pack(r, m_slots[slot], m_texts);
            m_refs[slot] = 2;
            return slot;
        }
        packing::pack(r, m_slots.append(), m_texts);
        m_refs.push_back(2);
        return m_slots.size() - 1;
    }

    // One order no longer refers to the slot.
    void release(std::uint32_t slot)
    {
        if (--m_refs[slot] == 0)
            m_free.push_back(slot);
    }

    // The first record whose valid date is later than date, found by bisection over the valid
    // dates (which stay sorted among themselves), stepping over records whose date is not valid.
    order::iterator date_position(const ado::ole_date& date)
    {
        if (!date.is_valid())
            return m_by_date.end();
        // Mostly the dates come in order too: no valid date is later when the last one is not,
        // and in a load newest first every valid date is later when the first one is.
        if (!m_by_date.empty()) {
            const ado::ole_date last = date_at(m_by_date.back());
            if (last.is_valid() && !(last > date))
                return m_by_date.end();
            const ado::ole_date first = date_at(m_by_date.front());
            if (first.is_valid() && first > date)
                return m_by_date.begin();
        }
        std::size_t lo = 0;
        std::size_t hi = m_by_date.size();
        std::size_t best = hi;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            std::size_t v = mid;
            ado::ole_date at;
            while (v < hi && !(at = date_at(m_by_date[v])).is_valid())
                ++v;
            if (v == hi) {
                hi = mid;
            } else if (at > date) {
                best = v;
                hi = mid;
            } else {
                lo = v + 1;
            }
        }
        return m_by_date.begin() + std::ptrdiff_t(best);
    }

    text_table m_texts;
    chunked_slots<typename packing::packed> m_slots;
    std::vector<std::uint8_t> m_refs; // how many orders refer to each slot
    std::vector<std::uint32_t> m_free; // slots neither order refers to
    order m_by_id;
    order m_by_date;
};
