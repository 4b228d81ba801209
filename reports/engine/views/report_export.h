#pragma once

#include "platform/sheet/sheet_export.h"

#include <QString>

#include <vector>

class QWidget;
class page_source;
class qzv_table;
class work_progress;

namespace report {

// The refusal of an export with nothing to write (the report not yet counted).
void tell_nothing_to_export(QWidget* owner);

// The export button of the report views: writes the tables into one workbook, saves it as
// "<name>.xlsx" (a free name) in `folder` and opens it. The tables of one column layout go on
// a worksheet of their own from column A, so each keeps its widths (the first layout on the
// first worksheet; a ledger book's pages on the one after its contents), each table one empty
// row below the one before (the first at row 1), so each keeps its heights. A worksheet's
// print titles are the title rows of its table on top that head its tables alike (counted
// from the bottom of each title block: the column headings under a title that names each
// category), so every printed page is headed and none by a heading that is not its own; none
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
