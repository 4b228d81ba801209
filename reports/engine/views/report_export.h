#pragma once

#include "platform/sheet/sheet_export.h"

#include <QString>

#include <vector>

class QWidget;
class page_source;
class qzv_table;

namespace report {

// The export button of the report views: writes the tables one below the other into one
// worksheet, each starting at column A after one empty row, saves it as "<name>.xlsx" (a free
// name) in `folder` and opens it. The first failure stops the flow: it is shown once and
// nothing is saved or opened. Returns whether the file was saved and opened.
bool export_tables(const std::vector<const qzv_table*>& tables, const QString& name,
                   QWidget* owner, const QString& folder = sheet::documents_folder());

// The same for every table of a page source (a table, or the documents of a page set).
bool export_report(const page_source& source, const QString& name, QWidget* owner,
                   const QString& folder = sheet::documents_folder());

} // namespace report
