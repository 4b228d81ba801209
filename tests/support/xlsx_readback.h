#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

// Reads an .xlsx file's sheet (the first, or the one numbered from 0) back with openpyxl
// (tests/support/xlsx_dump.py, Debian's python3-openpyxl) and returns its JSON: "sheets" (the
// workbook's sheet names), "cells" by A1 name (value, font, h, v, wrap, shrink,
// format, borders), "merges", "columns" (file widths, see width_in_characters), "rows",
// "freeze", "print_titles", "paper", "orientation", "margins" (inches). Fails the calling test
// (and returns an empty object) when the file cannot be read.
QJsonObject read_xlsx(const QString& path, int sheet = 0);
// The first sheet of each file as read_xlsx returns it, read in one start of the reader; as many
// objects as files whatever fails.
std::vector<QJsonObject> read_xlsx_files(const QStringList& paths);

// A column width as the file stores it (whole pixels plus padding) back in characters of the
// standard font, to compare with what was set within 1/7 character.
double width_in_characters(double file_width);
