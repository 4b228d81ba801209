// Building, paginating and drawing a long table: 5,000 rows against 500 rows of 10 columns,
// and 50,000 against 5,000. A model that repaginates on every write, scans its ranges per cell
// or moves its earlier cells as rows are appended grows faster than its rows. Prints both
// pairs and, last, ratio=<the worse pair's ratio>.
#include "reports/engine/qzv_table.h"

#include "bench/bench_harness.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double build_and_draw(int rows, int& pages)
{
    const auto start = std::chrono::steady_clock::now();
    qzv_table t;
    t.set_size(2, 10);
    t.set_title_rows(0, 1);
    t.merge_range(0, 0, 0, 9);
    t.set_cell_text(0, 0, QStringLiteral("物资出库台账"));
    t.set_cell_font(0, 0, report_font::from_points(QStringLiteral("黑体"), 180));
    for (int c = 0; c < 10; ++c) {
        t.set_col_width(c, 70);
        t.set_cell_text(1, c, QStringLiteral("列%1").arg(c));
    }
    jgqzv_table_row body;
    body.height = 26;
    for (int r = 0; r < rows; ++r) {
        t.append_row(body);
        for (int c = 0; c < 10; ++c)
            t.set_cell_text(2 + r, c, QStringLiteral("白菜%1").arg(r * 10 + c));
    }
    pages = t.page_count();
    QImage image(report::canvas_size(t.page_setup()), QImage::Format_RGB32);
    for (int n = 1; n <= pages; ++n) {
        image.fill(Qt::white);
        QPainter p(&image);
        t.draw_page(n, p, 1.0);
    }
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int pages = 0;
    build_and_draw(200, pages); // warm the font caches
    // The best of three runs, so a busy machine does not decide the ratio.
    const auto best = [&](int rows) {
        double ms = build_and_draw(rows, pages);
        for (int i = 0; i < 2; ++i)
            ms = std::min(ms, build_and_draw(rows, pages));
        return ms;
    };
    const double small = best(500);
    std::printf("rows=500 pages=%d ms=%.1f\n", pages, small);
    const double large = best(5000);
    std::printf("rows=5000 pages=%d ms=%.1f\n", pages, large);
    const double largest = best(50000);
    std::printf("rows=50000 pages=%d ms=%.1f\n", pages, largest);
    std::printf("ratio 5000/500=%.2f ratio 50000/5000=%.2f\n", large / small, largest / large);
    std::printf("ratio=%.2f\n", std::max(large / small, largest / large));
    return 0;
}
