#pragma once

#include "data/records/record_tables.h"
#include "data/text_lengths.h"

#include <type_traits>

// The longest text the column holds that R's column table writes the member to (text_lengths.h);
// 0 when no text column takes it. R is named, never deduced: a member of the material part
// would otherwise name the materials' own table.
template <class R>
int column_text_length(std::type_identity_t<QString R::*> member)
{
    for (const record_column<R>& c : record_table<R>::columns)
        if (c.is_text() && c.text == member)
            return text_length(record_table<R>::table, c.name);
    return 0;
}
