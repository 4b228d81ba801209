#pragma once

#include "platform/ado/session.h"

namespace ado::odbc {

// Folds the results of a statement or batch, in the order the driver delivers them, into what
// a session's execute returns: the last result that has columns, and the row count of the
// last result without columns (row counts of INSERT, UPDATE, SET ... are otherwise skipped).
class batch_result {
public:
    void add_rows(result_table rows);
    void add_count(long long rows_affected);

    // The last row set (or a table without columns when there was none) with rows_affected.
    result_table take();

private:
    result_table m_rows;
    long long m_affected = -1;
};

} // namespace ado::odbc
