#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class ClarquentDoc;

// The reference tables whose names fill the combo boxes of the screens.
enum class reference_table { projects, categories, units, guige, suppliers, stock_out_projects };

// One row of a reference table as a combo box shows it, with the row's key (its id; on the file
// database the rowid of a table without one), so entries of one listed name stay apart.
struct reference_name {
    QString name;
    std::int64_t id = 0;
    // Whether the name as stored reads back as stored (whole UTF-8): a name another tool cut
    // inside a character reads with U+FFFD, and is no name to preset. Told for stock-out
    // projects; the other tables say true.
    bool whole = true;
};

// Every row of the table (no filter condition on), in load order. The data layer's result
// text; on a failure `out` holds the rows read before it.
QString load_reference_names(ClarquentDoc& doc, reference_table table,
                             std::vector<reference_name>& out);
