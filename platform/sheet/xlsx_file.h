#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

class worksheet;

// A new .xlsx workbook of one worksheet ("Sheet1") at path (a file of that name is replaced),
// written row by row: write_rows sends the sheet's rows up to a row to the file, and the
// caller may then drop them from the sheet (worksheet::drop_rows_before), so a long export
// holds only the rows not yet written. Rows go out once, in order: a later call writes only
// rows below those written. A merge is declared when its last row is written.
// Results are empty on success, otherwise what went wrong (the sheet's fault, or the
// library's reason for refusing a cell or the file); the first failure sticks. The file at
// path is written by finish alone: a workbook dropped unfinished writes nothing there. Either
// way, and after a failed finish too, no file of the library stays open. Numbers are written
// the same under every locale. The library's temporary data goes to temp_folder (the folder
// of path when empty), so a lack of room there is the file's own and is reported; a write to
// it that failed fails the stream.
class xlsx_stream {
public:
    explicit xlsx_stream(const QString& path, const QString& temp_folder = {});
    ~xlsx_stream();
    xlsx_stream(const xlsx_stream&) = delete;
    xlsx_stream& operator=(const xlsx_stream&) = delete;

    // A further worksheet after those made ("Sheet2", ...); its index, or -1 after a failure.
    // Each worksheet takes its rows from a sheet of its own, in their order.
    int add_sheet();
    const QString& failure() const { return m_failure; }
    QString write_rows(const worksheet& sheet, int last_row, int index = 0);
    // The remaining rows, then the columns, panes and page set-up of each sheet (the first
    // worksheet's, then the next); closes the file.
    QString finish(const worksheet& sheet);
    QString finish(const std::vector<const worksheet*>& sheets);

private:
    struct sheet_state {
        lxw_worksheet* ws = nullptr;
        std::vector<lxw_format*> formats; // one per style of its sheet, made when first used
        int next_row = 1;
    };
    lxw_format* format_of(sheet_state& out, const worksheet& sheet, std::uint32_t style);
    void finish_sheet(int index, const worksheet& sheet);
    void check(int error, const QString& where);
    void check_temporary_data(const sheet_state& out);

    QByteArray m_temp_folder; // the library keeps the pointer
    lxw_workbook* m_wb = nullptr;
    std::vector<sheet_state> m_sheets;
    QString m_failure;
};

// Why a file could not be written, in the user's words: a full disk is
// "磁盘空间不足，文件没有写完。", a refused folder says so; other faults carry the system's code.
QString file_error_reason(int system_error);

// Writes the whole sheet as one workbook at path (an xlsx_stream written at once). A full disk
// is "磁盘空间不足，文件没有写完。".
QString save_xlsx(const worksheet& sheet, const QString& path);

} // namespace sheet
