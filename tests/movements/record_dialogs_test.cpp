/*
 * Tests the stock-in lot dialog, `shipin_ruku_add_dlg`, the stock-out dialog,
 * `shipin_chuku_add_dlg`, and the figure bounds they share with the purchase dialog. Most records
 * start from `lot()`, which adds a purchase and copies it into a lot with `copy_caigou_to_ruku`;
 * `copy_ruku_to_chuku` turns a lot into a stock-out. `confirm` sets the answer script, queues a
 * turn that acts on the open dialog and clicks confirm, and returns the result that `do_modal`
 * passes back. The case tables prove the order of the checks by also breaking a field checked
 * later, so only the first failure may speak.
 */
#include "movement_fixture.h"

#include "movements/record_checks.h"
#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_chuku_add_dlg.h"
#include "movements/shipin_ruku_add_dlg.h"

#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/copy_ruku_to_chuku.h"

#include "platform/ui/screen_area.h"

#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

using ado::ole_date;
using answers = std::vector<ui::message_answer>;
// Short names for the two answers the scripts feed to the dialogs' yes/no questions.
constexpr ui::message_answer yes = ui::answer_yes;
constexpr ui::message_answer no = ui::answer_no;

// Runs a record dialog once: the turn lets `act` work on the open dialog, presses confirm and
// reports whether it closed; the messages shown on the way are collected.
class RecordDialogs : public movement_fixture {
protected:
    // The script is set before the turn is queued and is used up by the questions asked during
    // this one run.
    template <typename Dialog>
    int confirm(Dialog& dlg, const answers& script, const std::function<void(QDialog&)>& act = {})
    {
        sink->answers = script;
        turns.push_back([&](QDialog& d) {
            if (act)
                act(d);
            click(&d, 1005);
            return result_of(d);
        });
        return dlg.do_modal();
    }

    // A lot of the whole purchase, 50 of 大白菜 bought 1 March 09:30 and stocked in 2 March 15:00.
    // Each call adds another purchase row.
    jgshipin_ruku lot()
    {
        jgshipin_ruku r;
        copy_caigou_to_ruku(r, add_purchase(QStringLiteral("大白菜"), 50, 1.2, ole_date(2024, 3, 1, 9, 30, 0)));
        r.kucun_num = 50;
        r.ruku_riqi = ole_date(2024, 3, 2, 15, 0, 0);
        return r;
    }
};

TEST_F(RecordDialogs, StockInLotChecksComeInOrderWithTheirExactTexts)
{
    const jgshipin_ruku base = lot();
    const QString price_q = QStringLiteral("当前出库单价小于等于0,是否继续?。");
    const QString sure = QStringLiteral("确定要入库吗?");
    const struct {
        const char* why;
        int mode;
        std::function<void(jgshipin_ruku&)> change;
        answers script;
        QStringList messages;
        int result;
    } cases[] = {
        {"no name", 1, [](jgshipin_ruku& r) { r.name.clear(); r.type.clear(); }, {}, {"物资名称不能为空."}, 2},
        {"no category", 1, [](jgshipin_ruku& r) { r.type.clear(); r.danwei.clear(); }, {}, {"请设置物资类别."}, 2},
        {"no unit", 1, [](jgshipin_ruku& r) { r.danwei.clear(); r.xiangmu.clear(); }, {}, {"请设置计量单位."}, 2},
        {"no project", 1, [](jgshipin_ruku& r) { r.xiangmu.clear(); r.num = 0; }, {}, {"请设置所属项目。"}, 2},
        {"no quantity", 1, [](jgshipin_ruku& r) { r.num = 0; r.chuku_price = 0; }, {}, {"数量必须大于0。"}, 2},
        {"free stock-out price declined", 1, [](jgshipin_ruku& r) { r.chuku_price = 0; }, {no}, {price_q}, 2},
        {"free stock-out price accepted, expiry before purchase", 1,
         [](jgshipin_ruku& r) { r.chuku_price = 0; r.baozhi_riqi = ole_date(2024, 2, 29, 23, 0, 0); },
         {yes}, {price_q, "保质日期必须大于等于采购日期."}, 2},
        {"stock-in before purchase", 1, [](jgshipin_ruku& r) { r.ruku_riqi = ole_date(2024, 2, 29); },
         {}, {"入库日期必须大于等于采购日期."}, 2},
        {"expiry before stock-in", 1,
         [](jgshipin_ruku& r) { r.baozhi_riqi = ole_date(2024, 3, 4); r.ruku_riqi = ole_date(2024, 3, 5); },
         {}, {"物资保值日期必须大于等于入库日期."}, 2},
        {"more stock than bought", 1, [](jgshipin_ruku& r) { r.kucun_num = 50.5; }, {},
         {"库存数量必须小于等于采购数量."}, 2},
        {"negative stock on add", 1, [](jgshipin_ruku& r) { r.kucun_num = -1; }, {}, {"库存数量必须必须大于等于0."}, 2},
        {"negative stock on change", 2, [](jgshipin_ruku& r) { r.kucun_num = -1; }, {}, {"库存数量必须必须大于等于0."}, 2},
        {"the final question declined", 1, [](jgshipin_ruku&) {}, {no}, {sure}, 2},
        {"same day for everything, stock 0, added", 1,
         [](jgshipin_ruku& r) { r.kucun_num = 0; r.ruku_riqi = ole_date(2024, 3, 1, 8, 0, 0); r.baozhi_riqi = ole_date(2024, 3, 1, 7, 0, 0); },
         {yes}, {sure}, 1},
        {"a change asks nothing", 2, [](jgshipin_ruku& r) { r.kucun_num = 50; }, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        jgshipin_ruku r = base;
        c.change(r);
        shipin_ruku_add_dlg dlg(doc);
        dlg.set_mode(c.mode);
        dlg.set_record(r);
        EXPECT_EQ(confirm(dlg, c.script), c.result);
        EXPECT_EQ(take_messages(), c.messages);
        // Accepted dates are whole days; `day_number` equal to its own floor means the time of day
        // was cut off.
        if (c.result == 1) {
            const jgshipin_ruku& a = dlg.accepted();
            for (const ole_date& d : {a.caigou_riqi, a.baozhi_riqi, a.ruku_riqi})
                EXPECT_EQ(d.day_number(), std::floor(d.day_number())) << "whole days";
        }
    }
}

TEST_F(RecordDialogs, StockInLotDialogShowsItsModeAndHandsBackWhatWasTyped)
{
    jgshipin_ruku r = lot();
    // A stock-out price equal to the purchase price keeps the free-price question away, so `{yes}`
    // answers only the final 确定要入库吗 question.
    r.chuku_price = r.price;
    shipin_ruku_add_dlg dlg(doc);
    dlg.set_mode(mode_add);
    dlg.set_record(r);
    QString title, button, user, unit;
    bool name_editable = true;
    const int result = confirm(dlg, {yes}, [&](QDialog& d) {
        title = d.windowTitle();
        button = find<QPushButton>(&d, 1005)->text();
        user = text_of(&d, 1026);
        unit = text_of(&d, 1018);
        name_editable = !find<QLineEdit>(&d, 1000)->isReadOnly();
        // Stock 40.5, stock-out price 1.35 and a stock-in date of 3 March are typed, and the
        // record handed back must carry exactly these.
        type(&d, 1025, QStringLiteral("40.5"));
        type(&d, 1027, QStringLiteral("1.35"));
        set_date(&d, 1019, QDate(2024, 3, 3));
    });
    ASSERT_EQ(result, ui::id_ok);
    EXPECT_EQ(title, QStringLiteral("入库物资"));
    EXPECT_EQ(button, QStringLiteral("确认入库"));
    EXPECT_EQ(user, QStringLiteral("张库管")) << "the signed-in user";
    EXPECT_EQ(unit, QStringLiteral("斤"));
    EXPECT_FALSE(name_editable);
    EXPECT_EQ(dlg.accepted().kucun_num, 40.5);
    EXPECT_EQ(dlg.accepted().chuku_price, 1.35);
    EXPECT_EQ(dlg.accepted().ruku_riqi, ole_date(2024, 3, 3));
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要入库吗?")}));

    // A stock that is no number keeps the dialog open with that one message.
    shipin_ruku_add_dlg again(doc);
    // Change mode with the same record; typing 四十 into the stock field yields a single number
    // message and leaves the dialog open.
    again.set_mode(mode_change);
    again.set_record(r);
    const int refused = confirm(again, {}, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改库存信息"));
        EXPECT_EQ(find<QPushButton>(&d, 1005)->text(), QStringLiteral("确认修改"));
        type(&d, 1025, QStringLiteral("四十"));
    });
    EXPECT_EQ(refused, ui::id_cancel);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请输入一个数字。")}));
}

TEST_F(RecordDialogs, StockOutChecksComeInOrderWithTheirExactTexts)
{
    jgshipin_ruku l = lot();
    jgshipin_chuku base;
    copy_ruku_to_chuku(base, l);
    // Base stock-out: 20 issued out of a stock of 20 at 1.5 for 午餐 on 6 March 10:00, which passes
    // every check, so each case breaks exactly what it names.
    base.chuku_price = 1.5;
    base.kucun_num = 20;
    base.chuku_num = 20;
    base.ck_xiangmu = QStringLiteral("午餐");
    base.chuku_riqi = ole_date(2024, 3, 6, 10, 0, 0);
    const QString price_q = QStringLiteral("当前出库单价小于等于0,是否继续?。");
    const QString sure = QStringLiteral("确定要出库吗?");
    // NaN stands for no change bound; it goes to every case except the last two, which pass 25.
    const double unknown = std::nan("");
    const struct {
        const char* why;
        int mode;
        double change_bound;
        std::function<void(jgshipin_chuku&)> change;
        answers script;
        QStringList messages;
        int result;
    } cases[] = {
        {"no name", 1, unknown, [](jgshipin_chuku& r) { r.name.clear(); r.ck_xiangmu.clear(); }, {}, {"物资名称不能为空."}, 2},
        {"no category", 1, unknown, [](jgshipin_chuku& r) { r.type.clear(); }, {}, {"请设置物资类别."}, 2},
        {"no unit", 1, unknown, [](jgshipin_chuku& r) { r.danwei.clear(); }, {}, {"请设置计量单位."}, 2},
        {"no project", 1, unknown, [](jgshipin_chuku& r) { r.xiangmu.clear(); }, {}, {"请设置所属项目。"}, 2},
        {"no stock-out project", 2, unknown, [](jgshipin_chuku& r) { r.ck_xiangmu.clear(); r.num = 0; }, {}, {"请设置出库项目。"}, 2},
        {"no quantity bought", 1, unknown, [](jgshipin_chuku& r) { r.num = 0; }, {}, {"数量必须大于0。"}, 2},
        {"free price declined", 1, unknown, [](jgshipin_chuku& r) { r.chuku_price = 0; }, {no}, {price_q}, 2},
        {"more than the listed stock", 1, unknown, [](jgshipin_chuku& r) { r.chuku_num = 20.001; }, {},
         {"出库数量必须小于等于库存数量"}, 2},
        {"less than a thousandth over passes", 1, unknown,
         [](jgshipin_chuku& r) { r.chuku_num = 20.0004; }, {yes}, {sure}, 1},
        {"nothing issued", 1, unknown, [](jgshipin_chuku& r) { r.chuku_num = 0; }, {}, {"出库数量必须大于0"}, 2},
        {"a negative quantity", 2, unknown, [](jgshipin_chuku& r) { r.chuku_num = -5; }, {}, {"出库数量必须大于0"}, 2},
        {"expiry before purchase", 1, unknown, [](jgshipin_chuku& r) { r.baozhi_riqi = ole_date(2024, 2, 1); }, {},
         {"保质日期必须大于等于采购日期."}, 2},
        {"stock-in before purchase", 1, unknown, [](jgshipin_chuku& r) { r.ruku_riqi = ole_date(2024, 2, 1); }, {},
         {"入库日期必须大于等于采购日期."}, 2},
        {"expiry before stock-in", 1, unknown,
         [](jgshipin_chuku& r) { r.baozhi_riqi = ole_date(2024, 3, 1); }, {}, {"物资保值日期必须大于等于入库日期."}, 2},
        {"more stock than bought", 2, unknown, [](jgshipin_chuku& r) { r.kucun_num = 51; }, {},
         {"库存数量必须小于等于采购数量."}, 2},
        {"expired but issued as normal", 1, unknown,
         [](jgshipin_chuku& r) { r.chuku_riqi = ole_date(2024, 3, 12); }, {}, {"物资的保质日期,小于了出库日期,那么出库原因必须为[过期]或者[损坏]。"}, 2},
        {"expired and issued as expired", 1, unknown,
         [](jgshipin_chuku& r) { r.chuku_riqi = ole_date(2024, 3, 12); r.chuku_yuanyin = QStringLiteral("过期"); },
         {yes}, {sure}, 1},
        {"issued before the stock-in", 1, unknown,
         [](jgshipin_chuku& r) { r.chuku_riqi = ole_date(2024, 3, 1, 23, 0, 0); }, {}, {"出库日期必须大于等于入库日期."}, 2},
        {"the final question declined", 1, unknown, [](jgshipin_chuku&) {}, {no}, {sure}, 2},
        {"a change beyond the lot's stock and the old quantity", 2, 25,
         [](jgshipin_chuku& r) { r.chuku_num = 25.001; }, {}, {"出库数量必须小于等于库存数量"}, 2},
        {"a change up to that bound passes without a question", 2, 25,
         [](jgshipin_chuku& r) { r.chuku_num = 25; }, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        jgshipin_chuku r = base;
        c.change(r);
        shipin_chuku_add_dlg dlg(doc);
        dlg.set_mode(c.mode);
        dlg.set_record(r);
        // Always called, NaN included, so every case runs through the same path.
        dlg.set_change_bound(c.change_bound);
        EXPECT_EQ(confirm(dlg, c.script), c.result);
        EXPECT_EQ(take_messages(), c.messages);
    }
}

TEST_F(RecordDialogs, StockOutDialogPresetsAndKeepsTypedValues)
{
    jgshipin_chuku r;
    copy_ruku_to_chuku(r, lot());
    r.chuku_price = 1.5;
    // Issuing the whole stock of 50 would be allowed too; 20 only has to lie within it.
    r.chuku_num = 20;
    shipin_chuku_add_dlg dlg(doc);
    dlg.set_mode(mode_add);
    dlg.set_record(r);
    QString project, reason, user;
    const int result = confirm(dlg, {yes}, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("增加出库物资"));
        EXPECT_EQ(find<QPushButton>(&d, 1005)->text(), QStringLiteral("确认出库"));
        project = text_of(&d, 1020);
        reason = text_of(&d, 1028);
        auto* reasons = find<QComboBox>(&d, 1028);
        EXPECT_EQ(QStringList({reasons->itemText(0), reasons->itemText(1), reasons->itemText(2)}),
                  QStringList({QStringLiteral("过期"), QStringLiteral("损坏"), QStringLiteral("正常")}))
            << "by pinyin";
        user = text_of(&d, 1002);
        // 教师节加餐 is not in the list, yet it is taken as typed, as is 赠送 for the reason.
        choose(&d, 1020, QStringLiteral("教师节加餐")); // not listed: taken as typed
        choose(&d, 1028, QStringLiteral("赠送"));
        type(&d, 1027, QStringLiteral("12.5"));
    });
    ASSERT_EQ(result, ui::id_ok);
    EXPECT_EQ(project, QStringLiteral("晚餐")) << "the first stock-out project by pinyin";
    EXPECT_EQ(reason, QStringLiteral("正常"));
    EXPECT_EQ(user, QStringLiteral("张库管"));
    EXPECT_EQ(dlg.accepted().ck_xiangmu, QStringLiteral("教师节加餐"));
    EXPECT_EQ(dlg.accepted().chuku_yuanyin, QStringLiteral("赠送"));
    EXPECT_EQ(dlg.accepted().chuku_num, 12.5);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("确定要出库吗?")}));

    // A change shows the stored values exactly, a stock-out project no longer listed included.
    jgshipin_chuku stored = dlg.accepted();
    // A different user than the one signed in, to show that a change displays the stored user
    // rather than the current one.
    stored.chuku_user = QStringLiteral("王厨师");
    shipin_chuku_add_dlg change(doc);
    change.set_mode(mode_change);
    change.set_record(stored);
    // A bound of 40 is well above the 12.5 issued, so the bound plays no part in this run.
    change.set_change_bound(40);
    ASSERT_EQ(confirm(change, {}, [&](QDialog& d) {
                  EXPECT_EQ(d.windowTitle(), QStringLiteral("修改出库信息"));
                  EXPECT_EQ(text_of(&d, 1020), QStringLiteral("教师节加餐"));
                  EXPECT_EQ(text_of(&d, 1002), QStringLiteral("王厨师"));
              }),
              ui::id_ok);
    EXPECT_EQ(change.accepted().ck_xiangmu, QStringLiteral("教师节加餐"));
    EXPECT_TRUE(take_messages().isEmpty());
}

// A quantity or price no storeroom means is refused under its field's name, typed as a user
// would, before the dialog hands anything back; the bound itself passes.
TEST_F(RecordDialogs, FiguresBeyondTheBoundAreRefusedInEveryDialog)
{
    // Chooses which of the three dialogs a case opens; each has its own field ids for quantity and
    // price.
    enum which { purchase, lot_in, stock_out };
    const QString sure_in = QStringLiteral("确定要入库吗?");
    const QString sure_out = QStringLiteral("确定要出库吗?");
    const struct {
        const char* why;
        which dialog;
        int edit;
        const char* typed;
        answers script;
        QStringList messages;
        int result;
    } cases[] = {
        {"purchase quantity", purchase, 1014, "100000000000000000000", {}, {"采购数量必须小于等于100000000。"}, 2},
        {"purchase quantity near the double's end", purchase, 1014, "1e308", {}, {"采购数量必须小于等于100000000。"}, 2},
        {"purchase price", purchase, 1015, "1e20", {}, {"单价必须小于等于100000000。"}, 2},
        {"a negative price is asked about as any free price, then refused", purchase, 1015, "-1e9",
         {yes}, {"当前单价小于等于0,是否继续?。", "单价必须大于等于-100000000。"}, 2},
        {"the bound itself", purchase, 1015, "100000000", {}, {}, 1},
        {"lot stock beyond its purchase: the dialog's own rule first", lot_in, 1025, "1e20", {},
         {"库存数量必须小于等于采购数量."}, 2},
        {"lot stock-out price", lot_in, 1027, "100000000.01", {}, {"出库单价必须小于等于100000000。"}, 2},
        {"lot stock-out price at the bound", lot_in, 1027, "100000000", {yes}, {sure_in}, 1},
        {"stock-out quantity beyond the stock: the dialog's own rule first", stock_out, 1027, "2e8",
         {}, {"出库数量必须小于等于库存数量"}, 2},
        {"a negative stock-out quantity", stock_out, 1027, "-2e8", {}, {"出库数量必须大于0"}, 2},
        {"stock-out price", stock_out, 1004, "1e20", {}, {"出库单价必须小于等于100000000。"}, 2},
        {"stock-out price at the bound", stock_out, 1004, "100000000", {yes}, {sure_out}, 1},
    };
    // Built once and shared: each case copies the record into a fresh dialog, so no case sees
    // another's typing.
    const jgshipin_ruku l = lot();
    const jgshipin_caigou bought =
        add_purchase(QStringLiteral("土豆"), 40, 0.8, ole_date(2024, 3, 1, 9, 30, 0));
    jgshipin_chuku issued;
    copy_ruku_to_chuku(issued, l);
    issued.chuku_num = 20;
    issued.chuku_price = 1.5;
    issued.ck_xiangmu = QStringLiteral("午餐");
    issued.chuku_riqi = ole_date(2024, 3, 6, 10, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Sets the text directly on the field found by its id as object name, so a long figure is
        // not cut by keystroke handling.
        const auto typing = [&](QDialog& d) {
            d.findChild<QLineEdit*>(QString::number(c.edit))->setText(QString::fromLatin1(c.typed));
        };
        // Only the dialog opened differs; the script, typing and expected result come from the
        // case.
        if (c.dialog == purchase) {
            shipin_caigou_dlg dlg(doc);
            dlg.set_mode(shipin_caigou_dlg::mode_add);
            dlg.set_record(bought);
            EXPECT_EQ(confirm(dlg, c.script, typing), c.result);
        } else if (c.dialog == lot_in) {
            shipin_ruku_add_dlg dlg(doc);
            dlg.set_mode(mode_add);
            dlg.set_record(l);
            EXPECT_EQ(confirm(dlg, c.script, typing), c.result);
        } else {
            shipin_chuku_add_dlg dlg(doc);
            dlg.set_mode(mode_add);
            dlg.set_record(issued);
            EXPECT_EQ(confirm(dlg, c.script, typing), c.result);
        }
        EXPECT_EQ(take_messages(), c.messages);
    }
}

TEST_F(RecordDialogs, LongDocumentNumbersShowTheirStartAtBothScreenSizes)
{
    // Both numbers are wider than their fields; the field shows where they start, as the
    // platform shows a text set into an edit, whether the user may type in it or not.
    const QString bought = QStringLiteral("GB20251231-5679");
    // Both are wider than their fields at these sizes; `shows_start` asserts that, so a test that
    // could not show anything fails instead of passing.
    const QString issued = QStringLiteral("CK20251231-5679");
    const auto shows_start = [](QDialog& d, int id, const QString& text) {
        auto* edit = find<QLineEdit>(&d, id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), text);
        EXPECT_GT(edit->fontMetrics().horizontalAdvance(text), edit->contentsRect().width())
            << "the text must not fit for this to show anything";
        edit->grab(); // drawn, so the field has scrolled to its cursor
        EXPECT_EQ(edit->cursorPosition(), 0) << id;
        // A cursor rectangle starting within 8 pixels of the left edge means the field is scrolled
        // to the start of its text.
        EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << id;
    };
    jgshipin_ruku r = lot();
    r.danjuhao = bought;
    jgshipin_chuku out;
    copy_ruku_to_chuku(out, r);
    out.ck_danhao = issued;
    // Both screen sizes are tried, with the scoped area held for one pass of the loop each.
    for (const QRect area : {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 800)}) {
        SCOPED_TRACE(area.width());
        const ui::scoped_screen_area screen(area);
        for (const int mode : {mode_add, mode_change}) {
            shipin_ruku_add_dlg lot_dlg(doc);
            lot_dlg.set_mode(mode);
            lot_dlg.set_record(r);
            // The turn only checks the fields and does not confirm, so the result of `do_modal` is
            // not used.
            then([&](QDialog& d) { shows_start(d, 1016, bought); }, false);
            lot_dlg.do_modal();

            shipin_chuku_add_dlg out_dlg(doc);
            out_dlg.set_mode(mode);
            out_dlg.set_record(out);
            then([&](QDialog& d) {
                shows_start(d, 1016, bought);
                shows_start(d, 1021, issued);
            }, false);
            out_dlg.do_modal();
        }
    }
    EXPECT_TRUE(take_messages().isEmpty());
}

// A stored text longer than its field's limit is shown whole, but confirming is refused until it
// is replaced; typed text is cut at 50.
TEST_F(RecordDialogs, StockOutTextsTakeAtMostTheirColumnsLength)
{
    jgshipin_chuku stored;
    copy_ruku_to_chuku(stored, lot());
    stored.chuku_num = 5;
    stored.chuku_riqi = ole_date(2024, 3, 3, 10, 0, 0);
    stored.baozhi_riqi = ole_date(2024, 9, 1);
    // 60 characters, above the 50 the dialog accepts, so the refusal below comes from this project
    // and not from the document number.
    stored.ck_xiangmu = QString(60, QChar(u'餐')); // stored by another tool on the file database
    shipin_chuku_add_dlg dlg(doc);
    dlg.set_mode(mode_change);
    dlg.set_record(stored);
    dlg.set_change_bound(40);
    QStringList shown;
    EXPECT_EQ(confirm(dlg, {}, [&](QDialog& d) {
                  shown << text_of(&d, 1020);
                  // 300 characters typed, yet the field holds only 50, as the expected `shown`
                  // list confirms.
                  type(&d, 1021, QString(300, QChar(u'号')));
                  shown << text_of(&d, 1021);
              }),
              ui::id_cancel);
    EXPECT_EQ(shown, QStringList({stored.ck_xiangmu, QString(50, QChar(u'号'))}));
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请输入不超过50个字符。")});

    // The same dialog, run again with an acceptable project, is confirmed. The document number it
    // hands back is the 50 characters from the earlier run, though this run did not type it.
    EXPECT_EQ(confirm(dlg, {}, [&](QDialog& d) { choose(&d, 1020, QStringLiteral("午餐")); }), ui::id_ok);
    EXPECT_EQ(take_messages(), QStringList());
    EXPECT_EQ(dlg.accepted().ck_xiangmu, QStringLiteral("午餐"));
    EXPECT_EQ(dlg.accepted().ck_danhao, QString(50, QChar(u'号'))) << "as the fields last read";
}

} // namespace
