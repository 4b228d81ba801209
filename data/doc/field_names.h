#pragma once

#include <QString>
#include <QStringView>

// What the user sees of the tables and columns, for the texts that tell him about a row: the
// screen (its ribbon text) that keeps a table's rows, and the caption a column's field or list
// heading has there. A table or column no screen shows keeps its own name.
QString screen_name(QStringView table);
// The caption alone, e.g. "名称" for shipin_type.name.
QString field_caption(QStringView table, QStringView column);
// "<screen>的<field>", e.g. "物资类别的名称" for shipin_type.name.
QString field_name(QStringView table, QStringView column);
