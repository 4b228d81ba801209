#pragma once

#include "data/query/list_order.h"
#include "data/query/where_builders.h"

#include <QString>
#include <QStringView>

// The column that keys the rows of `table`: the id the database gives each row.
QString key_column_of(QStringView table);

// The statement of every list load: the rows of `table` that `where` selects (all without one),
// in the order of the table's key. The file (rowid) and SQL Server (clustered key) give rows in
// that order anyway; PostgreSQL gives them as its pages hold them and moves a changed row to
// the end, and the lists keep the rows of one day in the order they arrive.
QString list_select(QStringView table, const sql_where& where = {});

// The same in the order given.
QString list_select(QStringView table, const sql_where& where, list_order order);
