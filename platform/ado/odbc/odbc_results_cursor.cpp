#include "platform/ado/odbc/odbc_results_cursor.h"

#include "platform/ado/database_error.h"
#include "platform/ado/odbc/odbc_error.h"
#include "platform/ado/odbc/watched_call.h"

namespace ado::odbc {

result_cursor::result_cursor(statement_handle statement, const QString& sql,
                             const read_options& options, SQLSMALLINT columns,
                             result_table& header)
    : m_statement(std::move(statement))
{
    // A cursor read with a go-on check (a load a window waits for) is freed with the window
    // alive: the server must answer its close.
    if (options.go_on)
        m_ask = options.may_go_on;
    read_options ahead = options;
    ahead.read_ahead = true;
    m_reader = std::make_unique<row_reader>(m_statement.get(), columns, sql, ahead, header);
}

result_cursor::~result_cursor()
{
    close();
}

void result_cursor::close()
{
    m_reader.reset(); // unbinds while the statement lives
    if (m_statement && m_ask)
        wait_alive([this] { m_statement.reset(); }, m_ask);
    m_statement.reset();
}

bool result_cursor::fetch(std::size_t max_rows, bool discard)
{
    if (!m_statement && m_failure)
        std::rethrow_exception(m_failure);
    if (!m_statement || !m_table)
        return false;
    result_table& t = *m_table;
    if (discard)
        t.drop_rows_held();
    std::size_t added = 0;
    try {
        added = m_reader->read(t, max_rows);
    } catch (const database_error&) {
        m_failure = std::current_exception();
        close();
        throw;
    }
    if (m_reader->at_end())
        close(); // the server's cursor and, outside a transaction, the driver's own one end now
    return added > 0;
}

void result_cursor::finish()
{
    while (reading() && fetch(std::size_t(-1), false)) {
    }
}

result_table open_results(statement_handle statement, SQLRETURN first_rc, const QString& sql,
                          const read_options& options, std::shared_ptr<result_cursor>& cursor)
{
    cursor.reset();
    SQLHSTMT st = statement.get();
    if (first_rc != SQL_NO_DATA)
        check(first_rc, SQL_HANDLE_STMT, st, sql);
    SQLSMALLINT count = 0;
    if (first_rc != SQL_NO_DATA)
        check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st, sql);
    if (count == 0)
        return read_results(st, first_rc, sql, options);
    result_table header;
    cursor = std::make_shared<result_cursor>(std::move(statement), sql, options, count, header);
    header.cursor = cursor;
    return header;
}

} // namespace ado::odbc
