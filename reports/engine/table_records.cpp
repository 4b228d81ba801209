/*
 * Makes a report_font from a face, a weight and a size in tenths of a point.
 */
#include "reports/engine/table_records.h"

#include "reports/engine/page_setup.h"

#include <cmath>

report_font report_font::from_points(const QString& face, int tenths_of_point, int weight)
{
    report_font f;
    // Tenths over 720 give inches; at 96 dpi, 120 gives 120 * 96 / 720 = 16, stored as -16.
    f.height = -int(std::lround(tenths_of_point * reference_dpi / 720.0));
    f.weight = weight;
    f.face_name = face;
    return f;
}
