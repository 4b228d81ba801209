#pragma once

#include "reports/engine/page_setup.h"

#include <QSizeF>

#include <functional>

class QPainter;
class qzv_table;

// What previews, printing and image output need of a report: its pages and how to draw one.
// Both a single table (qzv_table) and a page set (qzv_page_set) are page sources, so one
// preview control and one print path serve every report.
class page_source {
public:
    virtual ~page_source() = default;

    virtual int page_count() const = 0;

    // Draws page n (1-based) with its top-left paper corner at the painter's origin, reference
    // pixels times `scale` (1.0 on a 96-dpi image, zoom in a preview, printer dpi / 96 on
    // paper). The pen width scales alike. A page outside 1..page_count() draws nothing. Only
    // rows that meet the painter's clip region are drawn.
    virtual void draw_page(int n, QPainter& painter, double scale) const = 0;

    // The page in reference pixels (after orientation) and the setup it comes from.
    virtual QSizeF page_size_px() const = 0;
    virtual const jgpage_setup& page_setup() const = 0;
    // Applies a page setup (paper, margins, orientation); the pages follow it.
    virtual void set_page_setup(const jgpage_setup& setup) = 0;

    // Hands the tables an export writes to `write`, in page order, each through its
    // export_to_excel; stops when write returns false. A source that makes its tables for
    // the export makes each when its turn comes and frees it after write returns, so an
    // export holds one at a time.
    virtual void for_each_export_table(const std::function<bool(const qzv_table&)>& write) const = 0;
};
