#include "movement_fixture.h"

#include "maintenance/gonghuoshang_info_view.h"
#include "maintenance/shipin_info_view.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"
#include "screen_kit/book_wait.h"

#include "data/lists/shipin_caigou_list.h"

#include "platform/ui/progress_dialog.h"

#include <QProgressDialog>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

namespace {

// Another program on the same book file, through SQLite itself: from its start until finish()
// it holds the book's write lock, as a long 统计 or a price change rewriting a chain does.
class other_program {
public:
    explicit other_program(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        run("BEGIN IMMEDIATE");
    }
    ~other_program() { finish(); }
    other_program(const other_program&) = delete;
    other_program& operator=(const other_program&) = delete;

    void run(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Commits what it wrote and lets the book go.
    void finish()
    {
        if (!m_db)
            return;
        run("COMMIT");
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

// Every wait here ends by its 取消: said once, as the user's own stop.
const QString busy_message = QStringLiteral("您停止了等待另一个程序写完数据库,没有保存。");
const QString busy_delete_message = QStringLiteral("您停止了等待另一个程序写完数据库,没有删除。");
const QString changed = QStringLiteral("恭喜!修改成功!");

class BusyBook : public movement_fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(movement_fixture::SetUp());
        if (IsSkipped()) return;
        wait_with_window_alive(doc);
        progress_dialog::set_shown_after(0);
    }
    void TearDown() override
    {
        progress_dialog::set_shown_after(500);
        movement_fixture::TearDown();
    }

    // The dialog's turn while another program writes the book: the field takes the text, and
    // 确认 waits with the window answering (a timer keeps firing) until the wait's 取消; the
    // refusal is the busy message and the dialog stays open with the text. Once the other
    // program has finished, 确认 again saves.
    void confirm_on_busy_book(QDialog& d, int field, const QString& text, other_program& other)
    {
        type(&d, field, text);
        // The wait is given up once the window has answered three times under its dialog,
        // however long the machine takes to get there.
        int ticks = 0;
        bool waited = false;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QProgressDialog* wait = progress_dialog::current();
            if (++ticks < 3 || waited || !wait)
                return;
            waited = wait->labelText() == QStringLiteral("数据库正被另一个程序写入,正在等待");
            wait->cancel();
        });
        answering.start(5);
        click(&d, 1005);
        answering.stop();
        EXPECT_TRUE(waited) << "the wait showed its dialog";
        EXPECT_GE(ticks, 3) << "the window answered while the save waited";
        EXPECT_EQ(d.result(), 0) << "still open";
        EXPECT_EQ(text_of(&d, field), text) << "what was typed stays";
        const QStringList shown = take_messages();
        EXPECT_EQ(shown.count(busy_message), 1) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.value(shown.size() - 1), busy_message);
        other.finish();
        click(&d, 1005);
    }

    // The next dialog: its confirm while the book is busy, as above.
    void then_on_busy_book(int field, const QString& text, other_program& other)
    {
        turns.push_back([=, this, &other](QDialog& d) {
            confirm_on_busy_book(d, field, text, other);
            return result_of(d);
        });
    }

    // The add series' selection dialog picks its first row; its lot or stock-out dialog is
    // then confirmed on the busy book.
    void then_series_on_busy_book(int field, const QString& text, other_program& other)
    {
        then([=, this, &other](QDialog& selection) {
            select_rows(find<ui::CQzvListCtrl>(&selection, 1003), {0});
            then_on_busy_book(field, text, other);
            // Each 确认 of the series asks its final question; the busy message between.
            sink->answers = {ui::answer_yes, ui::answer_ok, ui::answer_yes};
            click(&selection, 1004);
        }, false);
    }
};

// 物资采购管理 增加 while another program holds the book: the window keeps answering, the
// refusal says why in our words, the dialog keeps every typed value, and 确认 once the other
// program is done stores the purchase once.
TEST_F(BusyBook, APurchaseAddedOnABusyBookIsKeptAndSavedOnce)
{
    shipin_caigou_view view(doc);
    view.initial_update();
    std::unique_ptr<other_program> other;
    then([&](QDialog& d) {
        pick_material(QStringLiteral("大米"));
        click(&d, 1004);
        choose(&d, 1006, QStringLiteral("二食堂"));
        type(&d, 1016, QStringLiteral("CG-7788"));
        type(&d, 1015, QStringLiteral("3.15"));
        other = std::make_unique<other_program>(db_path());
        confirm_on_busy_book(d, 1014, QStringLiteral("200"), *other);
        EXPECT_EQ(text_of(&d, 1000), QStringLiteral("大米"));
        EXPECT_EQ(text_of(&d, 1016), QStringLiteral("CG-7788"));
        EXPECT_EQ(text_of(&d, 1015), QStringLiteral("3.15"));
    }, false);
    sink->answers = {ui::answer_ok, ui::answer_no};
    click(&view, 1004);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(take_messages(),
              QStringList({QStringLiteral("    恭喜!增加成功!\r\n\r\n     是继续增加物资采购信息?")}));
    ASSERT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 1u) << "stored once";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE num=200 AND price=3.15 "
                                   "AND danjuhao='CG-7788'")),
              1u);
    ASSERT_EQ(view.list()->item_count(), 1);
    EXPECT_EQ(view.list()->item_text(0, 2), QStringLiteral("大米"));
}

// A save that finds the book busy is done by itself when the other program lets it go.
TEST_F(BusyBook, ASaveWaitingForTheBookIsDoneOnceTheLockGoes)
{
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5));
    auto view = listed<shipin_caigou_view>();
    select_rows(view->list(), {0});
    other_program other(db_path());
    // The other program lets the book go once the window has answered three times and the
    // save shows its wait.
    int ticks = 0;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (++ticks >= 3 && progress_dialog::current())
            other.finish();
    });
    then([&](QDialog& d) {
        type(&d, 1015, QStringLiteral("27"));
        answering.start(5);
    });
    click(view.get(), 1063);
    EXPECT_GE(ticks, 3) << "the window answered while the save waited";
    EXPECT_EQ(take_messages(), QStringList({changed}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE price=27")), 1u);
    EXPECT_EQ(view->list()->item_text(0, 4), QStringLiteral("27.00"));
}

// A 删除 of several rows on a busy book waits once: given up, its refusal (nothing deleted) is
// told once, and every row stays, in the list and in the book; once the book is free the rows are deleted.
TEST_F(BusyBook, ADeleteOfSeveralRowsWaitsAndAnswersOnce)
{
    for (const QString& name : {QStringLiteral("大米"), QStringLiteral("猪肉"), QStringLiteral("土豆")})
        add_purchase(name, 10, 2, days_ago(3));
    auto view = listed<shipin_caigou_view>();
    ASSERT_EQ(view->list()->item_count(), 3);
    auto other = std::make_unique<other_program>(db_path());
    // Each wait is given up once the window has answered three times under its dialog.
    int waits = 0;
    int ticks = 0;
    QProgressDialog* given_up = nullptr;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QProgressDialog* wait = progress_dialog::current();
        if (++ticks < 3 || !wait || wait == given_up)
            return;
        given_up = wait;
        ++waits;
        ticks = 0;
        wait->cancel();
    });
    answering.start(5);
    select_rows(view->list(), {0, 1, 2});
    sink->answers = {ui::answer_yes};
    click(view.get(), 1006);
    answering.stop();
    EXPECT_EQ(waits, 1);
    const QStringList shown = take_messages();
    EXPECT_EQ(shown.count(busy_delete_message), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(view->list()->item_count(), 3);
    other->finish();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 3u);

    select_rows(view->list(), {0, 1, 2});
    sink->answers = {ui::answer_yes};
    click(view.get(), 1006);
    take_messages();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 0u);
    EXPECT_EQ(view->list()->item_count(), 0);
}

// Every add and 修改 dialog of the movements and materials, on a busy book: the refusal keeps
// the dialog open with what was typed; once the book is free the same dialog saves.
TEST_F(BusyBook, EveryAddAndChangeDialogStaysOpenWithWhatWasTyped)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(6));
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    stock_out(pork, 10, days_ago(3));

    {
        SCOPED_TRACE("purchase 修改");
        auto view = listed<shipin_caigou_view>();
        select_rows(view->list(), {int(column(view->list(), 2).indexOf(QStringLiteral("大米")))});
        other_program other(db_path());
        then_on_busy_book(1014, QStringLiteral("120"), other);
        click(view.get(), 1063);
        EXPECT_EQ(take_messages(), QStringList({changed}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE num=120")), 1u);
    }
    {
        SCOPED_TRACE("material 增加");
        auto view = listed<shipin_info_view>();
        const int before = view->list()->item_count();
        other_program other(db_path());
        then([&](QDialog& d) {
            choose(&d, 1017, QStringLiteral("蔬菜"));
            choose(&d, 1018, QStringLiteral("斤"));
            choose(&d, 1019, QStringLiteral("城东菜市场"));
            confirm_on_busy_book(d, 1000, QStringLiteral("冬瓜"), other);
            EXPECT_EQ(text_of(&d, 1017), QStringLiteral("蔬菜"));
        }, false);
        sink->answers = {ui::answer_ok, ui::answer_no};
        click(view.get(), 1004);
        take_messages();
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE name='冬瓜'")), 1u);
        EXPECT_EQ(view->list()->item_count(), before + 1);
    }
    {
        SCOPED_TRACE("material 修改");
        auto view = listed<shipin_info_view>();
        select_rows(view->list(), {int(column(view->list()).indexOf(QStringLiteral("猪肉")))});
        other_program other(db_path());
        then_on_busy_book(1001, QStringLiteral("南城肉联厂"), other);
        click(view.get(), 1063);
        EXPECT_EQ(take_messages(), QStringList({changed}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name='南城肉联厂'")), 1u);
    }
    {
        SCOPED_TRACE("stock-in 增加");
        shipin_ruku_view view(doc);
        view.initial_update();
        other_program other(db_path());
        then_series_on_busy_book(1027, QStringLiteral("3.5"), other);
        click(&view, 1004);
        EXPECT_TRUE(turns.empty());
        take_messages();
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE caigou_id=?"),
                        {ado::variant(rice.caigou_id)}),
                  1u);
    }
    {
        SCOPED_TRACE("stock-in 修改");
        auto view = listed<shipin_ruku_view>();
        select_rows(view->list(), {int(column(view->list(), 3).indexOf(QStringLiteral("猪肉")))});
        other_program other(db_path());
        then_on_busy_book(1027, QStringLiteral("28"), other);
        click(view.get(), 1063);
        EXPECT_EQ(take_messages(), QStringList({changed}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_ruku WHERE chuku_price=28")), 1u);
    }
    {
        SCOPED_TRACE("stock-out 增加");
        shipin_chuku_view view(doc);
        view.initial_update();
        other_program other(db_path());
        then_series_on_busy_book(1027, QStringLiteral("4"), other);
        click(&view, 1004);
        EXPECT_TRUE(turns.empty());
        take_messages();
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE chuku_num=4")), 1u);
    }
    {
        SCOPED_TRACE("stock-out 修改");
        auto view = listed<shipin_chuku_view>();
        select_rows(view->list(), {0});
        other_program other(db_path());
        then_on_busy_book(1027, QStringLiteral("5"), other);
        click(view.get(), 1063);
        EXPECT_EQ(take_messages(), QStringList({changed}));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku WHERE chuku_num=5")), 1u);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 2u) << "nothing stored twice";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_chuku")), 2u);
}

// A row another program deleted leaves the list once the screen finds it gone: when its 修改
// opens, when its dialog saves, and when it is deleted again.
class GoneRows : public movement_fixture {
protected:
    const QString gone = QStringLiteral("要修改的记录不存在,可能已经被删除了");
};

TEST_F(GoneRows, APurchaseDeletedWhileItsDialogIsOpenLeavesTheList)
{
    const jgshipin_caigou rice = add_purchase(QStringLiteral("大米"), 100, 3.2, days_ago(6));
    add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5));
    auto view = listed<shipin_caigou_view>();
    ASSERT_EQ(view->list()->item_count(), 2);
    select_rows(view->list(), {int(column(view->list(), 2).indexOf(QStringLiteral("大米")))});
    then([&](QDialog& d) {
        type(&d, 1015, QStringLiteral("3.3"));
        run_sqlite(QStringLiteral("DELETE FROM shipin_caigou WHERE caigou_id=%1").arg(rice.caigou_id));
    });
    click(view.get(), 1063);
    EXPECT_TRUE(turns.empty());
    ASSERT_EQ(sink->messages.size(), 1u);
    EXPECT_EQ(sink->messages[0].text, gone);
    EXPECT_EQ(sink->messages[0].caption, QStringLiteral("修改失败"));
    take_messages();
    EXPECT_EQ(column(view->list(), 2), QStringList({QStringLiteral("猪肉")}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou")), 1u) << "nothing written";
}

TEST_F(GoneRows, RowsFoundGoneOnOpeningOrDeletingLeaveEveryList)
{
    const jgshipin_ruku pork =
        stock_in(add_purchase(QStringLiteral("猪肉"), 30, 26.5, days_ago(5)), days_ago(4));
    const jgshipin_chuku out = stock_out(pork, 10, days_ago(3));
    auto purchases = listed<shipin_caigou_view>();
    auto lots = listed<shipin_ruku_view>();
    auto outs = listed<shipin_chuku_view>();
    auto materials = listed<shipin_info_view>();
    auto suppliers = listed<gonghuoshang_info_view>();
    const int materials_before = materials->list()->item_count();
    const int suppliers_before = suppliers->list()->item_count();

    // Another program deletes the stock-out, then the material 大米 and the supplier 城东菜市场.
    run_sqlite(QStringLiteral("DELETE FROM shipin_chuku WHERE chuku_id=%1").arg(out.chuku_id));
    run_sqlite(QStringLiteral("DELETE FROM shipin_info WHERE name='大米'"));
    run_sqlite(QStringLiteral("DELETE FROM gonghuoshang_info WHERE name='城东菜市场'"));

    select_rows(outs->list(), {0});
    click(outs.get(), 1063);
    EXPECT_EQ(dialogs_run, 0) << "no dialog opens on a gone row";
    EXPECT_EQ(take_messages(), QStringList({gone}));
    EXPECT_EQ(outs->list()->item_count(), 0);

    select_rows(materials->list(), {int(column(materials->list()).indexOf(QStringLiteral("大米")))});
    click(materials.get(), 1063);
    EXPECT_EQ(take_messages(), QStringList({gone}));
    EXPECT_EQ(materials->list()->item_count(), materials_before - 1);
    EXPECT_EQ(column(materials->list()).indexOf(QStringLiteral("大米")), -1);

    // The supplier form's change is held to the listed row.
    select_rows(suppliers->list(), {int(column(suppliers->list()).indexOf(QStringLiteral("城东菜市场")))});
    type(suppliers.get(), 1000, QStringLiteral("城东菜市场"));
    click(suppliers.get(), 1063);
    EXPECT_EQ(take_messages(), QStringList({gone}));
    EXPECT_EQ(suppliers->list()->item_count(), suppliers_before - 1);

    // A lot deleted elsewhere and then here: told, and gone from the list.
    run_sqlite(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=%1").arg(pork.ruku_id));
    select_rows(lots->list(), {0});
    sink->answers = {ui::answer_yes};
    click(lots.get(), 1006);
    EXPECT_EQ(take_messages().last(), QStringLiteral("要删除的记录不存在,可能已经被删除了"));
    EXPECT_EQ(lots->list()->item_count(), 0);
    EXPECT_EQ(purchases->list()->item_count(), 1) << "the purchase is still stored";
}

} // namespace
