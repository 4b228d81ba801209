/*
 * Implements the material list over one vector. Lookups scan from the front, so with repeated
 * names or ids only the first match is found, changed or removed.
 */
#include "data/lists/shipin_info_list.h"

#include <algorithm>

std::vector<jgshipin_info>::iterator shipin_info_list::find_name(const QString& name)
{
    // Plain QString comparison: a name that differs only in blanks at its ends does not match.
    return std::find_if(m_items.begin(), m_items.end(),
                        [&name](const jgshipin_info& x) { return x.name == name; });
}

bool shipin_info_list::contains_name(const QString& name) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&name](const jgshipin_info& x) { return x.name == name; });
}

jgshipin_info shipin_info_list::get_at(int index) const
{
    return index >= 0 && index < size() ? m_items[std::size_t(index)] : jgshipin_info{};
}

void shipin_info_list::set_at(int index, const jgshipin_info& r)
{
    if (index >= 0 && index < size())
        m_items[std::size_t(index)] = r;
}

void shipin_info_list::update_by_name(const jgshipin_info& r)
{
    const auto it = find_name(r.name);
    if (it != m_items.end())
        *it = r;
}

void shipin_info_list::remove_by_id(std::int64_t shipin_id)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const jgshipin_info& x) { return x.shipin_id == shipin_id; });
    if (it != m_items.end())
        m_items.erase(it);
}

void shipin_info_list::remove_all()
{
    m_items.clear();
    // Also asks the vector to give back its memory, not just drop its elements.
    m_items.shrink_to_fit();
}
