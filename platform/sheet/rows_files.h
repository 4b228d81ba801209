#pragma once

// The one place that reads libxlsxwriter's private fields (those of a worksheet's rows file);
// it builds against the library version it was written for only.

#include <cstdio>

struct lxw_worksheet;

namespace sheet {

// A worksheet's rows file (the library's temporary file of a constant-memory worksheet) lent to
// the library while it closes the workbook. The library closes that file only when it copies
// the worksheet into the workbook: a worksheet without rows, and those after the part the
// closing failed on, keep theirs open (and their room taken) for as long as the program runs.
// So the library reads the rows through a stream of ours that notes its closing, and whatever
// it left open is closed when this goes. Made before workbook_close, dropped after it.
class lent_rows {
public:
    explicit lent_rows(lxw_worksheet* ws);
    ~lent_rows();
    lent_rows(const lent_rows&) = delete;
    lent_rows& operator=(const lent_rows&) = delete;

    struct rows_file {
        std::FILE* file = nullptr; // the library's file, ours to close
        bool lent_closed = false;  // the library closed its view of it
    };

private:
    rows_file m_rows;
    std::FILE* m_lent = nullptr; // the library's view of the file
};

// The worksheet's rows file, the library's own (null for a worksheet that keeps its rows in
// memory): the library does not look at its writes to it, so the caller checks it.
std::FILE* rows_file_of(lxw_worksheet* ws);

// Closes the rows file of a worksheet whose workbook is freed without being written (freeing
// the workbook does not close it).
void close_rows(lxw_worksheet* ws);

} // namespace sheet
