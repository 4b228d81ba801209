#pragma once

#include <QStringView>

#include <span>

// The longest text each text column holds: the nvarchar lengths of the SQL Server schema
// (schema/mssql.sql), where a longer text fails. The file database would store it, so the
// program keeps every text within these lengths in both dialects. Lengths count UTF-16 code
// units, as nvarchar and QString do.
struct text_column_length {
    const char16_t* table;
    const char16_t* column;
    int length;
};

// Every nvarchar column of the schema, in the schema's order.
std::span<const text_column_length> text_column_lengths();

// The length of a text column; 0 when the table has no such text column.
int text_length(QStringView table, QStringView column);
