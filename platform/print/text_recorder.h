#pragma once

#include "platform/print/drawn_glyphs.h"

#include <functional>
#include <optional>

class QPainter;
class QPaintDevice;

namespace print {

// Draws `pages` pages as `draw` would draw them on `like` at dpi (same size and resolution, so pages
// measure and fit their texts the same), keeping only the texts, and returns the glyphs they
// drew. Draws nothing anywhere. `go_on`, when given, is asked after each page; nothing when it
// said stop.
std::optional<drawn_glyphs> record_drawn_text(const QPaintDevice& like, double dpi, int pages,
                                              const std::function<void(int, QPainter&, double)>& draw,
                                              const std::function<bool()>& go_on = {});

} // namespace print
