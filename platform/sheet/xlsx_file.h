#pragma once

#include <QString>

namespace sheet {

class worksheet;

// Writes the sheet as the one worksheet ("Sheet1") of a new .xlsx workbook at path, replacing
// a file of that name. Returns an empty text on success, otherwise what went wrong (the
// sheet's fault, "磁盘空间不足，文件没有写完。" when the disk is full, or the library's reason
// for refusing a cell or the file). A failed write may
// leave a partial file at path: export_sheet writes to a temporary name for that reason.
// Numbers are written the same under every locale.
QString save_xlsx(const worksheet& sheet, const QString& path);

} // namespace sheet
