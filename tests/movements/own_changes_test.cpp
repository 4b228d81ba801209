#include "movement_fixture.h"

#include "maintenance/gonghuoshang_info_view.h"
#include "maintenance/shipin_info_view.h"
#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_ruku_list.h"

#include <memory>

namespace {

// One program, no other on the book: a change made on one screen rewrites rows another screen
// listed before it (a material's or supplier's copies, a purchase's lots, a lot's stock). A 修改
// opened from that older list still saves: the dialog opens on the row as stored now.
class OwnChanges : public movement_fixture {
protected:
    // 修改 of a row: the dialog types text into field and is confirmed; what it showed in
    // shown_field on opening goes to *shown.
    void change(list_screen& view, int row, int field, const QString& text, int shown_field = 0,
                QString* shown = nullptr)
    {
        select_rows(view.list(), {row});
        then([=](QDialog& d) {
            if (shown)
                *shown = text_of(&d, shown_field);
            type(&d, field, text);
        });
        click(&view, 1063);
        EXPECT_TRUE(turns.empty());
    }

    static QString cell(const list_screen& view, int row, int column)
    {
        return view.list()->item_text(row, column);
    }

    const QString saved = QStringLiteral("恭喜!修改成功!");
};

// Purchase list: 4 采购单价, 9 生产企业, 10 供货商.
TEST_F(OwnChanges, PurchasesListedBeforeTheirMaterialChangedChangeOneAfterAnother)
{
    for (int i = 0; i < 3; ++i)
        add_purchase(QStringLiteral("猪肉"), 10 + i, 21.82, days_ago(5 - i));
    auto purchases = listed<shipin_caigou_view>();
    ASSERT_EQ(purchases->list()->item_count(), 3);

    auto materials = listed<shipin_info_view>();
    const int pork = column(materials->list()).indexOf(QStringLiteral("猪肉"));
    ASSERT_GE(pork, 0);
    change(*materials, pork, 1001, QStringLiteral("南城肉联厂"));
    EXPECT_EQ(take_messages(), QStringList({saved}));

    // Back without 查询: the first 修改 opens on the stored purchase, and the list shows it.
    QString price_shown;
    change(*purchases, 0, 1015, QStringLiteral("22.5"), 1015, &price_shown);
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(price_shown, QStringLiteral("21.82"));
    EXPECT_EQ(cell(*purchases, 0, 4), QStringLiteral("22.50"));
    EXPECT_EQ(cell(*purchases, 0, 9), QStringLiteral("南城肉联厂"));
    for (const int row : {1, 2}) {
        change(*purchases, row, 1015, QStringLiteral("23"));
        EXPECT_EQ(take_messages(), QStringList({saved})) << row;
        EXPECT_EQ(cell(*purchases, row, 9), QStringLiteral("南城肉联厂")) << row;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_caigou WHERE qiye_name='南城肉联厂' "
                                   "AND price>=22.5")),
              3u);
}

TEST_F(OwnChanges, MaterialsAndPurchasesListedBeforeTheirSupplierChangedChange)
{
    add_purchase(QStringLiteral("猪肉"), 10, 21.82, days_ago(3));
    auto purchases = listed<shipin_caigou_view>();
    auto materials = listed<shipin_info_view>();
    const int pork = column(materials->list()).indexOf(QStringLiteral("猪肉"));
    ASSERT_GE(pork, 0);

    gonghuoshang_info_view suppliers(doc);
    suppliers.initial_update();
    click(suppliers.form(), 1005);
    const int meat = column(suppliers.list()).indexOf(QStringLiteral("新城肉联厂"));
    ASSERT_GE(meat, 0);
    select_rows(suppliers.list(), {meat});
    for (const auto& [id, text] : {std::pair{1000, QStringLiteral("新城肉联厂")},
                                   std::pair{1009, QStringLiteral("SP9999")},
                                   std::pair{1008, QStringLiteral("JY9999")},
                                   std::pair{1010, QStringLiteral("检疫证明")},
                                   std::pair{1011, QStringLiteral("0571-8899 0000")}})
        type(suppliers.form(), id, text);
    click(suppliers.form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({saved}));

    change(*materials, pork, 1003, QStringLiteral("冷库"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(materials->materials().get_at(pork).ghs_lianxi, QStringLiteral("0571-8899 0000"));

    change(*purchases, 0, 1015, QStringLiteral("22.5"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(purchases->purchases().get_at(0).ghs_zhizhao, QStringLiteral("JY9999"));
    EXPECT_EQ(cell(*purchases, 0, 4), QStringLiteral("22.50"));
}

// Lot list: 5 采购单价, 8 库存还剩. Lot dialog: 1025 库存, 1027 出库单价.
TEST_F(OwnChanges, ALotListedBeforeItsPurchaseOrAStockOutChangedChanges)
{
    const jgshipin_ruku lot =
        stock_in(add_purchase(QStringLiteral("大米"), 40, 3.2, days_ago(4)), days_ago(3));
    stock_out(lot, 10, days_ago(2));
    auto lots = listed<shipin_ruku_view>();
    ASSERT_EQ(lots->list()->item_count(), 1);
    EXPECT_EQ(cell(*lots, 0, 8), QStringLiteral("30"));

    // The purchase's price, which its lot copies.
    auto purchases = listed<shipin_caigou_view>();
    change(*purchases, 0, 1015, QStringLiteral("3.5"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    change(*lots, 0, 1027, QStringLiteral("3.8"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(cell(*lots, 0, 5), QStringLiteral("3.50"));

    // A stock-out's quantity, which shifts its lot's stock.
    auto stock_outs = listed<shipin_chuku_view>();
    change(*stock_outs, 0, 1027, QStringLiteral("12"));
    EXPECT_EQ(take_messages(), QStringList({saved}));
    QString stock_shown;
    change(*lots, 0, 1027, QStringLiteral("4"), 1025, &stock_shown);
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(stock_shown, QStringLiteral("28"));
    EXPECT_EQ(cell(*lots, 0, 8), QStringLiteral("28"));
    EXPECT_DOUBLE_EQ(stock_of(lot.ruku_id), 28);
}

} // namespace
