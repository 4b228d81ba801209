#pragma once

#include <QString>

namespace sheet {

class worksheet;

struct export_result {
    QString file;  // the saved file; empty when nothing was saved
    QString error; // empty on success; otherwise the message for the user, ready to show
    bool ok() const { return error.isEmpty(); }
};

// The user's documents folder (XDG), or the home folder when the desktop names none.
QString documents_folder();

// The export's end: saves the sheet once as "<name>.xlsx" in folder, or as "<name> (2).xlsx",
// "<name> (3).xlsx", ... when that name is taken (an existing file is never replaced), then
// opens it with open_file.
// - folder is created when it does not exist.
// - name is made safe as a file name: path separators and control characters become '_',
//   blanks and dots at either end are dropped, it is cut to 80 characters, and an empty one
//   becomes "导出".
// - The workbook is written under a part name (".<name>-XXXXXX.part") in folder and renamed
//   only when complete, so a failed write leaves nothing behind and opens nothing. The file is
//   created with the user's file mode (0666 less the umask). The part file stays locked while
//   the export runs; part files that no export holds (left by one killed while saving) are
//   removed from folder at the start of the next export.
// - A sheet with a fault (worksheet::fault) is not written.
// - When the file is saved but cannot be opened, file names it and error says so.
// Nothing is shown here: the caller shows error through the message sink.
export_result export_sheet(const worksheet& sheet, const QString& name,
                           const QString& folder = documents_folder());

} // namespace sheet
