#pragma once

#include <QString>

namespace ado {
class connection;
}

// Rewrites date texts that are not in the file database's own form ("YYYY-MM-DD HH:MM:SS") but
// that the reader accepts ("2015-12-05", "2015/12/5 10:00", "2015-12-05T10:00:00", as another
// tool may write them) into that form, in every date column of every table: day filters compare
// the bare column with text bounds and would miss them. Texts the reader refuses stay as they
// are. Each column is rewritten in one transaction, so an interrupted run leaves every column
// done or untouched and the next run completes it. Each date column has a partial index of
// the rows in other forms, so a book without them costs one empty index lookup a column. In the
// SQL Server dialect it does nothing: datetime columns hold no texts. A column that fails is
// left as it was and the others go on; returns result_ok, or one message that names each
// column left and the database's reason.
QString rewrite_date_texts(ado::connection& conn, int sql_server_dialect);
