#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

// The records of a table page model. Lengths are reference pixels (96 dpi, page_setup.h).

struct jgqzv_table_col {
    QString text; // a label that nothing draws
    int index = 0;
    double width = 50.0;
    int extra1 = 0;
    int extra2 = 0;
    int flag = 1;
};

struct jgqzv_table_row {
    QString text;
    int index = 0; // set to the row's position by append_row
    double height = 30.0;
    int extra1 = 0;
    int extra2 = 0;
    int flag = 1;
};

// The font of a cell as the report defines it: the face name stays the report's own (the export
// writes it; drawing maps it to an installed face). `height` is negative for a character
// height in reference pixels, as a point font made for a 96-dpi screen gives it (12 points:
// -16).
struct report_font {
    int height = -16;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int char_set = 1;
    int out_precision = 0;
    int clip_precision = 0;
    int quality = 0;
    int pitch_and_family = 0;
    QString face_name = QStringLiteral("宋体");

    // A point font at the reference resolution; sizes in tenths of a point (120 = 12 points).
    static report_font from_points(const QString& face, int tenths_of_point, int weight = 400);
};

// One side of a range's frame. `width` sets the text inset only; lines are drawn with the
// caller's pen width. `colour` is exported; `line_style` is kept and copied.
struct jgqzv_table_border {
    int visible = 1;
    int colour = 0;
    float width = 1.0f;
    int line_style = 0;
};

// Text formats: the platform's DrawText flag words.
namespace cell_format {
constexpr int left = 36;       // single line, vertically centred
constexpr int centred = 37;    // the default
constexpr int right = 38;
constexpr int multi_line = 5;  // centred, from the top, lines broken at CR LF only
} // namespace cell_format

struct jgqzv_table_style {
    jgqzv_table_border left;
    jgqzv_table_border top;
    jgqzv_table_border right;
    jgqzv_table_border bottom;
    int format = cell_format::centred;
    int shrink_to_fit = 1; // 1: the font shrinks so the text fits the range

    // Sets all four borders visible or not.
    void set_frame_visible(bool visible)
    {
        left.visible = top.visible = right.visible = bottom.visible = visible ? 1 : 0;
    }
};

// What a range's text shows. An export writes a number's or a date's text as the number or
// date itself, formatted as the page shows it; text ranges, and any text that does not read
// exactly as its kind, stay text.
enum class cell_kind : std::uint8_t {
    text,
    number, // "1118.50", "-3", "2.50": digits with an optional point and decimals
    date,   // "2024-09-30"
};

// One cell or merged block: top-left (row, col) to bottom-right (end_row, end_col) inclusive.
struct jgqzv_table_range {
    int row = 0;
    int col = 0;
    int end_row = 0;
    int end_col = 0;
    QString text;
    int tag = 0;
    QRect rect;
    report_font font;
    jgqzv_table_style style;
    std::uint32_t extra = 0;
    cell_kind kind = cell_kind::text;

    bool single_cell() const { return row == end_row && col == end_col; }
    bool covers(int r, int c) const { return row <= r && r <= end_row && col <= c && c <= end_col; }
};

// One printed page: the block of the grid it shows besides the title rows.
struct jgqzv_table_page {
    int first_row = 0;
    int first_col = 0;
    int last_row = 0;
    int last_col = 0;

    bool operator==(const jgqzv_table_page&) const = default;
};

struct jgqzv_table_page_point {
    int first = 0;
    int last = 0;

    bool operator==(const jgqzv_table_page_point&) const = default;
};
