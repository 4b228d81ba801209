#pragma once

#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/odbc/odbc_results.h"

#include <memory>

namespace ado::odbc {

// The rows of an executed statement's result still to be read from the driver, handed to a
// recordset a batch at a time. It owns the statement, and frees it (which closes the server's
// cursor) once the last row is read, when it fails, or when it goes.
class result_cursor final : public row_cursor {
public:
    result_cursor(statement_handle statement, const QString& sql, const read_options& options,
                  SQLSMALLINT columns, result_table& header);

    bool fetch(std::size_t max_rows, bool discard) override;
    bool exhausted() const override { return !m_statement; }
    void attach(result_table* table) override { m_table = table; }

    // Takes in every remaining row (see session::execute). The statement is freed once they
    // are in, and also when reading them fails, which throws.
    void finish();

private:
    void close();

    statement_handle m_statement;
    std::unique_ptr<row_reader> m_reader;
    result_table* m_table = nullptr;
};

// The result of a statement that ran (first_rc is what SQLExecute returned): a result with
// columns comes with its columns alone and a cursor holding the statement for its rows (set in
// cursor); anything else is read whole, as read_results reads it.
result_table open_results(statement_handle statement, SQLRETURN first_rc, const QString& sql,
                          const read_options& options, std::shared_ptr<result_cursor>& cursor);

} // namespace ado::odbc
