#pragma once

#include "platform/sheet/sheet_export.h"

#include <QString>

#include <vector>

class QWidget;
class page_source;
class qzv_table;
class work_progress;

namespace report {

// The export button of the report views: writes the tables into one worksheet, saves it as
// "<name>.xlsx" (a free name) in `folder` and opens it. Every table starts one empty row below
// the one before (the first at row 1), so each keeps its heights, in the columns of the tables
// of its column layout: the first layout from column A, each other layout in columns of its
// own one empty column right of those used, so each keeps its widths. The
// print titles are the title rows of the table on top that head every table alike (counted
// from the bottom of each title block: the column headings under a title that names each
// material), so every printed page is headed and none by a heading that is not its own; none
// when no row heads them all. The first failure stops the flow: it is shown once and
// nothing is saved or opened; so it is when no table has a cell (the report not yet counted),
// which is told. Returns whether the file was saved and opened.
bool export_tables(const std::vector<const qzv_table*>& tables, const QString& name,
                   QWidget* owner, const QString& folder = sheet::documents_folder());

// The same for every table of a page source (a table, or the documents of a page set), each
// written out as soon as it is complete, so a long report holds one table at a time. The
// progress hears the pages written of the source's pages after every table; when it says
// stop, nothing is saved or opened and false is returned.
bool export_report(const page_source& source, const QString& name, QWidget* owner,
                   const QString& folder = sheet::documents_folder(),
                   work_progress* progress = nullptr);

} // namespace report
