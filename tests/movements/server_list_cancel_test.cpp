#include "support/pg_book.h"
#include "support/screen_test.h"
#include "support/stopped_server.h"

#include "movements/shipin_chuku_view.h"

#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

// The stock-out screen on a book on the PostgreSQL server, read through the server's cursor a
// block at a time while the next blocks are fetched ahead. Enough rows that the 16 MB read
// ahead is a small part of them and the load hands its rows over many times on a fast machine.
class ServerListCancel : public screen_test {
protected:
    static constexpr int stock_outs = 300000;

    void SetUp() override
    {
        STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
        ASSERT_NO_FATAL_FAILURE(set_up_screens(file));
        current_user.quanxian = 0xFFFFFFFFu;
        ASSERT_EQ(book.create(), QString());
        ado::connection admin;
        admin.open_odbc(book.driver_string());
        admin.execute(QStringLiteral(
            "INSERT INTO shipin_chuku (name, danwei, guige, type, qiye_name, gonghuoshang, "
            "caigou_riqi, ruku_riqi, chuku_riqi, num, price, kucun_num, chuku_price, chuku_num, "
            "chuku_yuanyin, chuku_user, ck_xiangmu) "
            "SELECT '大米' || (i % 50), '公斤', '袋装', '粮油', '北方粮油公司', '城东菜市场', "
            "timestamp '2024-01-01' + i * interval '1 minute', timestamp '2024-01-02' + i * interval '1 minute', "
            "timestamp '2024-01-03' + i * interval '1 minute', 100, 3.5, 90, 3.5, 10, '正常', '李四', '午餐' "
            "FROM generate_series(1, %1) AS i").arg(stock_outs));
        server.open(book.connection_string());
        doc.set_connection(&server);
        doc.sql_server_dialect = 1;
        view = std::make_unique<shipin_chuku_view>(doc);
        view->resize(1280, 720);
        view->show();
        view->initial_update();
        progress_dialog::set_shown_after(0);
    }
    void TearDown() override
    {
        view.reset();
        progress_dialog::set_shown_after(500);
        doc.set_connection(nullptr);
        server.close();
        tear_down_screens();
    }

    static bool press_cancel()
    {
        QProgressDialog* dialog = progress_dialog::current();
        QPushButton* cancel = dialog ? dialog->findChild<QPushButton*>() : nullptr;
        if (cancel)
            cancel->click();
        return cancel != nullptr;
    }
    int server_pid()
    {
        ado::recordset rs = server.execute(QStringLiteral("SELECT pg_backend_pid() AS pid"));
        return rs.eof() ? 0 : int(rs.collect_ref(u"pid").int_payload());
    }

    ado::connection file;
    pg_book book;
    ado::connection server;
    std::unique_ptr<shipin_chuku_view> view;
};

// 取消 pressed when the first rows come, and later, when the rows came to the list a second and
// a fourth time: each time the load stops, nothing stays listed, nothing is said, and the
// connection is free at once for the next 查询, which lists every stock-out.
TEST_F(ServerListCancel, CancelAtAnyMomentOfTheLoadStopsItAndTheNextQueryListsEverything)
{
    STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
    for (const int at_time : {1, 2, 4}) {
        SCOPED_TRACE(at_time);
        int times = 0;
        int listed_then = 0;
        bool pressed = false;
        const QMetaObject::Connection watch = QObject::connect(
            view->list()->model(), &QAbstractItemModel::rowsInserted, [&] {
                if (++times != at_time)
                    return;
                listed_then = view->list()->item_count();
                QTimer::singleShot(0, [&] { pressed = press_cancel(); });
            });
        click(view.get(), 1005);
        QObject::disconnect(watch);
        ASSERT_TRUE(pressed) << "the load ended after " << times << " times";
        EXPECT_GT(listed_then, 0);
        EXPECT_LT(listed_then, stock_outs);
        EXPECT_EQ(view->list()->item_count(), 0);
        EXPECT_EQ(view->stock_outs().size(), 0);
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_FALSE(server.in_transaction());
    }
    click(view.get(), 1005);
    EXPECT_EQ(view->list()->item_count(), stock_outs);
    EXPECT_EQ(view->stock_outs().size(), stock_outs);
    EXPECT_TRUE(take_messages().isEmpty());
}

// A server that stops answering during the load (its process stopped) does not freeze the
// window: it takes its events while the program waits for rows, so 取消 is heard then and
// empties the list at once, and the load ends as soon as the server answers again. Whether it
// stops before the first rows (the statement that opens the server's cursor waits) or after
// them (the wait for the next rows). The window's own timer counts its events while the server
// is away, presses 取消 at the fifth, looks at the list two later and only then resumes the
// server: a window that took no events would leave it stopped (till it goes on by itself).
TEST_F(ServerListCancel, AServerThatStopsAnsweringLeavesTheWindowAliveAndCancelHeard)
{
    STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
    const int pid = server_pid();
    ASSERT_GT(pid, 0);
    for (const bool before_first_rows : {true, false}) {
        SCOPED_TRACE(before_first_rows ? "before the first rows" : "after the first rows");
        std::optional<stopped_server> away;
        bool pressed = false;
        int ticks = 0;
        int listed_while_stopped = -1;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!away || away->resumed())
                return;
            ++ticks;
            if (ticks == 5)
                pressed = press_cancel();
            if (ticks == 7) {
                // The list is emptied once 取消 is heard, not once the server answers again.
                listed_while_stopped = view->list()->item_count();
                away->resume();
            }
        });
        tick.start(20);
        QMetaObject::Connection once;
        if (before_first_rows)
            away.emplace(pid);
        else
            once = QObject::connect(view->list()->model(), &QAbstractItemModel::rowsInserted, [&] {
                QObject::disconnect(once);
                away.emplace(pid);
            });
        click(view.get(), 1005);
        QObject::disconnect(once);
        tick.stop();
        ASSERT_TRUE(away.has_value());
        EXPECT_FALSE(away->resumed_by_itself()) << "the window took " << ticks << " events while the server was away";
        away.reset();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(listed_while_stopped, 0);
        EXPECT_EQ(view->list()->item_count(), 0);
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_FALSE(server.in_transaction());
    }
    click(view.get(), 1005);
    EXPECT_EQ(view->list()->item_count(), stock_outs);
}

// A second 查询 that fails once its first rows came (the server ended the connection) can no
// longer show the last query's rows, which went as the new ones came: the list stays empty and
// the message says why the load failed and that the last rows are no longer listed.
TEST_F(ServerListCancel, ASecondQueryCutOffAfterItsFirstRowsSaysTheLastRowsAreGone)
{
    STOREROOM_NEED_PG_SERVER(pg_book::server(), pg_book::how_to_run());
    click(view.get(), 1005);
    ASSERT_EQ(view->stock_outs().size(), stock_outs);
    const int pid = server_pid();
    ASSERT_GT(pid, 0);
    bool cut = false;
    QMetaObject::Connection once;
    once = QObject::connect(view->list()->model(), &QAbstractItemModel::rowsInserted, [&] {
        QObject::disconnect(once);
        ado::connection admin;
        admin.open_odbc(book.driver_string());
        admin.execute(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        cut = true;
    });
    click(view.get(), 1005);
    QObject::disconnect(once);
    ASSERT_TRUE(cut);
    const QStringList said = take_messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QStringLiteral("上次查询的记录已不在列表中"))) << said.front().toStdString();
    EXPECT_EQ(view->list()->item_count(), 0);
    EXPECT_EQ(view->stock_outs().size(), 0);
    // The next 查询 connects again and lists every stock-out.
    click(view.get(), 1005);
    EXPECT_EQ(view->stock_outs().size(), stock_outs);
    EXPECT_TRUE(take_messages().isEmpty());
}

} // namespace
