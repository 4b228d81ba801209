#include "platform/sheet/rows_files.h"

#include <xlsxwriter.h>

#include <sys/types.h>

// What follows reads and replaces the library's private fields of a constant-memory worksheet
// (its rows file, optimize_tmpfile and file) as version 1.1.4 keeps and closes them; another
// version may keep or close that file otherwise, so it is read against this one only.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID != 114
#error "platform/sheet/rows_files.cpp relies on libxlsxwriter 1.1.4's private worksheet fields: check them against this version"
#endif

namespace sheet {

namespace {

using rows_file = lent_rows::rows_file;

ssize_t read_rows(void* rows, char* buffer, std::size_t size)
{
    std::FILE* file = static_cast<rows_file*>(rows)->file;
    const std::size_t n = std::fread(buffer, 1, size, file);
    return n == 0 && std::ferror(file) ? -1 : ssize_t(n);
}

int seek_rows(void* rows, off64_t* offset, int whence)
{
    std::FILE* file = static_cast<rows_file*>(rows)->file;
    if (fseeko64(file, *offset, whence) != 0)
        return -1;
    *offset = ftello64(file);
    return 0;
}

int close_lent(void* rows)
{
    static_cast<rows_file*>(rows)->lent_closed = true;
    return 0;
}

} // namespace

lent_rows::lent_rows(lxw_worksheet* ws)
{
    if (!ws || !ws->optimize_tmpfile)
        return;
    m_lent = fopencookie(&m_rows, "r", cookie_io_functions_t{read_rows, nullptr, seek_rows, close_lent});
    if (!m_lent)
        return; // the library keeps its own file, as without us
    m_rows.file = ws->optimize_tmpfile;
    ws->optimize_tmpfile = m_lent;
}

lent_rows::~lent_rows()
{
    if (m_lent && !m_rows.lent_closed)
        std::fclose(m_lent);
    if (m_rows.file)
        std::fclose(m_rows.file);
}

std::FILE* rows_file_of(lxw_worksheet* ws)
{
    return ws ? ws->optimize_tmpfile : nullptr;
}

void close_rows(lxw_worksheet* ws)
{
    if (!ws || !ws->optimize_tmpfile)
        return;
    std::fclose(ws->optimize_tmpfile);
    ws->optimize_tmpfile = nullptr;
    ws->file = nullptr;
}

} // namespace sheet
