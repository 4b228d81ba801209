#pragma once

#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QString>

#include <sql.h>
#include <sqlext.h>

namespace ado::odbc {

// Reads every result of an executed statement or batch (first_rc is what SQLExecute or
// SQLExecDirect returned), walking them with SQLMoreResults: the last result with columns is
// returned, fully fetched, with the row count of the last result without columns. An error in
// any statement of the batch throws database_error naming sql. With blocks, a result whose
// columns all have a fixed width or a declared text length is fetched a block of rows at a time.
// go_on, when given, is asked between blocks; a read it stops fails with DB_E_CANCELED.
result_table read_results(SQLHSTMT statement, SQLRETURN first_rc, const QString& sql,
                          bool blocks = false, const session::go_on_check* go_on = nullptr);

// One cell of the current row, converted by the column's SQL type: integers VT_I4 (VT_I8 out
// of 32-bit range), float and real VT_R8, decimal, numeric and money VT_DECIMAL, dates and
// times VT_DATE, bit VT_BOOL, binary a blob, NULL VT_NULL, and everything else the whole text
// as VT_BSTR (read in pieces).
variant read_cell(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT sql_type);

} // namespace ado::odbc
