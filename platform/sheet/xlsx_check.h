#pragma once

#include <QString>

namespace sheet {

// Empty when the file at path is a complete workbook: the zip's directory is whole, every
// member reads back to its stated size and checksum, the workbook's parts are there and every
// XML part is well-formed to its end. Otherwise what is wrong with it.
QString check_xlsx(const QString& path);

} // namespace sheet
