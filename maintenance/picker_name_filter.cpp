/*
 * Tests a material name against the picker's filter: empty passes, then pinyin-initials prefix,
 * then substring.
 */
#include "maintenance/picker_name_filter.h"

#include "data/hanzi_table.h"

bool picker_name_matches(const QString& name, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    if (convert_to_pinyin_initials(name).left(filter.size()).toLower() == filter)
        return true;
    return name.contains(filter, Qt::CaseSensitive);
}
