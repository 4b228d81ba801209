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

// The setups the report screens share: the ledgers (A4 portrait, 15.4 mm top and bottom,
// 9 mm left and right) and the triplicate forms (210 x 97 mm custom paper, 9 mm margins).
jgpage_setup ledger_page_setup();
jgpage_setup form_page_setup();

// The page in reference pixels, after orientation.
QSizeF page_size_px(const jgpage_setup& setup);

// The preview canvas of one page at a zoom: the page size times the zoom, each side truncated.
QSize canvas_size(const jgpage_setup& setup, double zoom = 1.0);

} // namespace report
