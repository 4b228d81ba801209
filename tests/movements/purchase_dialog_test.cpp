/*
 * Tests the purchase dialog, `shipin_caigou_dlg`, by driving it through the fixture's scripted
 * turns. Each test builds a record, sets the mode and the record, and `confirm` queues a turn;
 * `do_modal` runs that turn on the open dialog and returns its result. Questions the dialog asks
 * are answered from `sink->answers`, and every message shown is gathered for `take_messages`. The
 * tests cover the order and exact text of the checks, a material pick filling the record and its
 * expiry, an expiry past the last representable date, the auto stock-in flag kept in the settings
 * file, change mode, figures stored back unchanged and the production-date calendar.
 */
#include "movement_fixture.h"

#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_caigou_view.h"

#include "data/convert.h"

#include "data/settings/app_globals.h"

#include "platform/profile/profile_file.h"

#include "support/calendar_clicks.h"
#include "support/date_keys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using ado::ole_date;

// Adds a ready 猪肉 purchase and a `confirm` helper to `movement_fixture`; each test still builds
// its own dialog and chooses its mode.
class PurchaseDialog : public movement_fixture {
protected:
    // A purchase of 猪肉 as the dialog would have it after picking the material.
    jgshipin_caigou pork()
    {
        // Purchase and expiry dates carry 14:00, so a test can see whether the dialog cuts them to
        // the day: a purchase on 6 May 14:00 comes back as 6 May with no time.
        jgshipin_caigou p;
        p.name = QStringLiteral("猪肉");
        p.type = QStringLiteral("肉类");
        p.danwei = QStringLiteral("公斤");
        p.guige = QStringLiteral("冷鲜");
        p.xiangmu = QStringLiteral("二食堂");
        p.caigou_riqi = ole_date(2024, 5, 6, 14, 0, 0);
        p.baozhi_riqi = ole_date(2024, 5, 9, 14, 0, 0);
        p.num = 30;
        p.price = 26.5;
        return p;
    }

    // The turn captures `act` by reference, which is fine because `do_modal` runs the turn before
    // `confirm` returns. `act` runs before the click on 1005, the confirm button, so whatever it
    // types is what the checks read.
    int confirm(shipin_caigou_dlg& dlg, const std::function<void(QDialog&)>& act = {})
    {
        turns.push_back([&](QDialog& d) {
            if (act)
                act(d);
            click(&d, 1005);
            return result_of(d);
        });
        return dlg.do_modal();
    }
};

TEST_F(PurchaseDialog, ChecksComeInOrderWithTheirExactTexts)
{
    // Several cases also break a field that is checked later. "no category" zeroes `num` as well,
    // yet only the category message appears, which shows that checking stops at the first failure
    // and that the category comes before the quantity.
    const struct {
        const char* why;
        std::function<void(jgshipin_caigou&)> change;
        std::vector<ui::message_answer> script;
        QStringList messages;
        int result;
    } cases[] = {
        {"no material", [](jgshipin_caigou& p) { p = jgshipin_caigou{}; }, {}, {"物资名称不能为空."}, 2},
        {"no category", [](jgshipin_caigou& p) { p.type.clear(); p.num = 0; }, {}, {"请设置物资类别."}, 2},
        {"no unit", [](jgshipin_caigou& p) { p.danwei.clear(); }, {}, {"请设置计量单位."}, 2},
        {"no 规格", [](jgshipin_caigou& p) { p.guige.clear(); }, {}, {"请设置规格."}, 2},
        {"no quantity", [](jgshipin_caigou& p) { p.num = 0; p.price = 0; }, {}, {"数量必须大于0。"}, 2},
        {"free, declined", [](jgshipin_caigou& p) { p.price = 0; }, {ui::answer_no},
         {"当前单价小于等于0,是否继续?。"}, 2},
        {"free, accepted", [](jgshipin_caigou& p) { p.price = 0; }, {ui::answer_yes},
         {"当前单价小于等于0,是否继续?。"}, 1},
        {"expiry the day before", [](jgshipin_caigou& p) { p.baozhi_riqi = ole_date(2024, 5, 5, 23, 0, 0); },
         {}, {"保质日期必须大于等于采购日期."}, 2},
        {"expiry the same day, earlier hour", [](jgshipin_caigou& p) { p.baozhi_riqi = ole_date(2024, 5, 6, 8, 0, 0); },
         {}, {}, 1},
    };
    // A fresh dialog per case, so nothing typed or answered in one case carries into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        jgshipin_caigou p = pork();
        c.change(p);
        shipin_caigou_dlg dlg(doc);
        dlg.set_mode(shipin_caigou_dlg::mode_add);
        dlg.set_record(p);
        // The answers must be in place before `do_modal`, since the free-price question is asked
        // during the confirm click.
        sink->answers = c.script;
        EXPECT_EQ(confirm(dlg), c.result);
        EXPECT_EQ(take_messages(), c.messages);
        if (c.result == 1) {
            // `caigou_user` is not set in `pork()`; it comes from the user the fixture signed in.
            EXPECT_EQ(dlg.handed_back().caigou_riqi, ole_date(2024, 5, 6)) << "cut to the day";
            EXPECT_EQ(dlg.handed_back().caigou_user, QStringLiteral("张库管"));
        }
    }

    // Without any project there is nothing to choose.
    conn.execute(QStringLiteral("DELETE FROM xiangmu_info"));
    // Opened after every `xiangmu_info` row was deleted, so the dialog has no project to offer
    // even though the record names 二食堂, and confirming is refused with the project message.
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_add);
    dlg.set_record(pork());
    EXPECT_EQ(confirm(dlg), ui::id_cancel);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("请设置所属项目。")}));
}

// The start record has only a production date, a project and a document number; name, category,
// unit, 规格 and supplier all come from the picked material.
TEST_F(PurchaseDialog, PickingAMaterialFillsItAndSetsTheExpiryFromTheProductionDate)
{
    jgshipin_caigou p;
    p.shengchan_riqi = ole_date(2024, 3, 1, 10, 0, 0);
    p.xiangmu = QStringLiteral("一食堂");
    p.danjuhao = QStringLiteral("CG-0301");
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_add);
    dlg.set_record(p);
    QString expiry_after_pick, purchase_after_change, expiry_after_change;
    const int result = confirm(dlg, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("增加采购信息"));
        EXPECT_EQ(find<QPushButton>(&d, 1005)->text(), QStringLiteral("确认增加"));
        // The name field is either disabled or read-only, so a material name can only come from
        // the pick.
        EXPECT_FALSE(find<QLineEdit>(&d, 1000)->isEnabled() && !find<QLineEdit>(&d, 1000)->isReadOnly());
        // Set up before the click on 1004, which is what fills the material into the dialog.
        pick_material(QStringLiteral("大白菜"));
        click(&d, 1004);
        expiry_after_pick = text_of(&d, 1013);
        // Moving the production date to 4 March drags the purchase date with it but leaves the
        // expiry that the pick worked out.
        set_date(&d, 1020, QDate(2024, 3, 4));
        purchase_after_change = text_of(&d, 1012);
        expiry_after_change = text_of(&d, 1013);
        type(&d, 1014, QStringLiteral("120"));
        type(&d, 1015, QStringLiteral("0.85"));
    });
    ASSERT_EQ(result, ui::id_ok);
    EXPECT_EQ(expiry_after_pick, QStringLiteral("2024-03-08")) << "1 March plus 7 days";
    EXPECT_EQ(purchase_after_change, QStringLiteral("2024-03-04")) << "follows the production date";
    EXPECT_EQ(expiry_after_change, QStringLiteral("2024-03-08")) << "not recomputed";
    const jgshipin_caigou& r = dlg.handed_back();
    EXPECT_EQ(r.name, QStringLiteral("大白菜"));
    EXPECT_EQ(r.type, QStringLiteral("蔬菜"));
    EXPECT_EQ(r.danwei, QStringLiteral("斤"));
    EXPECT_EQ(r.guige, QStringLiteral("散装"));
    EXPECT_EQ(r.gonghuoshang, QStringLiteral("城东菜市场"));
    EXPECT_EQ(r.ghs_zhizhao, QStringLiteral("JY3301"));
    EXPECT_EQ(r.danjuhao, QStringLiteral("CG-0301"));
    EXPECT_EQ(r.num, 120);
    EXPECT_EQ(r.price, 0.85);
    // Only the day of the production date changed; its 10:00 time of day survived.
    EXPECT_EQ(r.shengchan_riqi, ole_date(2024, 3, 4, 10, 0, 0)) << "keeps its time of day";
}

// A 保质天数 that takes the expiry past the last day a date holds: the dialog cannot set it, says
// why and takes the user to the field, rather than leaving the previous purchase's date there
// unannounced; a material that keeps gets its expiry again.
TEST_F(PurchaseDialog, AnExpiryBeyondTheLastDayIsToldAndTheFieldGiven)
{
    // 花生油's stored row is the template for a new material, so every field other than the name and
    // the keeping days is one the program already accepts.
    std::vector<jgshipin_info> found;
    jgshipin_info_query q;
    q.name.value = QStringLiteral("花生油");
    q.name.enabled = 1;
    ASSERT_EQ(doc.load_shipin_info(q, found), QStringLiteral("OK"));
    ASSERT_EQ(found.size(), 1u);
    jgshipin_info honey = found[0];
    honey.name = QStringLiteral("蜂蜜");
    // 99999999 days is roughly 273,000 years, far past 9999-12-31, so no expiry can be worked out
    // from it.
    honey.baozhi_days = 99999999;
    ASSERT_EQ(doc.add_shipin_info(&honey), QStringLiteral("OK"));

    // The add series hands the next opening the previous purchase's dates.
    jgshipin_caigou previous = pork();
    // These dates stand for the previous purchase's values that an add series hands on; after the
    // 蜂蜜 pick, the 2024-03-08 expiry must not stay in the field unannounced.
    previous.shengchan_riqi = ole_date(2024, 3, 1, 10, 0, 0);
    previous.baozhi_riqi = ole_date(2024, 3, 8);
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_add);
    dlg.set_record(previous);
    QStringList told;
    QString focus;
    QString expiry_after_oil;
    confirm(dlg, [&](QDialog& d) {
        // Shown and active, so `QApplication::focusWidget` can report where the dialog put the
        // focus.
        show_active(d);
        pick_material(QStringLiteral("蜂蜜"));
        click(&d, 1004);
        told = take_messages();
        // Widgets are named by their ids, which is how the expiry field is recognised here.
        focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Picking a material that keeps works normally again: 1 March 2024 plus 365 days is 1
        // March 2025, and 175 days more gives 23 August 2025.
        pick_material(QStringLiteral("花生油"));
        click(&d, 1004);
        expiry_after_oil = text_of(&d, 1013);
    });
    EXPECT_EQ(told, QStringList({QStringLiteral("按保质天数99999999天算出的保质日期超出了日期所能表示的范围"
                                                "(0100-01-01至9999-12-31),无法自动设置,请手动设置保质日期.")}));
    EXPECT_EQ(focus, QStringLiteral("1013")) << "the expiry field, to set by hand";
    EXPECT_EQ(expiry_after_oil, QStringLiteral("2025-08-23")) << "1 March 2024 plus 540 days";
    EXPECT_EQ(take_messages(), QStringList());
}

TEST_F(PurchaseDialog, TheAutomaticStockInNeedsItsRightAndIsKeptInTheSettings)
{
    const QString ini = settings_file_path();
    // The file says on, so a box that shows off, or a flag of 0, has to come from the rights
    // check.
    ASSERT_TRUE(profile::write_int(ini, QStringLiteral("caigou"), QStringLiteral("auto_ruku"), 1));

    // Without 物资入库 the box is hidden and the flag off, whatever the file says.
    sign_in(0x80000000u | 0x4u);
    {
        // The user signed in just above lacks the right, so the box stays hidden and
        // `auto_stock_in` stays 0 even though the file says 1.
        shipin_caigou_dlg dlg(doc);
        dlg.set_mode(shipin_caigou_dlg::mode_add);
        dlg.set_record(pork());
        bool visible = true;
        ASSERT_EQ(confirm(dlg, [&](QDialog& d) { visible = !find<QCheckBox>(&d, 1022)->isHidden(); }), ui::id_ok);
        EXPECT_FALSE(visible);
        EXPECT_EQ(dlg.auto_stock_in(), 0);
    }

    // Every right bit set, so the box shows and starts from the file's 1.
    sign_in(0xFFFFFFFFu);
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_add);
    dlg.set_record(pork());
    bool checked = false;
    ASSERT_EQ(confirm(dlg, [&](QDialog& d) {
                  d.show();
                  auto* box = find<QCheckBox>(&d, 1022);
                  checked = box->isChecked();
                  EXPECT_FALSE(box->isHidden());
                  // Unchecking writes 0 to the file. `get_int` is read below with a default of 9,
                  // so reading 0 proves the value was written rather than missing.
                  box->click();
              }),
              ui::id_ok);
    EXPECT_TRUE(checked) << "from the settings file";
    EXPECT_EQ(dlg.auto_stock_in(), 0);
    EXPECT_EQ(profile::get_int(ini, QStringLiteral("caigou"), QStringLiteral("auto_ruku"), 9), 0);
    EXPECT_TRUE(take_messages().isEmpty());

    // A settings file that cannot be written: the choice holds for now and the user is told.
    app_dir = dir.file(QStringLiteral("missing/folder"));
    // The same dialog reopens, so its box starts from the 0 just saved and the click turns it on.
    // The settings folder does not exist, so saving fails; the flag still reads 1 and one message
    // starting 无法保存 is shown.
    ASSERT_EQ(confirm(dlg, [&](QDialog& d) { find<QCheckBox>(&d, 1022)->click(); }), ui::id_ok);
    EXPECT_EQ(dlg.auto_stock_in(), 1);
    const QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("无法保存"))) << messages[0].toStdString();
}

// In change mode the pick button and the name field are disabled and the stock-in box is hidden,
// so the material and the purchase's identity (`caigou_id`, `pici`) come back exactly as given.
TEST_F(PurchaseDialog, AChangeKeepsTheMaterialAndShowsNoStockInBox)
{
    jgshipin_caigou p = pork();
    p.caigou_id = 41;
    p.pici = 3;
    p.danwei = QStringLiteral("头"); // a unit no longer listed stays as stored
    shipin_caigou_dlg dlg(doc);
    dlg.set_mode(shipin_caigou_dlg::mode_change);
    dlg.set_record(p);
    ASSERT_EQ(confirm(dlg, [&](QDialog& d) {
                  EXPECT_EQ(d.windowTitle(), QStringLiteral("修改采购信息"));
                  EXPECT_EQ(find<QPushButton>(&d, 1005)->text(), QStringLiteral("确认修改"));
                  EXPECT_FALSE(find<QPushButton>(&d, 1004)->isEnabled());
                  EXPECT_FALSE(find<QLineEdit>(&d, 1000)->isEnabled());
                  EXPECT_TRUE(find<QCheckBox>(&d, 1022)->isHidden());
                  EXPECT_EQ(text_of(&d, 1006), QStringLiteral("二食堂"));
                  type(&d, 1014, QStringLiteral("28"));
              }),
              ui::id_ok);
    EXPECT_EQ(dlg.handed_back().caigou_id, 41);
    EXPECT_EQ(dlg.handed_back().pici, 3);
    EXPECT_EQ(dlg.handed_back().danwei, QStringLiteral("头"));
    EXPECT_EQ(dlg.handed_back().num, 28);

    // A project deleted since is not replaced by the first one listed: it is shown and kept.
    p.xiangmu = QStringLiteral("三食堂");
    // The same dialog object takes a new record and runs again; `set_record` may be called between
    // runs.
    dlg.set_record(p);
    EXPECT_EQ(confirm(dlg, [&](QDialog& d) { EXPECT_EQ(text_of(&d, 1006), p.xiangmu); }), ui::id_ok);
    EXPECT_EQ(dlg.handed_back().xiangmu, QStringLiteral("三食堂"));
    EXPECT_EQ(take_messages(), QStringList());
}

// A figure the 修改 leaves alone is stored back as it was, though its field shows 15 digits at
// most; one typed over is stored as typed.
TEST_F(PurchaseDialog, AChangeStoresTheFiguresItLeftAloneAsTheyWere)
{
    // In double arithmetic 0.1 + 0.2 is 0.30000000000000004 and 1.1 * 1.1 is 1.2100000000000002;
    // at 15 digits both look like short decimals, so storing the shown text would change them.
    const double num = 0.1 + 0.2;   // shown "0.3"
    const double price = 1.1 * 1.1; // shown "1.21"
    add_purchase(QStringLiteral("大米"), num, price, ole_date(2024, 9, 1));
    shipin_caigou_view view(doc);
    view.initial_update();
    click(&view, 1005);
    ASSERT_EQ(view.list()->item_count(), 1);
    // Reads the one stored purchase's figures and storage place, so the comparisons are exact
    // doubles, not shown text.
    const auto stored = [&] {
        ado::recordset rs = conn.execute(QStringLiteral("SELECT num, price, cunfangdi FROM shipin_caigou"));
        return std::tuple(variant_to_double(rs.collect(u"num")), variant_to_double(rs.collect(u"price")),
                          variant_to_string(rs.collect(u"cunfangdi")));
    };

    select_rows(view.list(), {0});
    then([](QDialog& d) {
        EXPECT_EQ(text_of(&d, 1014), QStringLiteral("0.3"));
        EXPECT_EQ(text_of(&d, 1015), QStringLiteral("1.21"));
        // Only the storage place is edited, so the quantity and price fields are left untouched.
        type(&d, 1003, QStringLiteral("冷库"));
    });
    click(&view, 1063);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}));
    EXPECT_EQ(stored(), std::tuple(num, price, QStringLiteral("冷库")));

    select_rows(view.list(), {0});
    then([](QDialog& d) {
        // Typing over the price with the very text it already shows still counts as an edit, so
        // 1.21 parsed from the text replaces 1.1 * 1.1.
        auto* field = find<QLineEdit>(&d, 1015);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.21"));
    });
    click(&view, 1063);
    EXPECT_EQ(take_messages(), QStringList({QStringLiteral("恭喜!修改成功!")}));
    EXPECT_EQ(stored(), std::tuple(num, 1.21, QStringLiteral("冷库"))) << "typed over, though with the same text";
}

// 生产日期's calendar: the purchase date takes the production date when one is picked in it,
// never a day its arrows went through; closed any other way, every field stays as it was.
TEST_F(PurchaseDialog, TheProductionDateSetsThePurchaseDateOnlyWhenADayIsPicked)
{
    // Each row closes the popup a different way and gives the dates expected afterwards. Every row
    // first moves two days right from 10 November, so a row that ends on 12 November picked the
    // day under the highlight.
    const struct {
        const char* why;
        std::function<void(QWidget& popup, QDialog& d)> close;
        ole_date production;
        ole_date purchase;
    } rows[] = {
        {"Escape", [](QWidget& popup, QDialog&) { calendar_keys(popup, {Qt::Key_Escape}); },
         ole_date(2025, 11, 10, 8, 0, 0), ole_date(2026, 12, 1)},
        {"a click outside", [](QWidget& popup, QDialog& d) { click_outside(popup, *find<QLineEdit>(&d, 1003)); },
         ole_date(2025, 11, 10, 8, 0, 0), ole_date(2026, 12, 1)},
        {"Enter", [](QWidget& popup, QDialog&) { calendar_keys(popup, {Qt::Key_Return}); },
         ole_date(2025, 11, 12, 8, 0, 0), ole_date(2025, 11, 12)},
        {"a click on a day", [](QWidget& popup, QDialog&) { click_day(popup, 20); },
         ole_date(2025, 11, 20, 8, 0, 0), ole_date(2025, 11, 20)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        jgshipin_caigou p = pork();
        p.shengchan_riqi = ole_date(2025, 11, 10, 8, 0, 0);
        p.caigou_riqi = ole_date(2026, 12, 1);
        p.baozhi_riqi = ole_date(2027, 1, 15);
        shipin_caigou_dlg dlg(doc);
        dlg.set_mode(shipin_caigou_dlg::mode_add);
        dlg.set_record(p);
        ASSERT_EQ(confirm(dlg,
                          [&](QDialog& d) {
                              show_active(d);
                              QWidget* popup = open_calendar(find<QDateTimeEdit>(&d, 1020));
                              ASSERT_NE(popup, nullptr);
                              // The arrows only move the highlight to 12 November; the Escape and
                              // click-outside rows show that this alone changes nothing.
                              calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Right});
                              r.close(*popup, d);
                              // Whichever way it closes, no popup may stay open when the dialog is
                              // confirmed.
                              EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                          }),
                  ui::id_ok);
        EXPECT_EQ(dlg.handed_back().shengchan_riqi, r.production);
        EXPECT_EQ(dlg.handed_back().caigou_riqi, r.purchase);
        EXPECT_EQ(dlg.handed_back().baozhi_riqi, ole_date(2027, 1, 15)) << "never follows";
        EXPECT_EQ(take_messages(), QStringList());
    }
}

} // namespace
