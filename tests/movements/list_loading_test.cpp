#include "movement_fixture.h"

#include "movements/shipin_caigou_view.h"

#include "platform/release_aside.h"
#include "platform/ui/progress_dialog.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using ado::ole_date;

// A list read in several batches: the first rows show while the rest are read.
class ListLoading : public movement_fixture {
protected:
    static constexpr int purchases = 700;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(movement_fixture::SetUp());
        add_purchase(QStringLiteral("大米"), 1, 3.2, ole_date(2024, 9, 1));
        // The rest copied from it straight into the file, quantities 2.. up.
        QStringList columns;
        for (ado::recordset rs = conn.execute(QStringLiteral("SELECT name FROM pragma_table_info('shipin_caigou')"));
             !rs.eof(); rs.move_next())
            if (const QString c = rs.cell_at(0).text(); c != u"caigou_id")
                columns << c;
        QStringList picked = columns;
        picked.replaceInStrings(QRegularExpression(QStringLiteral("^num$")), QStringLiteral("n.i"));
        run_sqlite(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO shipin_caigou (%2) SELECT %3 FROM shipin_caigou, n")
                       .arg(purchases)
                       .arg(columns.join(u','), picked.join(u',')));
        ASSERT_EQ(count(QStringLiteral("SELECT caigou_id FROM shipin_caigou")), std::size_t(purchases));
        view = std::make_unique<shipin_caigou_view>(doc);
        view->resize(1280, 720);
        view->show();
        view->initial_update();
    }
    void TearDown() override
    {
        view.reset();
        progress_dialog::set_shown_after(500);
        movement_fixture::TearDown();
    }

    // Runs work once, in the window's first event pass after the first rows came into the
    // list, while the rest are still being read; then presses 查询 and returns when it ends.
    void query_with_first_rows(std::function<void()> work)
    {
        auto* model = view->list()->model();
        QMetaObject::Connection once;
        once = QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] {
            QObject::disconnect(once);
            first_rows = view->list()->item_count();
            QTimer::singleShot(0, work);
        });
        click(view.get(), 1005);
        QObject::disconnect(once);
    }

    // 查询 with 取消 pressed on its progress dialog once the first rows came; whether the dialog
    // was there to press.
    bool cancel_with_first_rows()
    {
        progress_dialog::set_shown_after(0);
        bool pressed = false;
        query_with_first_rows([&] {
            if (QProgressDialog* dialog = progress_dialog::current()) {
                dialog->findChild<QPushButton*>()->click();
                pressed = true;
            }
        });
        return pressed;
    }

    QPoint row_point(int row, int column = 0) const
    {
        return view->list()->visualRect(view->list()->model()->index(row, column)).center();
    }

    std::unique_ptr<shipin_caigou_view> view;
    int first_rows = 0;
};

QStringList ids_falling(int newest, int n)
{
    QStringList ids;
    for (int id = newest; id > newest - n; --id)
        ids << QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0'));
    return ids;
}

TEST_F(ListLoading, TheFirstRowsShowAtOnceWhileTheUserPicksAndNothingElseTakesInput)
{
    QStringList shown_first;
    QString picked;
    query_with_first_rows([&] {
        auto* list = view->list();
        shown_first = column(list, 0);
        // The list takes a click; the buttons beside it and closing the screen take nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row_point(1));
        picked = list->item_text(1, 0);
        for (const int button : {1006, 1005, 1004})
            QTest::mouseClick(find<QPushButton>(view.get(), button), Qt::LeftButton);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row_point(1));
        EXPECT_FALSE(view->close());
    });
    auto* list = view->list();
    EXPECT_GT(first_rows, 0);
    EXPECT_LT(first_rows, purchases) << "the first rows came before the load ended";
    EXPECT_EQ(shown_first, ids_falling(purchases, int(shown_first.size()))) << "the newest first";
    EXPECT_EQ(column(list, 0), ids_falling(purchases, purchases)) << "the whole list, in its order";
    EXPECT_EQ(view->purchases().size(), purchases);
    EXPECT_EQ(picked, ids_falling(purchases - 1, 1).front());
    EXPECT_EQ(list->selected_items(), std::vector<int>{1}) << "the pick stays";
    EXPECT_EQ(dialogs_run, 0);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(ListLoading, AHeadingClickedDuringTheLoadSortsTheWholeListWhenItEnds)
{
    query_with_first_rows([&] {
        QHeaderView* header = view->list()->horizontalHeader();
        const int quantity = 5; // 采购数量
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(quantity) + 5, header->height() / 2));
    });
    QStringList ascending;
    for (int n = 1; n <= purchases; ++n)
        ascending << QString::number(n);
    EXPECT_EQ(column(view->list(), 5), ascending);
    EXPECT_EQ(view->list()->item_count(), purchases);
}

TEST_F(ListLoading, CancelDuringTheLoadLeavesNoRows)
{
    click(view.get(), 1005);
    ASSERT_EQ(view->list()->item_count(), purchases);
    ASSERT_TRUE(cancel_with_first_rows());
    EXPECT_GT(first_rows, 0);
    EXPECT_EQ(view->list()->item_count(), 0);
    EXPECT_EQ(view->purchases().size(), 0);
    EXPECT_TRUE(take_messages().isEmpty());
}

// 取消 on a long list (tens of thousands of purchases, whose records are let go on a thread of
// their own): the list is empty when 查询 returns, and it never reads the records being let go
// (the sanitizer build would stop at such a read); the next 查询 lists every purchase.
TEST_F(ListLoading, CancelOfALongListLeavesNoRowsAndTheNextQueryListsEverything)
{
    const int many = 30000;
    run_sqlite(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO shipin_caigou (name, num, caigou_riqi) "
                              "SELECT name, num, caigou_riqi FROM shipin_caigou, n WHERE caigou_id = 1")
                   .arg(many - purchases));
    click(view.get(), 1005);
    ASSERT_EQ(view->list()->item_count(), many);
    ASSERT_TRUE(cancel_with_first_rows());
    EXPECT_GT(first_rows, 0);
    EXPECT_LT(first_rows, many);
    EXPECT_EQ(view->list()->item_count(), 0);
    EXPECT_EQ(view->purchases().size(), 0);
    view->list()->repaint();
    EXPECT_TRUE(take_messages().isEmpty());
    wait_for_releases();
    click(view.get(), 1005);
    EXPECT_EQ(view->list()->item_count(), many);
    EXPECT_EQ(view->purchases().size(), many);
}

// 查询 again on a loaded screen holds about one list: the last query's rows are let go when the
// new rows begin to come, not kept until the new load has ended.
TEST_F(ListLoading, ASecondQueryLetsTheLastRowsGoWhenItsFirstRowsCome)
{
    click(view.get(), 1005);
    ASSERT_EQ(view->purchases().size(), purchases);
    std::size_t held_at_first_rows = purchases;
    query_with_first_rows([&] { held_at_first_rows = view->purchases().size(); });
    EXPECT_GT(first_rows, 0);
    EXPECT_LT(first_rows, purchases);
    EXPECT_EQ(held_at_first_rows, 0u);
    EXPECT_EQ(view->purchases().size(), purchases);
    EXPECT_EQ(column(view->list(), 0), ids_falling(purchases, purchases));
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(ListLoading, AListThatCannotBeReadSaysWhyAndShowsTheLastRows)
{
    click(view.get(), 1005);
    ASSERT_EQ(view->list()->item_count(), purchases);
    run_sqlite(QStringLiteral("ALTER TABLE shipin_caigou RENAME TO shipin_caigou_away"));
    click(view.get(), 1005);
    const QStringList said = take_messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QStringLiteral("shipin_caigou"))) << said.front().toStdString();
    EXPECT_EQ(view->list()->item_count(), purchases);
    EXPECT_EQ(view->purchases().size(), purchases);
    EXPECT_EQ(progress_dialog::current(), nullptr);
}

} // namespace
