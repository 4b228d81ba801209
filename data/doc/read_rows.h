#pragma once

#include "data/doc/list_select.h"
#include "data/doc/operation.h"
#include "data/doc/result_text.h"
#include "data/query/where_builders.h"

// Reads the rows of `table` that `where` selects into `out` through a Reader made on the
// result, in `order`, opened by open_list (`spanned`: the conditions of `where` an index of the
// table serves). A load its caller stops (the connection's go-on check) fails between batches;
// the check sees `out` whole between them, so a screen may show what it holds so far.
template <typename Reader, typename List>
QString read_rows(operation& op, const QString& table, const sql_where& where,
                  const sql_where& spanned, List& out, list_order order = list_order::by_key)
{
    ado::recordset rs = open_list(op, table, where, spanned, order);
    if (rs.eof())
        return result_ok;
    const Reader reader(rs);
    for (; !rs.eof(); rs.move_next())
        out.insert(reader.read(rs));
    return result_ok;
}
