#pragma once

#include "platform/print/drawn_glyphs.h"

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;

namespace print {

// Records the texts pages draw as `draw` would draw them on `like` at dpi (same size and
// resolution, so pages measure and fit their texts the same), keeping only the texts, and
// gives the glyphs they drew. Draws nothing anywhere. A job records each page right after
// drawing it, so its pages are drawn once for the file and once here, in one pass.
class text_recorder {
public:
    explicit text_recorder(const QPaintDevice& like);
    ~text_recorder();
    text_recorder(const text_recorder&) = delete;
    text_recorder& operator=(const text_recorder&) = delete;

    // Page `page` (0-based, pages in order) as draw(page, painter, dpi) draws it.
    void record_page(int page, double dpi, const std::function<void(int, QPainter&, double)>& draw);
    // What the pages recorded so far drew; the recording ends.
    drawn_glyphs take();

private:
    struct parts;
    std::unique_ptr<parts> m;
};

} // namespace print
