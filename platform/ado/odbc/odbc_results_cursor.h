#pragma once

#include "platform/ado/odbc/odbc_handles.h"
#include "platform/ado/odbc/odbc_results.h"

#include <exception>
#include <functional>
#include <memory>

namespace ado::odbc {

// The rows of an executed statement's result still to be read from the driver, handed to a
// recordset a batch at a time. It owns the statement, and frees it (which closes the server's
// cursor) once the last row is read, when it fails, or when it goes. Rows that ended in a
// failure (a lost connection) are never taken for the whole result: every later fetch throws
// that failure again, whoever read the rows up to it.
class result_cursor final : public row_cursor {
public:
    result_cursor(statement_handle statement, const QString& sql, const read_options& options,
                  SQLSMALLINT columns, result_table& header);
    ~result_cursor() override;
    result_cursor(const result_cursor&) = delete;
    result_cursor& operator=(const result_cursor&) = delete;

    bool fetch(std::size_t max_rows, bool discard) override;
    bool exhausted() const override { return !m_statement && !m_failure; }
    void attach(result_table* table) override { m_table = table; }
    // Whether it still holds its statement, and so the connection it was made on.
    bool reading() const { return bool(m_statement); }

    // Takes in every remaining row (see session::execute). The statement is freed once they
    // are in, and also when reading them fails, which throws (once: a failure met before is
    // left for the recordset to tell).
    void finish();

private:
    void close();

    std::exception_ptr m_failure; // why the rows ended before the last
    std::function<bool()> m_ask;  // asked while the statement is freed, when set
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
