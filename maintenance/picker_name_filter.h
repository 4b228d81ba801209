#pragma once

#include <QString>

// Whether the material picker lists a material while its name filter holds filter: always for
// an empty filter; else when the name's pinyin initials, cut to the filter's length and in
// lower case, equal the filter, or when the name contains the filter (case-sensitive).
// So 白菜 (initials bc) shows for "b", "bc" and "白", not for "bx" or "B".
bool picker_name_matches(const QString& name, const QString& filter);
