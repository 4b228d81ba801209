/*
 * Tests the operation-log screen (caozuo_jilu) on the administration fixture. Rows are written
 * straight into caozuo_jilu, the view is opened and queried by pressing its buttons, and the tests
 * check the listed ids, the columns, the date and content filtering, and deletion with
 * confirmation. They also check streaming of long logs, memory given back after a long list, and
 * how read and delete failures are reported.
 */
#include "admin_fixture.h"
#include "support/resident_memory.h"

#include "admin/admin_commands.h"
#include "admin/admin_templates.h"
#include "admin/caozuo_jilu_view.h"

#include "data/settings/app_globals.h"

#include "platform/ado/ole_date.h"
#include "platform/release_aside.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTimeEdit>
#include <QPushButton>

namespace {

using admin_ids::delete_button;
using admin_ids::query_button;

class LogScreen : public admin_fixture {
protected:
    std::unique_ptr<caozuo_jilu_view> open()
    {
        // The factory returns a base pointer, which is cast to the concrete view so its list and
        // controls can be reached. The view is sized before initial_update builds its columns.
        std::unique_ptr<caozuo_jilu_view> view(
            static_cast<caozuo_jilu_view*>(make_caozuo_jilu_view(doc, nullptr)));
        view->resize(1100, 600);
        view->initial_update();
        return view;
    }
    void log(int id, const QString& neirong, const ado::ole_date& riqi)
    {
        // Every row gets the same method (增加), user (张三) and remark (备); only the key, content and
        // time vary.
        db_connection->execute(
            QStringLiteral("INSERT INTO caozuo_jilu(id,neirong,fangshi,caozuo_user,riqi,beizhu) "
                           "VALUES(?,?,?,?,?,?)"),
            {std::int32_t(id), neirong, QStringLiteral("增加"), QStringLiteral("张三"), riqi,
             QStringLiteral("备")});
    }
    static void set_dates(caozuo_jilu_view& view, const ado::ole_date& from, const ado::ole_date& to)
    {
        ui::set_picker_value(*view.control<QDateTimeEdit>(admin_ids::from_date), from);
        ui::set_picker_value(*view.control<QDateTimeEdit>(admin_ids::to_date), to);
    }
    static ado::ole_date days_from_today(int days, int hour)
    {
        // Builds today at the given hour, then moves it by whole days through its day number;
        // negative days go back into the past.
        const ado::ole_date now = ado::ole_date::now();
        const ado::ole_date day(now.year(), now.month(), now.day(), hour);
        return ado::ole_date(day.day_number() + days);
    }
};

TEST_F(LogScreen, QueryAtOnceListsTodaysEntriesWithTheirColumns)
{
    log(42, QStringLiteral("增加用户:甲"), days_from_today(0, 0));
    log(43, QStringLiteral("增加用户:乙"), days_from_today(0, 23));
    log(44, QStringLiteral("昨天的"), days_from_today(-1, 23));
    auto view = open();
    ui::CQzvListCtrl* list = view->list();
    EXPECT_EQ(list->column_count(), 6);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("流水号"));
    // Opening does not query, so the list stays empty until 查询 is pressed.
    EXPECT_EQ(list->item_count(), 0); // nothing before the first query
    click(view->form(), query_button);
    // Entry 44 is from yesterday and is left out, while today's 00:00 and 23:00 entries are both
    // listed. Keys are zero-padded to ten digits.
    ASSERT_EQ(column(list), (QStringList{QStringLiteral("0000000042"), QStringLiteral("0000000043")}));
    const ado::ole_date today = days_from_today(0, 0);
    EXPECT_EQ(list->item_text(0, 1), today.format(u"%Y-%m-%d"));
    EXPECT_EQ(list->item_text(0, 2), QStringLiteral("增加"));
    EXPECT_EQ(list->item_text(0, 3), QStringLiteral("增加用户:甲"));
    EXPECT_EQ(list->item_text(0, 4), QStringLiteral("张三"));
    EXPECT_EQ(list->item_text(0, 5), QStringLiteral("备"));
    // A second query shows the same rows once.
    click(view->form(), query_button);
    // Still 2 rows, so a repeated query replaces the list rather than adding to it.
    EXPECT_EQ(list->item_count(), 2);
    EXPECT_TRUE(take_messages().isEmpty());
}

// A long log lists its first rows before it reads the rest, in the order of the entries' keys,
// whether the range holds every entry or those of one day at the end: the book's engine has done
// well under half of the load's work when they show (its work is counted by its work tick,
// asked every so many of its steps; finding the range's keys in the date's index is the most
// of it). Sorting every entry of the range by key before the first one came did nearly all of
// it first.
TEST_F(LogScreen, ALongLogShowsItsFirstRowsBeforeReadingTheRest)
{
    constexpr int older = 60000, of_today = 60000;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString long_ago = QDate::currentDate().addYears(-3).toString(QStringLiteral("yyyy-MM-dd"));
    // Entries on two days, each day's written in turn under rising keys; the day's times are
    // not in key order, as a changed clock or an entry copied in leaves them.
    run_sqlite(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO caozuo_jilu(id,neirong,fangshi,caozuo_user,riqi,beizhu) "
                              "SELECT i, '修改物资:第' || i || '种的名称和规格', '修改', '张三', "
                              "CASE WHEN i <= %2 THEN '%3' ELSE '%4' END || ' ' || "
                              "printf('%02d:%02d:%02d', (i * 7919) / 3600 % 24, (i * 7919) / 60 % 60, (i * 7919) % 60), "
                              "'备注' FROM n")
                   .arg(older + of_today)
                   .arg(older)
                   .arg(long_ago, today));
    struct range {
        const char* what;
        ado::ole_date from;
        int first_id;
        int rows;
    };
    const range ranges[] = {
        {"every entry", days_from_today(-3 * 366, 0), 1, older + of_today},
        {"today's", days_from_today(0, 0), older + 1, of_today},
    };
    auto view = open();
    ui::CQzvListCtrl* list = view->list();
    for (const range& r : ranges) {
        SCOPED_TRACE(r.what);
        set_dates(*view, r.from, days_from_today(0, 0));
        int ticks = 0;
        int ticks_at_first_rows = -1;
        // The tick counts the engine's work and returns true so the load goes on.
        db_connection->set_work_tick([&] {
            ++ticks;
            return true;
        });
        // Only the first rowsInserted records a count, so ticks_at_first_rows holds the work done
        // before any row showed.
        const QMetaObject::Connection first = QObject::connect(
            list->model(), &QAbstractItemModel::rowsInserted, [&] {
                if (ticks_at_first_rows < 0)
                    ticks_at_first_rows = ticks;
            });
        click(view->form(), query_button);
        // Disconnecting and clearing the tick keep the next range's counts separate from this
        // one's.
        QObject::disconnect(first);
        db_connection->set_work_tick({});
        ASSERT_EQ(list->item_count(), r.rows);
        EXPECT_EQ(list->item_text(0, 0), QStringLiteral("%1").arg(r.first_id, 10, 10, QLatin1Char('0')));
        EXPECT_EQ(list->item_text(r.rows - 1, 0),
                  QStringLiteral("%1").arg(r.first_id + r.rows - 1, 10, 10, QLatin1Char('0')));
        ASSERT_GT(ticks, 8) << "the engine's work is counted";
        EXPECT_GE(ticks_at_first_rows, 0);
        // The first rows must appear before half the counted work.
        EXPECT_LT(ticks_at_first_rows * 2, ticks) << ticks_at_first_rows << " of " << ticks;
    }
    EXPECT_TRUE(take_messages().isEmpty());
}

// A long log replaced by a short one (a narrower 查询) hands its memory back to the system,
// which the heap policy keeps for the next load otherwise: the screen closed later with its few
// rows has no long list left to give back (nothing to measure under a sanitizer's allocator).
TEST_F(LogScreen, ALongListReplacedByAShortOneGivesItsMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator changes how memory is held, so resident-size numbers would not
    // mean anything here.
    GTEST_SKIP() << "the sanitizer's allocator";
#endif
    constexpr int rows = 150000;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString long_ago = QDate::currentDate().addYears(-2).toString(QStringLiteral("yyyy-MM-dd"));
    // All rows but the last are dated two years back with long contents, so the wide query lists
    // 150000 rows and the one-day query only the last row.
    run_sqlite(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO caozuo_jilu(id,neirong,fangshi,caozuo_user,riqi,beizhu) "
                              "SELECT i, '修改物资:第' || i || '种的名称和规格,存放地点一号库,供货商红星农贸市场,"
                              "生产日期和批号照旧,数量和单价按新的送货单改过来了', '修改', '张三', "
                              "CASE WHEN i < %1 THEN '%2 08:00:00' ELSE '%3 08:00:00' END, '备注' FROM n")
                   .arg(rows)
                   .arg(long_ago, today));
    const heap_policy_scope policy;
    auto view = open();
    ui::CQzvListCtrl* list = view->list();
    const double before = resident_mb();
    set_dates(*view, days_from_today(-3 * 366, 0), days_from_today(0, 0));
    click(view->form(), query_button);
    ASSERT_EQ(list->item_count(), rows);
    const double listed = resident_mb();
    set_dates(*view, days_from_today(0, 0), days_from_today(0, 0));
    click(view->form(), query_button);
    ASSERT_EQ(list->item_count(), 1);
    // Releases can happen after the query returns, so they are waited for before measuring.
    wait_for_releases();
    const double replaced = resident_mb();

    // The long list has to grow resident memory by more than 40 MB, and after it is replaced the
    // growth must fall below a quarter of that.
    ASSERT_GT(listed - before, 40) << "the long list takes room";
    EXPECT_LT(replaced - before, (listed - before) / 4)
        << "before " << before << " MB, listed " << listed << " MB, replaced " << replaced << " MB";
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(LogScreen, ALogThatCannotBeReadSaysWhyAndKeepsTheRowsShown)
{
    log(42, QStringLiteral("增加用户:甲"), days_from_today(0, 9));
    auto view = open();
    click(view->form(), query_button);
    ASSERT_EQ(view->list()->item_count(), 1);
    // Renaming the table makes the next query fail inside the database, and the message has to
    // name the missing table.
    run_sqlite(QStringLiteral("ALTER TABLE caozuo_jilu RENAME TO caozuo_jilu_away"));
    click(view->form(), query_button);
    const QStringList said = take_messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QStringLiteral("caozuo_jilu"))) << said.front().toStdString();
    // The failed query leaves the previously listed row in place.
    EXPECT_EQ(column(view->list()), QStringList{QStringLiteral("0000000042")});
}

TEST_F(LogScreen, DateRangeAndContentFilter)
{
    log(1, QStringLiteral("增加用户:甲"), days_from_today(-3, 10));
    log(2, QStringLiteral("删除用户:乙"), days_from_today(-2, 0));
    log(3, QStringLiteral("物资类别:用户"), days_from_today(-1, 23));
    log(4, QStringLiteral("增加用户:丙"), days_from_today(0, 1));
    struct query {
        const char* what;
        int from, to;
        const char16_t* content;
        QStringList ids;
    };
    const query queries[] = {
        {"range inclusive of both days", -2, -1, u"", {"0000000002", "0000000003"}},
        {"to before from", 0, -3, u"", {}},
        {"content anywhere", -3, 0, u"用户", {"0000000001", "0000000002", "0000000003", "0000000004"}},
        {"content narrows", -3, 0, u"增加", {"0000000001", "0000000004"}},
        {"wildcards are plain text", -3, 0, u"%", {}},
    };
    auto view = open();
    for (const query& q : queries) {
        SCOPED_TRACE(q.what);
        set_dates(*view, days_from_today(q.from, 15), days_from_today(q.to, 15));
        type(view->form(), admin_ids::name_edit, QString::fromUtf16(q.content));
        click(view->form(), query_button);
        EXPECT_EQ(column(view->list()), q.ids);
    }
}

TEST_F(LogScreen, DeleteRemovesTheSelectedEntriesAfterConfirmationAndLogsNothing)
{
    for (int id = 1; id <= 3; ++id)
        log(id, QStringLiteral("记录%1").arg(id), days_from_today(0, 8));
    auto view = open();
    click(view->form(), query_button);
    select_rows(view->list(), {0, 2});

    // The scripted answer "no" leaves all three rows in place.
    sink->answers = {ui::answer_no};
    click(view->form(), delete_button);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 3u);

    sink->answers = {ui::answer_yes};
    click(view->form(), delete_button);
    // Two messages were recorded, one confirmation per press; the second is checked for its text
    // and caption.
    ASSERT_EQ(sink->messages.size(), 2u);
    EXPECT_EQ(sink->messages[1].text, QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?"));
    EXPECT_EQ(sink->messages[1].caption, QStringLiteral("警告"));
    EXPECT_EQ(column(view->list()), QStringList{QStringLiteral("0000000002")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 1u);
    // screen_list keeps the one remaining entry along with the list control.
    EXPECT_EQ(view->screen_list().size(), 1u);
}

TEST_F(LogScreen, ARefusedDeletionIsShownAndItsRowStays)
{
    for (int id = 1; id <= 3; ++id)
        log(id, QStringLiteral("记录%1").arg(id), days_from_today(0, 8));
    // The trigger refuses only the deletion of key 2, so the other selected rows can still be
    // deleted.
    run_sqlite(QStringLiteral("CREATE TRIGGER keep_2 BEFORE DELETE ON caozuo_jilu WHEN old.id = 2 "
                              "BEGIN SELECT RAISE(ABORT, 'entry kept'); END;"));
    auto view = open();
    click(view->form(), query_button);
    select_rows(view->list(), {0, 1, 2});
    sink->answers = {ui::answer_yes};
    click(view->form(), delete_button);
    const QStringList shown = take_messages();
    ASSERT_EQ(shown.size(), 2) << "the confirmation, then the refusal";
    EXPECT_TRUE(shown[1].contains(QStringLiteral("entry kept"))) << shown[1].toStdString();
    EXPECT_EQ(column(view->list()), QStringList{QStringLiteral("0000000002")});
    // Rows 1 and 3 are gone despite the refusal, so each row is deleted on its own rather than all
    // or none.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 1u);
}

TEST_F(LogScreen, DeleteWithNothingSelectedSaysSo)
{
    auto view = open();
    // With nothing selected there is no confirmation, only the single message.
    click(view->form(), delete_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请在列表中至少选中一条记录!")});
}

} // namespace
