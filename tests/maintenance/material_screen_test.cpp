/*
 * Drives the material maintenance screen through its form controls and dialogs, and checks both
 * what the list shows and what the database holds afterwards. MaterialScreen seeds categories,
 * units, one guige entry and two suppliers before each test, and open builds and initializes a
 * fresh view over the same doc. Dialogs are scripted through the fixture's turns, each a callable
 * that receives the dialog and returns its result, while queued sink answers reply to message
 * boxes in order. take_messages drains the recorded texts between steps so each assertion sees
 * only its own messages, and count queries on the shared connection check the stored rows.
 */
#include "material_support.h"

#include "maintenance/shipin_info_view.h"
#include "screen_kit/book_wait.h"

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_type.h"
#include "support/stored_rows.h"

#include "platform/ui/progress_dialog.h"

#include <QProgressDialog>
#include <QTimer>

namespace {

class MaterialScreen : public screen_fixture {
protected:
    void SetUp() override
    {
        screen_fixture::SetUp();
        // Returns before seeding when the base fixture skips, so a skipped test writes nothing.
        if (IsSkipped()) return;
        // These rows feed the dialog's combos; add_material stores 斤 and 蔬菜, which are among them.
        add_reference_rows(doc, {QStringLiteral("蔬菜"), QStringLiteral("粮油")},
                           {QStringLiteral("斤"), QStringLiteral("公斤")}, {QStringLiteral("散装")});
        // add_gonghuoshang_info receives each record by pointer, and the tests read the returned
        // record's id and name.
        grain = add_supplier(doc, QStringLiteral("粮油公司"), QStringLiteral("1"));
        veg = add_supplier(doc, QStringLiteral("蔬菜公司"), QStringLiteral("2"));
    }

    std::unique_ptr<shipin_info_view> open()
    {
        auto view = std::make_unique<shipin_info_view>(doc);
        view->resize(1100, 600);
        // initial_update runs before the view is returned, so callers can click and query at once.
        view->initial_update();
        return view;
    }

    // One turn of the material dialog: fill the name and confirm.
    turn confirm_named(const QString& name)
    {
        // name is captured by value because the callable runs later, after confirm_named has
        // returned; a reference would dangle.
        return [name](QDialog& d) {
            type(&d, 1000, name);
            click(&d, 1005);
            return result_of(d);
        };
    }

    // Filled in SetUp; tests pass these to add_material and compare their id with
    // shipin_info.ghs_id.
    jggonghuoshang_info grain, veg;
};

TEST_F(MaterialScreen, QueryMatchesProducerAnywhereAndTheSupplierFilterListsEverySupplier)
{
    // 米业 is part of two producers, at the end of one and the start of the other, and of neither
    // vegetable producer.
    add_material(doc, QStringLiteral("大米"), QStringLiteral("五常米业"), grain);
    add_material(doc, QStringLiteral("面粉"), QStringLiteral("米业面粉厂"), grain);
    add_material(doc, QStringLiteral("白菜"), QStringLiteral("城郊农场"), veg);
    auto view = open();
    // The supplier filter is filled at open from every supplier, although the list itself starts
    // empty.
    EXPECT_EQ(combo_entries(view->form(), 1019), QStringList({"粮油公司", "蔬菜公司"}));
    EXPECT_EQ(combo(view->form(), 1019)->currentText(), QString()) << "the filter starts empty";
    EXPECT_EQ(view->list()->item_count(), 0);

    type(view->form(), 1001, QStringLiteral("米业"));
    click(view->form(), 1005);
    // A substring match on the producer picks both grain rows, in the order they were added.
    EXPECT_EQ(column(view->list()), QStringList({"大米", "面粉"}));

    type(view->form(), 1001, QString());
    // setEditText rather than choosing an entry: the typed partial text 蔬菜 still matches 蔬菜公司.
    combo(view->form(), 1019)->setEditText(QStringLiteral("蔬菜"));
    click(view->form(), 1005);
    EXPECT_EQ(column(view->list()), QStringList({"白菜"}));
    EXPECT_EQ(view->list()->item_text(0, 5), QStringLiteral("蔬菜公司"));
    EXPECT_EQ(view->list()->item_text(0, 11), QStringLiteral("0"));

    // Clearing the filter text again widens the query to all three materials.
    combo(view->form(), 1019)->setEditText(QString());
    click(view->form(), 1005);
    EXPECT_EQ(view->list()->item_count(), 3);
}

TEST_F(MaterialScreen, AddSeriesAddsUntilTheUserStops)
{
    auto view = open();
    // Two turns and two answers: yes after the first add continues the series, and no after the
    // second stops it.
    turns = {confirm_named(QStringLiteral("白菜")), confirm_named(QStringLiteral("菠菜"))};
    sink->answers = {ui::answer_yes, ui::answer_no};
    click(view->form(), 1004);
    EXPECT_EQ(dialogs_run, 2);
    EXPECT_EQ(column(view->list()), QStringList({"白菜", "菠菜"}));
    // Only the last added row stays selected.
    EXPECT_EQ(selected_names(view->list()), QStringList({"菠菜"}));
    ASSERT_EQ(sink->messages.size(), 2u);
    EXPECT_EQ(sink->messages[0].text, QStringLiteral("    恭喜!增加成功!\r\n\r\n     是继续增加物资信息?"));
    EXPECT_EQ(sink->messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(sink->messages[0].buttons, ui::buttons_yes_no);
    // Ids rise in the order of adding.
    EXPECT_GT(view->materials().get_at(1).shipin_id, view->materials().get_at(0).shipin_id);
    // Neither turn touches the supplier combo, yet both adds are stored with grain's id.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE ghs_id=?"), {ado::variant(grain.id)}),
              2u)
        << "the first supplier in pinyin order";
    take_messages();

    // Each turn starts from an empty material; a duplicate ends the series.
    QString name_at_start = QStringLiteral("?");
    // The first turn records what the name field held when the dialog opened, before typing into
    // it.
    turns = {[&](QDialog& d) {
                 name_at_start = ui::find_control<QLineEdit>(&d, 1000)->text();
                 return confirm_named(QStringLiteral("萝卜"))(d);
             },
             confirm_named(QStringLiteral("白菜")), confirm_named(QStringLiteral("不会打开"))};
    sink->answers = {ui::answer_yes};
    dialogs_run = 0;
    click(view->form(), 1004);
    EXPECT_EQ(name_at_start, QString());
    EXPECT_EQ(dialogs_run, 2);
    EXPECT_EQ(take_messages(),
              QStringList({"    恭喜!增加成功!\r\n\r\n     是继续增加物资信息?",
                           "增加失败:要添加的物资名称已经存在!."}));
    EXPECT_EQ(column(view->list()), QStringList({"白菜", "菠菜", "萝卜"}));

    // With no turns left, the test expects the dialog that opens to end as cancelled and the
    // series to stop.
    turns.clear();
    dialogs_run = 0;
    click(view->form(), 1004);
    EXPECT_EQ(dialogs_run, 1) << "a cancelled dialog ends the series at once";
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(MaterialScreen, ModifyByButtonOrDoubleClickRewritesTheMaterial)
{
    add_material(doc, QStringLiteral("白菜"), QStringLiteral("农场"), grain);
    add_material(doc, QStringLiteral("大米"), QStringLiteral("米业"), grain);
    auto view = open();
    // A query loads both rows; take_messages clears whatever it reported.
    click(view->form(), 1005);
    take_messages();

    // 1063 is clicked first with nothing selected, then with two rows selected, giving the two
    // refusals in that order.
    click(view->form(), 1063);
    select_rows(view->list(), {0, 1});
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(),
              QStringList({"请在列表中选中一条记录",
                           "因为不能同时更改两条以上的记录,所以修改信息只能选中一条记录!"}));

    select_rows(view->list(), {0});
    turns = {[&](QDialog& d) {
        // The dialog opens filled with the selected row's producer.
        EXPECT_EQ(ui::find_control<QLineEdit>(&d, 1001)->text(), QStringLiteral("农场"));
        combo(&d, 1019)->setCurrentIndex(combo(&d, 1019)->findText(veg.name));
        type(&d, 1001, QStringLiteral("新农场"));
        click(&d, 1005);
        return result_of(d);
    }};
    // A double-click on row 0 opens the same modify dialog as the button.
    emit view->list()->item_double_clicked(0);
    EXPECT_EQ(dialogs_run, 1);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(view->list()->item_text(0, 4), QStringLiteral("新农场"));
    EXPECT_EQ(view->list()->item_text(0, 5), QStringLiteral("蔬菜公司"));
    // The modified row stays selected after the list refreshes it.
    EXPECT_EQ(selected_names(view->list()), QStringList({"白菜"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE ghs_id=? AND qiye_name=?"),
                    {ado::variant(veg.id), ado::variant(QStringLiteral("新农场"))}),
              1u);

    // Index -1 stands for a double-click away from every row.
    emit view->list()->item_double_clicked(-1);
    EXPECT_EQ(dialogs_run, 1) << "a double click beside the rows does nothing";

    // A renamed material's row shows the new name, and is the stored row: it changes again.
    for (const QString& name : {QStringLiteral("圆白菜"), QStringLiteral("卷心菜")}) {
        // name is captured by reference; the turn runs within the same loop pass, before name
        // moves on.
        turns = {[&](QDialog& d) {
            type(&d, 1000, name);
            click(&d, 1005);
            return result_of(d);
        }};
        emit view->list()->item_double_clicked(0);
        EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
        EXPECT_EQ(column(view->list()), QStringList({name, "大米"}));
    }
}

// Texts typed with blanks and line breaks around them are kept as the list reads them back: the
// material added so changes again and again without being taken for another program's change.
TEST_F(MaterialScreen, TextsTypedWithBlanksChangeAgainAfterTheirAddAndEachChange)
{
    auto view = open();
    turns = {[](QDialog& d) {
        // A trailing ASCII blank on the name and a leading ideographic space (U+3000) on the
        // producer.
        type(&d, 1000, QStringLiteral("白菜 "));
        type(&d, 1001, QStringLiteral("\u3000城郊农场"));
        click(&d, 1005);
        return result_of(d);
    }};
    // No ends the series after the single add.
    sink->answers = {ui::answer_no};
    click(view->form(), 1004);
    take_messages();
    ASSERT_EQ(column(view->list()), QStringList({"白菜"}));
    // Three modifies: a place with a trailing blank, one with a trailing newline, then one that
    // leaves 1003 as the dialog filled it.
    for (const QString& place : {QStringLiteral("一号库 "), QStringLiteral("二号库\n"), QString()}) {
        turns = {[&](QDialog& d) {
            // The null QString marks the turn that leaves the field untouched; isNull tells it
            // apart from an empty text.
            if (!place.isNull())
                type(&d, 1003, place);
            click(&d, 1005);
            return result_of(d);
        }};
        emit view->list()->item_double_clicked(0);
        EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"})) << place.toStdString();
    }
    // Both texts read back trimmed: the trailing newline and the ideographic space are gone.
    EXPECT_EQ(view->materials().get_at(0).cunfangdi, QStringLiteral("二号库"));
    EXPECT_EQ(view->materials().get_at(0).qiye_name, QStringLiteral("城郊农场"));
}

TEST_F(MaterialScreen, WithoutTheChangeRightNothingChanges)
{
    add_material(doc, QStringLiteral("白菜"));
    // Under this rights mask the view hides 1063 and 1006 but keeps 1004.
    sign_in(0x2);
    auto view = open();
    EXPECT_FALSE(has_button(view->form(), 1063));
    EXPECT_FALSE(has_button(view->form(), 1006));
    EXPECT_TRUE(has_button(view->form(), 1004));
    click(view->form(), 1005);
    select_rows(view->list(), {0});
    // A double-click must not reach the modify dialog either: no dialog runs and no message
    // appears.
    emit view->list()->item_double_clicked(0);
    EXPECT_EQ(dialogs_run, 0);
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(MaterialScreen, DeleteLeavesPurchasesAndKeepsRefusedRows)
{
    const jgshipin_info cabbage = add_material(doc, QStringLiteral("白菜"));
    add_material(doc, QStringLiteral("菠菜"));
    add_material(doc, QStringLiteral("萝卜"));
    jgshipin_caigou purchase;
    // Copies the material into the jgshipin_info base of the purchase, so the purchase carries the
    // same material's fields.
    static_cast<jgshipin_info&>(purchase) = cabbage;
    purchase.num = 10;
    purchase.price = 1.5;
    ASSERT_EQ(doc.add_shipin_caigou(&purchase, 0), QStringLiteral("OK"));
    // From here the test expects deleting the 萝卜 row to be refused.
    refuse_deletion(QStringLiteral("shipin_info"), QStringLiteral("萝卜"));

    auto view = open();
    click(view->form(), 1005);
    take_messages();
    // Rows 0 and 2 are 白菜 and 萝卜; answering no keeps all three.
    select_rows(view->list(), {0, 2});
    sink->answers = {ui::answer_no};
    click(view->form(), 1006);
    EXPECT_EQ(view->list()->item_count(), 3);
    take_messages();

    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    EXPECT_EQ(take_messages().size(), 2) << "the confirmation and the refusal";
    // 白菜 goes and the refused 萝卜 stays listed; its purchase row outlives the material.
    EXPECT_EQ(column(view->list()), QStringList({"菠菜", "萝卜"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE name=?"),
                    {ado::variant(QStringLiteral("白菜"))}),
              1u);
}

// Materials may share a listed name (one stored with a blank by another tool): a 修改 keeps the
// changed row picked, and a 删除 takes from the list the row it deleted.
TEST_F(MaterialScreen, MaterialsListedAlikeStayPickedAndGoAsPicked)
{
    add_material(doc, QStringLiteral("大米"), QStringLiteral("甲厂"), grain);
    add_material(doc, QStringLiteral("大米x"), QStringLiteral("乙厂"), grain);
    // The SQL rename to 大米 with a trailing blank makes both rows list as 大米.
    conn.execute(QStringLiteral("UPDATE shipin_info SET name='大米 ' WHERE name='大米x'"));
    auto view = open();
    click(view->form(), 1005);
    take_messages();
    ASSERT_EQ(column(view->list()), QStringList({"大米", "大米"}));

    select_rows(view->list(), {0});
    // Two modifies in a row on row 0; after each, the same row stays selected although both rows
    // list the same name.
    for (const QString& producer : {QStringLiteral("丙厂"), QStringLiteral("丁厂")}) {
        turns = {[&](QDialog& d) {
            type(&d, 1001, producer);
            click(&d, 1005);
            return result_of(d);
        }};
        click(view->form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
        EXPECT_EQ(column(view->list(), 4), QStringList({producer, "乙厂"}));
        EXPECT_EQ(view->list()->selected_items(), std::vector<int>({0}));
    }

    select_rows(view->list(), {1});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    // Deleting row 1 removes the 乙厂 row, not the first row listed alike.
    EXPECT_EQ(column(view->list(), 4), QStringList({"丁厂"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name=?"),
                    {ado::variant(QStringLiteral("丁厂"))}),
              1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 1u);
}

TEST_F(MaterialScreen, ChangeKeepsACategoryUnitAndGuigeNoLongerInTheirLists)
{
    jgshipin_info cabbage = add_material(doc, QStringLiteral("白菜"), QString(), veg);
    cabbage.guige = QStringLiteral("小包");
    ASSERT_EQ(doc.modify_shipin_info(&cabbage, stored_row(doc, cabbage)), QStringLiteral("OK"));
    // Its category and unit rows go; 粮油 and 公斤 stay in the lists.
    const auto listed = [&](auto load, const QString& name) {
        std::vector<jgshipin_type> rows;
        EXPECT_EQ((doc.*load)({}, rows), QStringLiteral("OK"));
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const jgshipin_type& r) { return r.name == name; });
        return it == rows.end() ? jgshipin_type{} : *it;
    };
    ASSERT_EQ(doc.delete_shipin_type(listed(&ClarquentDoc::load_shipin_type, QStringLiteral("蔬菜"))),
              QStringLiteral("OK"));
    ASSERT_EQ(doc.delete_jiliangdanwei(listed(&ClarquentDoc::load_jiliangdanwei, QStringLiteral("斤"))),
              QStringLiteral("OK"));
    auto view = open();
    click(view->form(), 1005);
    select_rows(view->list(), {0});
    QStringList shown;
    // Reads what the three combos show, then confirms without changing anything.
    turns.push_back([&](QDialog& d) {
        for (const int id : {1017, 1018, 1020})
            shown << combo(&d, id)->currentText();
        click(&d, 1005);
        return result_of(d);
    });
    click(view->form(), 1063);
    // The material's values are still shown although two of their reference rows were deleted.
    EXPECT_EQ(shown, QStringList({"蔬菜", "斤", "小包"}));
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("恭喜!修改成功!")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE name=? AND type=? AND danwei=? "
                                   "AND guige=?"),
                    {ado::variant(QStringLiteral("白菜")), ado::variant(QStringLiteral("蔬菜")),
                     ado::variant(QStringLiteral("斤")), ado::variant(QStringLiteral("小包"))}),
              1u);
}

} // namespace

// A change the book takes long over shows its progress with 取消 while the window goes on
// answering; 取消 rolls the whole change back, the dialog stays open with what was typed, and
// 确认 again saves once the book is quick again.
TEST_F(MaterialScreen, ALongSaveShowsItsProgressAndItsCancelKeepsTheBookAndTheDialog)
{
    wait_with_window_alive(doc);
    // A zero delay shows the progress dialog at once; restore puts back 500 when the test ends,
    // even when an ASSERT returns early.
    progress_dialog::set_shown_after(0);
    const struct restore {
        ~restore() { progress_dialog::set_shown_after(500); }
    } restored;
    const jgshipin_info cabbage = add_material(doc, QStringLiteral("白菜"), QStringLiteral("农场"), grain);
    // A purchase row for cabbage, so that changing the producer rewrites shipin_caigou and fires
    // the trigger below.
    conn.execute(QStringLiteral("INSERT INTO shipin_caigou (shipin_id, name, qiye_name) VALUES (?, ?, ?)"),
                 {ado::variant(cabbage.shipin_id), ado::variant(cabbage.name),
                  ado::variant(cabbage.qiye_name)});
    // Each purchase row rewritten costs the book billions of steps.
    run_sqlite(QStringLiteral(
        "CREATE TABLE storeroom_slow (x INTEGER);"
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<2000) "
        "INSERT INTO storeroom_slow SELECT x FROM c;"
        "CREATE TRIGGER storeroom_slow BEFORE UPDATE ON shipin_caigou BEGIN SELECT count(*) FROM "
        "storeroom_slow a, storeroom_slow b, storeroom_slow c; END;"));
    auto view = open();
    click(view->form(), 1005);
    select_rows(view->list(), {0});
    take_messages();

    // shown records that the dialog carried the save label; ticks counts the timer callbacks seen
    // while it was up.
    bool shown = false;
    int ticks = 0;
    turns = {[&](QDialog& d) {
        type(&d, 1001, QStringLiteral("新农场"));
        // 取消 once the window has answered three times under the save's dialog.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QProgressDialog* saving = progress_dialog::current();
            // Acts once: does nothing before the dialog exists or after the cancel.
            if (!saving || shown)
                return;
            // The first two ticks only show that the window keeps answering; the third one
            // cancels.
            if (++ticks < 3)
                return;
            shown = saving->labelText() == QStringLiteral("正在保存,请稍候");
            saving->cancel();
        });
        // A 5 ms timer that fires only while the save lets the event loop run.
        answering.start(5);
        // Returns once the save ends, here through the cancel.
        click(&d, 1005);
        answering.stop();
        EXPECT_TRUE(shown) << "the save showed its dialog";
        EXPECT_EQ(d.result(), 0) << "still open";
        EXPECT_EQ(ui::find_control<QLineEdit>(&d, 1001)->text(), QStringLiteral("新农场"));
        EXPECT_EQ(take_messages(), QStringList({"您取消了保存,没有保存任何修改。"}));
        // Both tables keep the old producer: the cancel rolled back shipin_info and shipin_caigou
        // together.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info WHERE qiye_name='农场'")), 1u);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE qiye_name='农场'")), 1u);
        // Dropping the trigger makes the second confirm quick enough to finish.
        run_sqlite(QStringLiteral("DROP TRIGGER storeroom_slow"));
        click(&d, 1005);
        return result_of(d);
    }};
    emit view->list()->item_double_clicked(0);
    EXPECT_EQ(dialogs_run, 1);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE qiye_name='新农场'")), 1u);
    // No progress dialog is left behind after the save.
    EXPECT_EQ(progress_dialog::current(), nullptr);
}
