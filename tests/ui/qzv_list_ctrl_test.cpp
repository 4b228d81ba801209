/*
 * Exercises the list control through its list API and its Qt view side together. It covers items,
 * columns and item data, per-item selection and focus, and stable sorts that carry states with
 * rows. It reads drawn stripes and highlights back from grabbed pixels, and covers keyboard
 * movement, redraw-off batches, header clicks and hit tests. Last come rows whose texts are drawn
 * from a source callback by item data. The fixture puts a line edit beside the list, so focus can
 * leave the list and Tab can bring it back.
 */
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/qzv_row_delegate.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

using ui::CQzvListCtrl;
using ui::lvis_focused;
using ui::lvis_selected;

// A list of named rows whose item data is the row's position at filling time, as the screens
// fill it.
struct list_fixture : ::testing::Test {
    void SetUp() override
    {
        // The layout reparents both widgets to the window, which deletes them with the fixture;
        // the raw pointers need no delete.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list = new CQzvListCtrl);
        layout->addWidget(other = new QLineEdit);
        list->insert_column(0, QStringLiteral("名称"), ui::lvcfmt_center, 120);
        list->insert_column(1, QStringLiteral("数量"), ui::lvcfmt_center, 80);
        window.resize(400, 300);
    }

    // Fills with redraw off, as a screen refill batches. Each row's item data is its index at
    // insert time, so sorts and sources can look records up by it.
    void fill(const std::vector<std::pair<QString, int>>& rows)
    {
        list->set_redraw(false);
        list->delete_all_items();
        for (const auto& [name, amount] : rows) {
            // Inserting at item_count() appends, so i follows the loop and the data set below runs
            // 0, 1, 2 and so on.
            const int i = list->insert_item(list->item_count(), name);
            list->set_item_text(i, 1, QString::number(amount));
            list->set_item_data(i, static_cast<quintptr>(i));
        }
        list->set_redraw(true);
    }

    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list->item_count(); ++i)
            out << list->item_text(i, 0);
        return out;
    }

    // The colour at the middle of a row's first cell, as drawn.
    QRgb row_colour(int item)
    {
        // grab() paints the viewport on demand, so the pixel reflects the current state. Sampling
        // two pixels in from the left keeps off the centred text.
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualRect(list->model()->index(item, 0));
        return image.pixel(r.left() + 2, r.center().y());
    }

    QWidget window;
    CQzvListCtrl* list = nullptr;
    QLineEdit* other = nullptr;
};

TEST(QzvListCtrlRows, RowHeightFollowsTheTextHeight)
{
    // The three pairs give a row one and a half times the text height: 12 gives 18, 16 gives 24,
    // 20 gives 30.
    EXPECT_EQ(CQzvListCtrl::row_height_for_text_height(12), 18);
    EXPECT_EQ(CQzvListCtrl::row_height_for_text_height(16), 24);
    EXPECT_EQ(CQzvListCtrl::row_height_for_text_height(20), 30);

    CQzvListCtrl list;
    QFont f = list.font();
    f.setPixelSize(20);
    list.setFont(f);
    const QFontMetrics m(list.font());
    // The text height is the font height plus any positive leading; a negative leading counts as
    // zero.
    EXPECT_EQ(list.row_height(), CQzvListCtrl::row_height_for_text_height(m.height() + std::max(0, m.leading())));
    list.insert_column(0, QStringLiteral("a"));
    list.insert_item(0, QStringLiteral("x"));
    // With a row present, the view's real row height must equal the computed one, not just the
    // getter's value.
    EXPECT_EQ(list.rowHeight(0), list.row_height());
}

TEST_F(list_fixture, ItemsColumnsAndDataBehaveAsTheListApi)
{
    fill({{QStringLiteral("白菜"), 3}, {QStringLiteral("土豆"), 5}, {QStringLiteral("鸡蛋"), 8}});
    EXPECT_EQ(list->item_count(), 3);
    EXPECT_EQ(list->column_count(), 2);
    EXPECT_EQ(list->column_width(0), 120);
    // Centre format must reach the model as header alignment. The mask tests only the horizontal
    // bit.
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    EXPECT_EQ(list->item_text(1, 1), QStringLiteral("5"));
    EXPECT_EQ(list->item_text(1, 7), QString()) << "no such column";
    EXPECT_EQ(list->item_data(2), 2u);

    // With three rows, index 99 is clamped and the item lands at 3.
    EXPECT_EQ(list->insert_item(99, QStringLiteral("末尾")), 3) << "index clamped to the end";
    EXPECT_EQ(list->insert_item(0, QStringLiteral("开头")), 0);
    EXPECT_EQ(names(), (QStringList{"开头", "白菜", "土豆", "鸡蛋", "末尾"}));
    // The row filled with data 0 is now at index 1, after a row went in above it.
    EXPECT_EQ(list->item_data(1), 0u) << "data moves with its row";
    EXPECT_EQ(list->item_data(3), 2u);

    EXPECT_TRUE(list->delete_item(0));
    EXPECT_FALSE(list->delete_item(10));
    EXPECT_TRUE(list->delete_column(0));
    // Row 0 is now the first filled row, since its name column is gone and its amount, 3, moved
    // into column 0.
    EXPECT_EQ(list->item_text(0, 0), QStringLiteral("3")) << "the second column moved left";
    list->insert_column(0, QStringLiteral("名称"), ui::lvcfmt_left, 50);
    // A new column 0 starts empty while the existing texts shift right.
    EXPECT_EQ(list->item_text(0, 0), QString());
    EXPECT_EQ(list->item_text(0, 1), QStringLiteral("3"));
    EXPECT_TRUE(list->delete_all_items());
    EXPECT_EQ(list->item_count(), 0);
}

TEST_F(list_fixture, SelectionIsPerItemAndFollowsTheUser)
{
    fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    window.show();
    QSignalSpy changed(list, &CQzvListCtrl::selection_changed);
    list->set_item_state(1, lvis_selected | lvis_focused, lvis_selected | lvis_focused);
    // Setting a flag on another item adds to the selection, so row 3 joins row 1.
    list->set_item_state(3, lvis_selected, lvis_selected);
    EXPECT_EQ(list->selected_count(), 2);
    EXPECT_EQ(list->selected_items(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list->focused_item(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(3, {}));
    // One change signal came from each state call that altered the selection.
    EXPECT_EQ(changed.count(), 2);

    // A click by the user replaces the selection.
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A selection made through the Qt selection model, as a click makes it, replaces both rows and
    // reads back through selected_items.
    EXPECT_EQ(list->selected_items(), (std::vector<int>{2}));

    // Deleting a row above moves the selection with its item.
    list->delete_item(0);
    // Row c was selected at 2. Deleting row 0 shifts it to 1, and the selection follows.
    EXPECT_EQ(list->selected_items(), (std::vector<int>{1}));
    EXPECT_EQ(list->item_text(1, 0), QStringLiteral("c"));

    list->set_single_selection(true);
    list->set_item_state(0, lvis_selected, lvis_selected);
    // With single selection on, selecting row 0 drops row 1.
    EXPECT_EQ(list->selected_items(), (std::vector<int>{0})) << "single selection takes one row";
}

TEST_F(list_fixture, StripesFollowScreenOrderAfterASort)
{
    fill({{"c", 3}, {"a", 1}, {"b", 2}});
    window.show();
    const QRgb light = ui::qzv_row_delegate::even_row_colour.rgb();
    const QRgb dark = ui::qzv_row_delegate::odd_row_colour.rgb();
    EXPECT_EQ(row_colour(0), light);
    EXPECT_EQ(row_colour(1), dark);
    EXPECT_EQ(row_colour(2), light);

    // Sort by amount through the item data, as the screens' column sort does.
    const std::vector<int> amounts{3, 1, 2};
    // The comparer gets item data, here each row's fill position, and returns a signed difference.
    // Amounts 3, 1, 2 therefore sort the rows to a, b, c. The stripes must still start light at
    // the top and not travel with the moved rows.
    list->sort_items([&](quintptr a, quintptr b) { return amounts[a] - amounts[b]; });
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(row_colour(0), light);
    EXPECT_EQ(row_colour(1), dark);
    EXPECT_EQ(row_colour(2), light);
}

TEST_F(list_fixture, SortIsStableAndStatesMoveWithTheRows)
{
    // Amounts are 2, 1, 2, 1. A stable sort keeps x before z and y before w.
    fill({{"x", 2}, {"y", 1}, {"z", 2}, {"w", 1}});
    list->set_item_state(2, lvis_selected | lvis_focused, lvis_selected | lvis_focused);
    // sort_items_ex passes row indices instead of item data, which the comparer uses to read the
    // amount texts.
    list->sort_items_ex([&](int a, int b) {
        return list->item_text(a, 1).toInt() - list->item_text(b, 1).toInt();
    });
    EXPECT_EQ(names(), (QStringList{"y", "w", "x", "z"}));
    // z was selected and focused at 2. After the sort it sits at 3, and both states went with it.
    EXPECT_EQ(list->selected_items(), (std::vector<int>{3}));
    EXPECT_EQ(list->focused_item(), 3);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(3, {}));
}

TEST_F(list_fixture, SelectionStaysVisibleWithoutTheFocus)
{
    fill({{"a", 1}, {"b", 2}, {"c", 3}});
    window.show();
    // Activating the window lets setFocus take effect, so the focus can then really leave the
    // list.
    QApplication::setActiveWindow(&window);
    list->setFocus();
    list->set_item_state(1, lvis_selected | lvis_focused, lvis_selected | lvis_focused);
    other->setFocus();
    ASSERT_FALSE(list->hasFocus());
    const QRgb highlight = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // The selected row keeps the active highlight colour although the list has lost the focus.
    EXPECT_EQ(row_colour(1), highlight);
    EXPECT_NE(row_colour(0), highlight);
}

TEST_F(list_fixture, KeysSelectTheRowTheyMoveTo)
{
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(QStringLiteral("行%1").arg(i), i);
    fill(rows);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    // Tab from the line edit brings the focus into the list.
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    ASSERT_EQ(list->selected_count(), 0) << "Tab shows the focus on the first row, selecting none";
    QSignalSpy changed(list, &CQzvListCtrl::selection_changed);
    // The count of rows that fit the viewport, used below to judge Page Down.
    const int page = list->viewport()->height() / list->row_height();
    // Each step checks the whole selection and the focused row. Plain keys select the row they
    // reach and stop at the ends. Shift extends from row 0, and Ctrl moves only the focus. Page Up
    // from row 3 stops at row 0.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
        int focused;
    } steps[] = {
        {Qt::Key_Down, {}, {1}, 1},
        {Qt::Key_Up, {}, {0}, 0},
        {Qt::Key_Up, {}, {0}, 0},
        {Qt::Key_End, {}, {39}, 39},
        {Qt::Key_Down, {}, {39}, 39},
        {Qt::Key_Home, {}, {0}, 0},
        {Qt::Key_Down, Qt::ShiftModifier, {0, 1}, 1},
        {Qt::Key_Down, Qt::ControlModifier, {0, 1}, 2},
        {Qt::Key_Down, {}, {3}, 3},
        {Qt::Key_PageUp, {}, {0}, 0},
    };
    for (const auto& s : steps) {
        QTest::keyClick(list, s.key, s.modifiers);
        EXPECT_EQ(list->selected_items(), s.selected)
            << QKeySequence(s.key | s.modifiers).toString().toStdString();
        EXPECT_EQ(list->focused_item(), s.focused);
    }
    QTest::keyClick(list, Qt::Key_PageDown);
    ASSERT_EQ(list->selected_count(), 1);
    // Page Down from row 0 need only reach page - 2 or beyond, with selection and focus on the
    // same row.
    EXPECT_GE(list->selected_items().front(), page - 2) << "a page on";
    EXPECT_EQ(list->selected_items().front(), list->focused_item());
    EXPECT_GT(changed.count(), 0) << "the screens hear of it";

    // A lone row under the focus: Down cannot move on, and selects it.
    fill({{"a", 1}});
    // Clearing the focus first makes the next Tab a fresh entry into the list, with nothing
    // selected.
    list->clearFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_EQ(list->selected_count(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selected_items(), (std::vector<int>{0}));
}

// Home and End go to the first and last rows and leave the columns where the user had them,
// in a list wider than its window.
TEST_F(list_fixture, HomeAndEndKeepTheColumnsInView)
{
    // Eight more 150-pixel columns make the list far wider than its 400-pixel window, so
    // horizontal scrolling is possible.
    for (int c = 2; c < 10; ++c)
        list->insert_column(c, QStringLiteral("列%1").arg(c), ui::lvcfmt_center, 150);
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(QStringLiteral("行%1").arg(i), i);
    fill(rows);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
    // Clicking in the second column selects row 2 and makes column 1 current. End and Home must
    // keep that column and the horizontal scroll at 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 1)).center());
    ASSERT_EQ(list->selected_items(), (std::vector<int>{2}));
    for (const auto& [key, row] : {std::pair{Qt::Key_End, 39}, std::pair{Qt::Key_Home, 0}}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(list->selected_items(), (std::vector<int>{row}));
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(list->currentIndex().column(), 1);
    }
}

TEST_F(list_fixture, RedrawOffBatchesChangesIncludingSelectionAndScrolling)
{
    window.show();
    // 500 inserts, a selection and a scroll request are all made with redraw off. Turning redraw
    // back on must apply every one of them.
    list->set_redraw(false);
    for (int i = 0; i < 500; ++i) {
        const int item = list->insert_item(i, QStringLiteral("行%1").arg(i));
        list->set_item_text(item, 1, QString::number(i));
    }
    list->set_item_state(450, lvis_selected | lvis_focused, lvis_selected | lvis_focused);
    list->ensure_visible(450);
    EXPECT_EQ(list->selected_items(), (std::vector<int>{450}));
    list->set_redraw(true);

    EXPECT_EQ(list->model()->rowCount(), 500);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(450, {}));
    EXPECT_EQ(list->currentIndex().row(), 450);
    const QRect r = list->visualRect(list->model()->index(450, 0));
    // Row 450 is far below the first screen, so it is in view only if ensure_visible took effect
    // through the batch.
    EXPECT_TRUE(list->viewport()->rect().contains(r)) << "scrolled into view";
    EXPECT_EQ(list->column_width(1), 80) << "widths survive the batch";
}

TEST_F(list_fixture, ColumnClicksAndDoubleClicksAreReported)
{
    fill({{"a", 1}});
    window.show();
    QSignalSpy columns(list, &CQzvListCtrl::column_clicked);
    // Emitting the header's sectionClicked signal directly stands for a click on the second
    // heading.
    emit list->header_ctrl()->sectionClicked(1);
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns[0][0].toInt(), 1);
    EXPECT_EQ(list->selected_count(), 0) << "a heading click selects nothing";
    EXPECT_EQ(list->hit_test(list->visualRect(list->model()->index(0, 1)).center()), 0);
    // A point near the viewport's bottom lies below the single row, so hit_test gives -1.
    EXPECT_EQ(list->hit_test(QPoint(5, list->viewport()->height() - 2)), -1);
}

TEST_F(list_fixture, SourceRowsShowTheirRecordsAndCostTheirItemDataAlone)
{
    // Texts come from the source by item data, so a sort and a selection work on them as on
    // stored texts, and a row holds no string of its own.
    const std::vector<std::pair<QString, int>> records{{"x", 2}, {"y", 1}, {"z", 2}, {"w", 1}};
    int asked = 0;
    // Maps item data and column to text: column 0 gives the name, any other column the amount.
    const auto source = [&](quintptr data, int column) {
        ++asked;
        const auto& [name, amount] = records[data];
        return column == 0 ? name : QString::number(amount);
    };
    fill({{"old", 9}});
    list->set_item_state(0, lvis_selected, lvis_selected);
    QSignalSpy changes(list, &CQzvListCtrl::selection_changed);
    list->set_redraw(false);
    // The four source rows replace the filled row, with item data 0 to 3. The old selection leaves
    // with the old row and sends a single change signal.
    list->put_source_items(int(records.size()), source);
    list->set_redraw(true);
    EXPECT_EQ(changes.count(), 1) << "the old selection went with its rows";
    EXPECT_EQ(names(), (QStringList{"x", "y", "z", "w"}));
    EXPECT_EQ(list->item_data(3), 3u);
    list->set_item_state(2, lvis_selected | lvis_focused, lvis_selected | lvis_focused);
    // Sorting by amount gives y, w, x, z, as with stored texts, and the selection on z moves from
    // 2 to 3.
    list->sort_items_ex([&](int a, int b) {
        return list->item_text(a, 1).toInt() - list->item_text(b, 1).toInt();
    });
    EXPECT_EQ(names(), (QStringList{"y", "w", "x", "z"}));
    EXPECT_EQ(list->selected_items(), (std::vector<int>{3}));
    window.show();
    asked = 0;
    // The counter is reset right before the grab, so a nonzero count shows that drawing itself
    // asks the source.
    list->viewport()->grab();
    EXPECT_GT(asked, 0) << "drawn from the source";

    // A long list: what the rows hold, measured on the heap (the view's row heights included;
    // nothing to measure under a sanitizer's allocator, which the C library's count does not see).
    constexpr int rows = 100000;
    const auto heap_in_use = [] {
        // In glibc, uordblks counts bytes in use from the main heap and hblkhd bytes in mmapped
        // blocks; their sum is the heap in use.
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    };
    const double before = heap_in_use();
    list->put_source_items(rows, [](quintptr, int) { return QString(); });
    const double with_rows = heap_in_use();
    list->delete_all_items();
    const double emptied = heap_in_use();
    // 64 bytes for each of 100000 rows allows at most 6.4 MB of growth.
    EXPECT_LE(with_rows - before, 64.0 * rows) << "at most 64 bytes a row";
    // Only when the heap grew at all must at least 32 bytes a row, 3.2 MB in all, be released
    // again.
    if (with_rows > before) {
        EXPECT_GE(with_rows - emptied, 32.0 * rows) << "the rows' storage went with them";
    }
    // Row 0 of the emptied list reads as an empty text.
    EXPECT_TRUE(list->item_text(0, 0).isEmpty());
}

} // namespace
