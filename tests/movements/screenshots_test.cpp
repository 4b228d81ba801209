/*
 * Builds a fortnight of purchases, stock-ins and stock-outs in the fixture's document, then saves
 * pictures of the three list screens, the add and selection dialogs, and the messages shown when a
 * stock-out change is refused. Each dialog is pictured by queuing a turn in `turns` before calling
 * do_modal. That turn runs while the dialog is open, shows it, takes its picture and returns. The
 * tests end by checking that every queued turn was used.
 */
#include "movement_fixture.h"

#include "movements/record_checks.h"
#include "movements/shipin_caigou_dlg.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_add_dlg.h"
#include "movements/shipin_chuku_dlg.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_add_dlg.h"
#include "movements/shipin_ruku_dlg.h"
#include "movements/shipin_ruku_view.h"

#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/copy_ruku_to_chuku.h"

#include <QMessageBox>

namespace {

using ado::ole_date;

// Pictures for a person to look at (build/screenshots/movement_*.png), of every screen and
// dialog with a realistic fortnight of purchases, stock-ins and stock-outs.
class Screenshots : public movement_fixture {
protected:
    void SetUp() override
    {
        movement_fixture::SetUp();
        const struct {
            const char16_t* name;
            double num, price;
            int day;
            const char16_t* project;
        } bought[] = {
            {u"大米", 200, 3.15, 2, u"一食堂"},  {u"花生油", 12, 98, 2, u"一食堂"},
            {u"猪肉", 45.5, 26.4, 3, u"二食堂"}, {u"大白菜", 120, 0.95, 3, u"一食堂"},
            {u"土豆", 80, 1.2, 4, u"二食堂"},    {u"猪肉", 38, 26.8, 5, u"一食堂"},
            {u"大白菜", 90, 1.05, 6, u"二食堂"}, {u"土豆", 60, 1.15, 7, u"一食堂"},
            {u"大米", 150, 3.2, 8, u"二食堂"},   {u"猪肉", 40, 27.2, 9, u"二食堂"},
        };
        // n counts purchases from 1. The first seven each get a stock-in the next day and a
        // stock-out of a third two days after purchase; odd-numbered ones also get a second
        // stock-out of a quarter four days after purchase. For example, entry 3 (45.5 of pork)
        // issues floor(15.17)=15 and then floor(11.375)=11, with reason 损坏; every other second
        // stock-out is 正常.
        int n = 0;
        for (const auto& b : bought) {
            const jgshipin_caigou p = add_purchase(QString::fromUtf16(b.name), b.num, b.price,
                                                   ole_date(2024, 9, b.day, 8, 30, 0), QString::fromUtf16(b.project));
            if (++n > 7)
                continue; // the last three wait for their stock-in
            const jgshipin_ruku lot = stock_in(p, ole_date(2024, 9, b.day + 1, 10, 0, 0));
            // The lots are kept so the dialog test can build a stock-out from the first of them.
            lots.push_back(lot);
            stock_out(lot, std::floor(b.num / 3), ole_date(2024, 9, b.day + 2, 11, 0, 0));
            if (n % 2)
                stock_out(lot, std::floor(b.num / 4), ole_date(2024, 9, b.day + 4, 11, 0, 0),
                          n == 3 ? QStringLiteral("损坏") : QStringLiteral("正常"));
        }
    }

    template <typename View>
    void shoot_view(const char* name)
    {
        // The view is sized and shown before initial_update and the click on 1005, so the picture
        // is taken at 1280 by 640 after that click.
        View view(doc);
        view.resize(1280, 640);
        view.show();
        view.initial_update();
        click(&view, 1005);
        screenshot(view, name);
    }
    void shoot_next(const char* name)
    {
        // name is captured by value because the callback runs later, inside the next do_modal; the
        // string literals passed here outlive it.
        turns.push_back([name](QDialog& d) {
            d.show();
            screenshot(d, name);
            return 2;
        });
    }

    std::vector<jgshipin_ruku> lots;
};

TEST_F(Screenshots, ListScreens)
{
    shoot_view<shipin_caigou_view>("movement_purchase_screen");
    shoot_view<shipin_ruku_view>("movement_stock_in_screen");
    shoot_view<shipin_chuku_view>("movement_stock_out_screen");
}

TEST_F(Screenshots, Dialogs)
{
    // This purchase is separate from SetUp's; it is shown in the purchase dialog and then copied
    // into the lot below.
    jgshipin_caigou p = add_purchase(QStringLiteral("猪肉"), 42.5, 26.6, ole_date(2024, 9, 12, 8, 30, 0));
    shipin_caigou_dlg purchase(doc);
    purchase.set_mode(shipin_caigou_dlg::mode_add);
    purchase.set_record(p);
    shoot_next("movement_purchase_dialog");
    purchase.do_modal();

    jgshipin_ruku lot;
    // The lot starts as a copy of the purchase, with the whole purchased quantity in stock and a
    // stock-in time later the same day.
    copy_caigou_to_ruku(lot, p);
    lot.kucun_num = p.num;
    lot.ruku_riqi = ole_date(2024, 9, 12, 15, 0, 0);
    shipin_ruku_add_dlg lot_dialog(doc);
    lot_dialog.set_mode(mode_add);
    lot_dialog.set_record(lot);
    shoot_next("movement_stock_in_lot_dialog");
    lot_dialog.do_modal();

    jgshipin_chuku out;
    // The stock-out copies the first SetUp lot and issues everything the copy holds in stock.
    copy_ruku_to_chuku(out, lots.front());
    out.chuku_num = out.kucun_num;
    out.ck_danhao = QStringLiteral("CK-0912");
    shipin_chuku_add_dlg out_dialog(doc);
    out_dialog.set_mode(mode_add);
    out_dialog.set_record(out);
    shoot_next("movement_stock_out_dialog");
    out_dialog.do_modal();

    shipin_ruku_dlg stock_in_selection(doc);
    shoot_next("movement_stock_in_selection");
    stock_in_selection.do_modal();

    shipin_chuku_dlg stock_out_selection(doc);
    shoot_next("movement_stock_out_selection");
    stock_out_selection.do_modal();
    // Five turns were queued, and each do_modal should have taken one.
    EXPECT_TRUE(turns.empty());
}

// A 修改 refused because another program saved the stock-out meanwhile: the dialog as it stays
// open, and the message over it; then one refused for want of stock, showing the stock left.
TEST_F(Screenshots, RefusedChanges)
{
    shipin_chuku_view view(doc);
    view.resize(1100, 600);
    view.initial_update();
    click(&view, 1005);
    select_rows(view.list(), {0});
    ASSERT_GT(view.list()->item_count(), 0);
    // The first column's text is passed through a number before it is appended to the SQL
    // statements below.
    const QString id = QString::number(view.list()->item_text(0, 0).toLongLong());
    then([&](QDialog& d) {
        d.show();
        type(&d, 1027, QStringLiteral("20"));
        // The row is changed directly in the database after 20 is typed but before the click, so
        // the dialog saves over a stock-out that no longer matches what it read.
        run_sqlite(QStringLiteral("UPDATE shipin_chuku SET ck_danhao='CK-0915', chuku_user='李四' "
                                  "WHERE chuku_id=") + id);
        click(&d, 1005);
        screenshot(d, "movement_stale_change_dialog");
        // The first captured message becomes the text of a box parented to the open dialog, so
        // both can be pictured together.
        QMessageBox told(QMessageBox::NoIcon, QStringLiteral("修改失败"), take_messages().value(0),
                         QMessageBox::Ok, &d);
        told.show();
        screenshot(told, "movement_stale_change_message");
        // The stock-out's lot is cut to 3 through its ruku_id, so the later change to 30 is
        // refused for want of stock.
        run_sqlite(QStringLiteral("UPDATE shipin_ruku SET kucun_num=3 WHERE ruku_id="
                                  "(SELECT ruku_id FROM shipin_chuku WHERE chuku_id=") + id + u')');
        type(&d, 1027, QStringLiteral("30"));
        click(&d, 1005);
        told.setText(take_messages().value(0));
        screenshot(told, "movement_short_change_message");
        screenshot(d, "movement_short_change_dialog");
    }, false);
    // The turn queued by then must run during this click, as the check below requires.
    click(&view, 1063);
    EXPECT_TRUE(turns.empty());
}

} // namespace
