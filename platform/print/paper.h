#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace print {

// The paper a report asks the printer for: a printer paper code (9 A4, 8 A3, 11 A5, ...) or,
// from 256 on, the size in millimetres; orientation 1 portrait, 2 landscape. The size is given
// as the paper is held in portrait.
struct paper {
    double width_mm = 210.0;
    double height_mm = 297.0;
    int paper_code = 9;
    int orientation = 1;
};

// The page size of a paper code; for 256 and above, or a code this table does not know, the
// millimetres truncated to tenths of a millimetre.
QPageSize page_size_for(const paper& p);

// The whole sheet, no margins: report pages carry their own margins.
QPageLayout page_layout_for(const paper& p);

} // namespace print
