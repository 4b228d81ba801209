#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

namespace sheet {

// Alignments carry the automation's constants (xlGeneral 1, xlLeft -4131, xlCenter -4108,
// xlRight -4152, xlTop -4160, xlBottom -4107), so exporters can keep their tables.
enum class h_align { general = 1, left = -4131, center = -4108, right = -4152 };
enum class v_align { top = -4160, center = -4108, bottom = -4107 };

// Sides of a cell, numbered as the automation's Borders.Item (xlEdgeLeft 7 .. xlEdgeRight 10).
enum class edge { left = 7, top = 8, bottom = 9, right = 10 };

// Only the lines the exports draw: none (xlLineStyleNone) and a thin continuous line
// (xlContinuous, weight xlThin).
enum class line_style { none, thin };

struct border {
    line_style line = line_style::none;
    QRgb colour = 0xff000000; // opaque black; the alpha is ignored

    friend bool operator==(const border&, const border&) = default;
};

// A colour as the automation's Color property and the page models keep it (0x00BBGGRR).
inline QRgb colour_from_bgr(std::uint32_t bgr)
{
    return qRgb(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Everything a cell shows besides its value. An empty font name or a font size of 0 leaves
// the workbook's default font (Calibri 11); an empty number format is the general format.
struct cell_style {
    QString font_name;
    double font_size = 0;
    bool bold = false;
    h_align horizontal = h_align::general;
    v_align vertical = v_align::bottom;
    bool wrap_text = false;
    bool shrink_to_fit = false;
    QString number_format;
    std::array<border, 4> borders; // indexed by side_index(edge)

    friend bool operator==(const cell_style&, const cell_style&) = default;
};

constexpr int side_index(edge e)
{
    return int(e) - int(edge::left);
}

} // namespace sheet
