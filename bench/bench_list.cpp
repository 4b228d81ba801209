// Fills the list control of the list screens with 100,000 rows and with 1,000 rows, the way a
// screen refills it (redraw off, delete all, insert, texts, item data, select, redraw on),
// and lets the view lay out and paint once. Prints both times and, last,
// ratio=<fill 100000 / fill 1000>.

#include "bench/bench_harness.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int columns = 8;
constexpr int repetitions = 5;

// Texts made before the clock starts: only the list is timed.
std::vector<QString> make_texts(int rows)
{
    std::vector<QString> texts;
    // Each row takes eight consecutive texts, so 100,000 rows reserve 800,000 strings;
    // fill_milliseconds reads them back at row times columns.
    texts.reserve(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        // Zero-padded and counted from one: row 0 gives ten digits ending in 1.
        texts.push_back(QString::asprintf("%010d", r + 1));
        texts.push_back(QStringLiteral("物资名称%1").arg(r % 977));
        texts.push_back(QStringLiteral("公斤"));
        texts.push_back(QStringLiteral("供货商%1").arg(r % 53));
        // Prices run from 0.00 to 124.75 in steps of 0.25.
        texts.push_back(QString::number((r % 500) * 0.25, 'f', 2));
        texts.push_back(QString::number(r % 90 + 1));
        // Days stop at 28, so every month's date exists.
        texts.push_back(QStringLiteral("2024-%1-%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
        texts.push_back(QStringLiteral("张三"));
    }
    return texts;
}

// texts must hold at least rows times columns strings, and rows must be at least one, since the
// last row is selected.
double fill_milliseconds(ui::CQzvListCtrl& list, const std::vector<QString>& texts, int rows)
{
    const auto start = clock_type::now();
    list.set_redraw(false);
    // Each fill starts from an empty list, whatever the previous fill left in it.
    list.delete_all_items();
    for (int r = 0; r < rows; ++r) {
        const QString* row = &texts[static_cast<size_t>(r) * columns];
        const int item = list.insert_item(r, row[0]);
        for (int c = 1; c < columns; ++c)
            list.set_item_text(item, c, row[c]);
        list.set_item_data(item, static_cast<quintptr>(r));
    }
    // Selecting and focusing the last row is what the check in main relies on after the final
    // fill.
    list.set_item_state(rows - 1, ui::lvis_selected | ui::lvis_focused,
                        ui::lvis_selected | ui::lvis_focused);
    list.ensure_visible(rows - 1);
    list.set_redraw(true);
    list.repaint();
    // The queued layout and paint run here, so they fall inside the timed span.
    QCoreApplication::processEvents();
    const auto stop = clock_type::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}


} // namespace

int main(int argc, char** argv)
{
    bench::start_under_heap_policy();
    // An offscreen platform is set only when none was chosen, so a screen still works if one is
    // named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ui::CQzvListCtrl list;
    for (int c = 0; c < columns; ++c)
        list.insert_column(c, QStringLiteral("列%1").arg(c), ui::lvcfmt_center, 100);
    list.resize(1000, 600);
    list.show();

    const int large = 100000, small = 1000;
    // Texts are made once for the large fill; the small fill reads only their first 1,000 rows.
    const std::vector<QString> texts = make_texts(large);
    double best_large = 1e300, best_small = 1e300;
    // The two sizes alternate, and each keeps the best of its repetitions.
    for (int i = 0; i < repetitions; ++i) {
        best_small = std::min(best_small, fill_milliseconds(list, texts, small));
        best_large = std::min(best_large, fill_milliseconds(list, texts, large));
    }
    // The large fill runs last, so the list must hold 100,000 items with only the last one
    // selected.
    if (list.item_count() != large || list.selected_items() != std::vector<int>{large - 1}) {
        std::fprintf(stderr, "the list does not hold what was filled\n");
        return 1;
    }
    bench::print_line(QStringLiteral("fill_1000_ms=") + QString::number(best_small, 'f', 2) +
               QStringLiteral(" (best of %1)").arg(repetitions));
    bench::print_line(QStringLiteral("fill_100000_ms=") + QString::number(best_large, 'f', 1) +
               QStringLiteral(" (best of %1)").arg(repetitions));
    bench::print_line(QStringLiteral("ratio=") + QString::number(best_large / best_small, 'f', 3));
    return 0;
}
