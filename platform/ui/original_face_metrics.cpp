#include "platform/ui/original_face_metrics.h"

#include "platform/fonts/face_map.h"

#include <array>

namespace ui {
namespace {

// The templates' faces as the Chinese system resolves them. 宋体, 黑体 and 楷体_GB2312 have
// half-width Latin letters (half an em) and a cell exactly one em high. "MS Shell Dlg" is
// substituted by 宋体 there, and the Latin-only faces (Microsoft Sans Serif, Tahoma) cannot
// serve the templates' GB2312 character set, so the font mapper gives 宋体 for them too.
// So one column of figures serves all of them, with the em in pixels = MulDiv(points, 96, 72):
//   x = the letters' advance, (em + 1) / 2 (a-z and A-Z all equal, averaged with the
//       platform's rounding ((52 * advance / 26 + 1) / 2) gives the advance back),
//   y = the em.
// 微软雅黑 has its own Latin (average of a-z A-Z about 0.55 em) and a cell of
// 2167 + 536 units of 2048 (ascent and descent rounded separately).
constexpr const char16_t* cell_faces[] = {
    u"宋体", u"新宋体", u"SimSun", u"NSimSun", u"黑体", u"SimHei", u"楷体_GB2312", u"楷体",
    u"KaiTi", u"MS Shell Dlg", u"MS Shell Dlg 2", u"Microsoft Sans Serif", u"MS Sans Serif",
    u"Tahoma",
};
constexpr const char16_t* yahei_faces[] = {u"微软雅黑", u"Microsoft YaHei"};

struct size_row {
    int points, x, y;
};

constexpr std::array cell_rows{
    size_row{8, 6, 11},  size_row{9, 6, 12},  size_row{10, 7, 13}, size_row{11, 8, 15},
    size_row{12, 8, 16}, size_row{13, 9, 17}, size_row{14, 10, 19}, size_row{16, 11, 21},
};

constexpr std::array yahei_rows{
    size_row{8, 6, 15},  size_row{9, 7, 16},  size_row{10, 7, 17}, size_row{11, 8, 20},
    size_row{12, 9, 21}, size_row{14, 10, 25},
};

template <typename Faces>
bool names(const Faces& faces, const QString& face)
{
    for (const char16_t* f : faces) {
        if (face.compare(QString::fromUtf16(f), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

template <typename Rows>
dialog_base_units row_for(const Rows& rows, int points)
{
    for (const size_row& r : rows) {
        if (r.points == points)
            return {r.x, r.y};
    }
    return {};
}

} // namespace

dialog_base_units original_base_units_for(const QString& face, int points)
{
    if (names(cell_faces, face))
        return row_for(cell_rows, points);
    if (names(yahei_faces, face))
        return row_for(yahei_rows, points);
    return {};
}

dialog_base_units template_base_units(const QString& face, int points)
{
    const dialog_base_units original = original_base_units_for(face, points);
    if (original.x > 0)
        return original;
    return base_units_of(fonts::template_font(face, points));
}

} // namespace ui
