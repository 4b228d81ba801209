#include "platform/print/paper.h"

#include <array>

namespace print {
namespace {

struct code_size {
    int code;
    QPageSize::PageSizeId id;
};

// The printer paper codes the reports use, and their neighbours.
constexpr std::array known_codes{
    code_size{1, QPageSize::Letter},  code_size{5, QPageSize::Legal},
    code_size{8, QPageSize::A3},      code_size{9, QPageSize::A4},
    code_size{11, QPageSize::A5},     code_size{12, QPageSize::B4},
    code_size{13, QPageSize::B5},     code_size{70, QPageSize::A6},
};

} // namespace

QPageSize page_size_for(const paper& p)
{
    if (p.paper_code < 256) {
        for (const auto& k : known_codes) {
            if (k.code == p.paper_code)
                return QPageSize(k.id);
        }
    }
    // Tenths of a millimetre, as the printer is asked for a custom size.
    const double w = int(p.width_mm * 10.0) / 10.0;
    const double h = int(p.height_mm * 10.0) / 10.0;
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout page_layout_for(const paper& p)
{
    return QPageLayout(page_size_for(p),
                       p.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

} // namespace print
