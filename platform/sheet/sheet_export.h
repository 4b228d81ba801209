#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace sheet {

class part_file;
class worksheet;
class xlsx_stream;

struct export_result {
    QString file;  // the saved file; empty when nothing was saved
    QString error; // empty on success; otherwise the message for the user, ready to show
    bool stopped = false; // given up by the caller: nothing saved, nothing to tell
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

// The same end for a sheet written as it is made: rows written by write_rows go to the
// temporary file and are dropped from the sheet, so a long export holds only its latest part.
// finish writes the rest and saves and opens the file as export_sheet does. A file not
// finished (a failure, or the export given up) is removed when this goes away.
class sheet_file {
public:
    explicit sheet_file(const QString& name, const QString& folder = documents_folder());
    ~sheet_file();
    sheet_file(const sheet_file&) = delete;
    sheet_file& operator=(const sheet_file&) = delete;

    // A further worksheet of the file, written from a sheet of its own; its index (the first
    // is 0), or -1 after a failure (finish then returns it).
    int add_sheet();
    // Writes the sheet's rows up to last_row (1-based) into worksheet index and drops them
    // from the sheet; false after a failure (finish then returns it).
    bool write_rows(worksheet& sheet, int last_row, int index = 0);
    // Given go_on, the file is closed and read back (seconds for hundreds of thousands of rows)
    // on a thread of its own while go_on is asked at once and then every few tens of
    // milliseconds, so the window keeps repainting. Once go_on says stop the file is removed,
    // nothing opens and the result is `stopped`; meanwhile the window still repaints but
    // takes no input.
    export_result finish(const worksheet& sheet, const std::function<bool()>& go_on = {});
    // The same for a file of several worksheets: sheets in the order of their indexes.
    export_result finish(const std::vector<const worksheet*>& sheets,
                         const std::function<bool()>& go_on = {});

private:
    // Closes and, unless given up meanwhile, reads back the file; the failure for the user,
    // or empty.
    QString close_and_check(const std::vector<const worksheet*>& sheets,
                            const std::atomic<bool>& given_up);

    QString m_folder;
    QString m_base;
    QString m_error;
    std::unique_ptr<part_file> m_partial; // the locked file written until it is complete
    std::unique_ptr<xlsx_stream> m_stream; // closed before the temporary file goes
};

} // namespace sheet
