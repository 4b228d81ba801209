#pragma once

#include "data/convert.h"
#include "data/doc/load_progress.h"
#include "data/doc/operation.h"
#include "data/doc/result_text.h"
#include "data/query/where_builders.h"

#include <algorithm>

// Reads the rows of `table` that `where` selects into `out` through a Reader made on the
// result. With a progress the matching rows are counted first, and the progress hears of the
// rows read before the first, every `step` rows and after the last.
template <typename Reader, typename List>
QString read_rows(operation& op, const QString& table, const sql_where& where, List& out,
                  const load_progress& progress, int step = 1024)
{
    int total = 0;
    if (progress) {
        {
            ado::recordset count = op.execute(
                QStringLiteral("SELECT COUNT(*) AS n FROM ") + table + where.clause(), where.params);
            total = count.eof() ? 0 : variant_to_int(count.collect_ref(u"n"));
        }
        if (!progress(0, total))
            return result_stopped;
    }
    ado::recordset rs = op.execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ") +
                                       where.clause(),
                                   where.params);
    if (rs.eof())
        return !progress || progress(total, total) ? result_ok : result_stopped;
    const Reader reader(rs);
    int done = 0;
    for (; !rs.eof(); rs.move_next()) {
        out.insert(reader.read(rs));
        // The count is a moment's; rows added since are read all the same.
        if (progress && ++done % step == 0 && !progress(done, std::max(done, total)))
            return result_stopped;
    }
    return !progress || progress(done, std::max(done, total)) ? result_ok : result_stopped;
}
