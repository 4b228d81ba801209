#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// Page models are laid out in pixels of a fixed 96-dpi reference on every machine; drawing
// scales to the target (preview zoom, printer dpi / 96). Pagination is therefore the same on
// every screen and on paper.
constexpr double reference_dpi = 96.0;
constexpr double reference_px_per_mm = reference_dpi / 25.4;

// The page setup of a report. Paper width and height are held as in portrait; orientation 2
// exchanges them for the page size. Margins are for the page as printed.
struct jgpage_setup {
    double paper_width_mm = 210.0;
    double paper_height_mm = 297.0;
    double top_mm = 10.0;
    double bottom_mm = 10.0;
    double left_mm = 10.0;
    double right_mm = 10.0;
    int paper_code = 9;  // printer paper code (9 A4, 8 A3, 11 A5); 256 or more: the size in mm
    int orientation = 1; // 1 portrait, 2 landscape
    QString note;
    int extra = 0;
};

namespace report {

// The paper and margins of every report, as its screen applies it (A4 unless said).

// Portrait, 15.4 mm top and bottom, 9.0 mm left and right: the purchase, stock-in and
// stock-out ledgers.
jgpage_setup ledger_page_setup();
// 210 x 97 mm custom paper, 9.0 mm margins: the triplicate forms.
jgpage_setup form_page_setup();
// A5 landscape, 15.4 mm top and bottom, 19.1 mm left and right: the purchase list.
jgpage_setup caigou_dan_page_setup();
// Portrait, 15.4 mm top and bottom, 15.0 mm left and right: the monthly forms.
jgpage_setup yue_dan_page_setup();
// Portrait, 10 mm margins but 15 mm on the left: the daily ledger.
jgpage_setup meiri_taizhang_page_setup();
// Landscape, 10 mm margins but 12 mm on the left: the stocktaking, the material statement and
// the monthly consumption (one block a page).
jgpage_setup chaoshi_pandian_page_setup();
// Portrait, 15.4 mm top and bottom, 15 mm left, 14 mm right: the stock list.
jgpage_setup kucun_mingxi_page_setup();
// Portrait, 20 mm margins but the right one: 20 mm for the general ledger, 10 mm for its
// detail.
jgpage_setup tongji_zongzhang_page_setup(double right_mm);
// Landscape, 10 mm margins but the left one: 7 mm on the detail ledgers' pages, 20 mm on
// their contents pages.
jgpage_setup detail_ledger_page_setup();
jgpage_setup detail_ledger_contents_page_setup();

// The page in reference pixels, after orientation.
QSizeF page_size_px(const jgpage_setup& setup);

// The preview canvas of one page at a zoom: the page size times the zoom, each side truncated.
QSize canvas_size(const jgpage_setup& setup, double zoom = 1.0);

} // namespace report
