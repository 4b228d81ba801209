#pragma once

#include "data/records/jgshipin_chuku.h"

#include <QString>

#include <vector>

namespace bench {

// The reference a server load is measured against: every stock-out read straight through the
// ODBC driver into records, in blocks of rows bound by column, on its own connection made from
// the program's connection string (PostgreSQL). Texts are trimmed as the program reads them.
// Throws ado::database_error.
class odbc_stock_out_read {
public:
    explicit odbc_stock_out_read(const QString& connection_string);
    ~odbc_stock_out_read();
    odbc_stock_out_read(const odbc_stock_out_read&) = delete;
    odbc_stock_out_read& operator=(const odbc_stock_out_read&) = delete;

    std::vector<jgshipin_chuku> read();

private:
    struct handles;
    handles* m_handles;
};

} // namespace bench
