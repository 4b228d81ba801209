#pragma once

#include "platform/print/drawn_glyphs.h"

#include <functional>
#include <optional>

class QPainter;
class QPaintDevice;
class work_progress;

namespace print {

// Draws `pages` pages as `draw` would draw them on `like` at dpi (same size and resolution, so pages
// measure and fit their texts the same), keeping only the texts, and returns the glyphs they
// drew. Draws nothing anywhere. The progress, when given, is asked after each page whether to
// go on; nothing when it said stop.
std::optional<drawn_glyphs> record_drawn_text(const QPaintDevice& like, double dpi, int pages,
                                              const std::function<void(int, QPainter&, double)>& draw,
                                              work_progress* progress = nullptr);

} // namespace print
