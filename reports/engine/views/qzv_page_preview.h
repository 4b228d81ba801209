#pragma once

#include "reports/engine/page_source.h"
#include "reports/engine/views/qzv_scroll_wnd.h"

class qzv_table;
class qzv_page_set;

// The preview of one page of a page source (a table or a page set) at a zoom: a white sheet of
// the page's size with a dashed edge, the page drawn on it. Only the exposed part is painted.
// The source is not owned; the owning view sets it, moves the current page and repaints.
class qzv_page_preview : public QzvScrollWnd {
    Q_OBJECT
public:
    explicit qzv_page_preview(int initial_page, QWidget* parent = nullptr);

    void set_source(page_source* source) { m_source = source; }
    page_source* source() const { return m_source; }

    // The page shown, 1-based; 0 when there is none. Not clamped here: the navigation rule
    // brings it into the source's pages.
    int current_page() const { return m_current; }
    void set_current_page(int page) { m_current = page; }

    // The drawing scale: 0.1 to 10; values of 0 or below are refused (false), others are
    // brought into the bounds.
    double zoom() const { return m_zoom; }
    bool set_zoom(double zoom);

    // Sets the canvas to the source's page at the zoom (nothing without a source).
    void fit_canvas();
    // Repaints the whole preview.
    void repaint_page();

protected:
    void on_draw(QPainter& painter, const QRect& exposed) override;

private:
    page_source* m_source = nullptr;
    int m_current;
    double m_zoom = 1.0;
};

// The preview of the single-table report screens: page 1 at first, zoom 1.
class qzv_print_table_ctrl : public qzv_page_preview {
    Q_OBJECT
public:
    explicit qzv_print_table_ctrl(QWidget* parent = nullptr) : qzv_page_preview(1, parent) {}
};

// The preview of the page-set report screens: page 0 until the set has pages.
class qzv_docs_ctrl : public qzv_page_preview {
    Q_OBJECT
public:
    explicit qzv_docs_ctrl(QWidget* parent = nullptr) : qzv_page_preview(0, parent) {}
};
