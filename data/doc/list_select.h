#pragma once

#include "data/query/list_order.h"
#include "data/query/where_builders.h"

#include "platform/ado/recordset.h"

#include <QString>
#include <QStringView>

class operation;

// The column that keys the rows of `table`: the id the database gives each row.
QString key_column_of(QStringView table);

// The statement of every list load: the rows of `table` that `where` selects (all without one),
// in the order of the table's key. The file (rowid) and SQL Server (clustered key) give rows in
// that order anyway; PostgreSQL gives them as its pages hold them and moves a changed row to
// the end, and the lists keep the rows of one day in the order they arrive.
QString list_select(QStringView table, const sql_where& where = {});

// The same in the order given.
QString list_select(QStringView table, const sql_where& where, list_order order);

// Opens list_select's rows so that the first come at once. Read through an index that serves
// a condition (a date range), every row it selects would be sorted by key before the first
// came; so where `spanned` (the conditions of `where` an index of the table serves) is given,
// its rows are counted and their least and greatest key found first, through that index or
// the key's own ends (never a walk of the key past the rows outside the range), and the rows
// are then read by key between those ends, `where` still deciding each. Where the ends hold
// many more keys than a short range holds rows (a row back-dated into it), its rows are read
// through the index and sorted instead.
ado::recordset open_list(operation& op, QStringView table, const sql_where& where,
                         const sql_where& spanned = {}, list_order order = list_order::by_key);
