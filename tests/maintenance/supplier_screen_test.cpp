/*
 * Drives the gonghuoshang_info_view screen through its five text fields, its buttons and its list.
 * The tests check what the list shows, the messages recorded, and the gonghuoshang_info and
 * shipin_info rows read back through conn. Some tests seed suppliers with SQL, materials through
 * doc.add_shipin_info, or a purchase row, to cover renaming, deletion refusals and the delete
 * question's usage counts. Others cover how the name field takes pasted text and a character that
 * does not fit.
 */
#include "screen_fixture.h"

#include "maintenance/gonghuoshang_info_view.h"

#include "data/convert.h"
#include "data/reference_uses.h"
#include "data/records/jgshipin_info.h"

#include "platform/ado/recordset.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

namespace {

// Each test gets one view built after the fixture's database and sign-in, and destroyed before the
// fixture's teardown.
class SupplierScreen : public screen_fixture {
protected:
    void SetUp() override
    {
        screen_fixture::SetUp();
        if (IsSkipped()) return;
        view = std::make_unique<gonghuoshang_info_view>(doc);
        view->initial_update();
    }
    void TearDown() override
    {
        view.reset();
        screen_fixture::TearDown();
    }

    // name, permit, licence, other certificates, contact
    void fill(const QStringList& texts)
    {
        // texts.value(i) gives an empty string past the list's end, so a shorter list clears the
        // remaining fields; fill({QString()}) clears all five.
        const int ids[] = {1000, 1009, 1008, 1010, 1011};
        for (int i = 0; i < 5; ++i)
            type(view->form(), ids[i], texts.value(i));
    }

    // Binds id as the statement's only parameter and returns the first column of the first row as
    // text, or an empty string when no row comes back.
    QString stored_text(const QString& sql, int id)
    {
        ado::recordset rs = conn.execute(sql, {ado::variant(id)});
        return rs.eof() ? QString() : variant_to_string(rs.collect_at(0));
    }

    std::unique_ptr<gonghuoshang_info_view> view;
};

TEST_F(SupplierScreen, AddRefusesAnEmptyNameAndListsTheFiveTexts)
{
    // A name of blanks only counts as empty once trimmed, so the add is refused and the table
    // stays empty.
    fill({QStringLiteral("   "), QStringLiteral("许可1")});
    click(view->form(), 1004);
    EXPECT_EQ(take_messages(), QStringList({"请输入供货商名称."}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 0u);

    // The trailing blank of the name is trimmed, and the five texts land in list columns 0 to 4 in
    // the fill order.
    fill({QStringLiteral("粮油公司 "), QStringLiteral("许可1"), QStringLiteral("执照1"),
          QStringLiteral("其它1"), QStringLiteral("电话1")});
    click(view->form(), 1004);
    ASSERT_EQ(view->list()->item_count(), 1);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(view->list()->item_text(0, c),
                  QStringList({"粮油公司", "许可1", "执照1", "其它1", "电话1"})[c]);
    EXPECT_EQ(selected_names(view->list()), QStringList({"粮油公司"}));
    EXPECT_GT(view->screen_rows().get_at(0).id, 0) << "the data layer's new id";

    // The form still holds 粮油公司, so the repeated add fails and the list keeps one row.
    click(view->form(), 1004);
    const QStringList shown = take_messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("增加失败"))) << shown[0].toStdString();
    EXPECT_EQ(view->list()->item_count(), 1);
}

TEST_F(SupplierScreen, ANamePastedWithItsLineEndFindsTheRow)
{
    for (const char* name : {"山里干货铺", "海边干货"})
        conn.execute(QStringLiteral("INSERT INTO gonghuoshang_info(name) VALUES(?)"),
                     {ado::variant(QString::fromUtf8(name))});
    auto* name = ui::find_control<QLineEdit>(view->form(), 1000);
    name->setFocus();
    // The clipboard text ends in a newline, yet the query lists exactly 山里干货铺, so the newline is
    // not part of the searched name.
    QApplication::clipboard()->setText(QStringLiteral("山里干货铺\n"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    click(view->form(), 1005);
    ASSERT_EQ(view->list()->item_count(), 1);
    EXPECT_EQ(view->list()->item_text(0, 0), QStringLiteral("山里干货铺"));
}

TEST_F(SupplierScreen, AKeyTypedAtTheNamesLimitKeepsWholeCharacters)
{
    auto* name = ui::find_control<QLineEdit>(view->form(), 1000);
    QTest::keyClicks(name, QString(49, u'Y'));
    // The apple is one character made of two UTF-16 units. The field refuses it whole instead of
    // keeping half of it, so the text stays 49 Y and the add is stored without a message.
    const QString apple = QString::fromUtf16(u"\U0001F34E");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, apple);
    QApplication::sendEvent(name, &key);
    EXPECT_EQ(name->text(), QString(49, u'Y')) << "the apple did not fit";
    click(view->form(), 1004);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info WHERE name=?"),
                    {ado::variant(QString(49, u'Y'))}),
              1u);
}

TEST_F(SupplierScreen, ModifyRenamesTheSupplierAndItsMaterials)
{
    fill({QStringLiteral("粮油公司"), QStringLiteral("许可1"), QStringLiteral("执照1"),
          QStringLiteral("其它1"), QStringLiteral("电话1")});
    click(view->form(), 1004);
    fill({QStringLiteral("蔬菜公司")});
    click(view->form(), 1004);
    const jggonghuoshang_info grain = view->screen_rows().get_at(0);
    jgshipin_info rice;
    rice.name = QStringLiteral("大米");
    // The material refers to the supplier both by id and by a copy of its name; the rename later
    // has to update that copy.
    rice.ghs_id = grain.id;
    rice.gonghuoshang = grain.name;
    ASSERT_EQ(doc.add_shipin_info(&rice), QStringLiteral("OK"));
    take_messages();

    select_rows(view->list(), {0});
    // An empty name is refused on modify just as on add.
    fill({QString()});
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"请输入供货商名称."}));

    // The permit field is left empty and the licence gets 执照2, so the modify clears the permit and
    // rewrites the licence.
    fill({QStringLiteral("新粮油公司"), QString(), QStringLiteral("执照2")});
    click(view->form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"}));
    EXPECT_EQ(column(view->list(), 0), QStringList({"新粮油公司", "蔬菜公司"}));
    EXPECT_EQ(column(view->list(), 1), QStringList({"", ""})) << "an empty field empties the value";
    EXPECT_EQ(view->list()->item_text(0, 2), QStringLiteral("执照2"));
    EXPECT_EQ(selected_names(view->list()), QStringList({"新粮油公司"}));
    EXPECT_EQ(stored_text(QStringLiteral("SELECT name FROM gonghuoshang_info WHERE id=?"), grain.id),
              QStringLiteral("新粮油公司"));
    // The material's copied supplier name follows the rename, found by ghs_id.
    EXPECT_EQ(stored_text(QStringLiteral("SELECT gonghuoshang FROM shipin_info WHERE ghs_id=?"),
                          grain.id),
              QStringLiteral("新粮油公司"));
}

// A contact typed with a blank at its end is kept as the list reads it back, so the supplier
// changes again and again from its row without being taken for another program's change.
TEST_F(SupplierScreen, TextsTypedWithBlanksChangeAgainAfterTheirAddAndEachChange)
{
    fill({QStringLiteral("粮油公司"), {}, {}, {}, QStringLiteral("王五 13800000000 ")});
    click(view->form(), 1004);
    ASSERT_EQ(view->list()->item_count(), 1);
    select_rows(view->list(), {0});
    // The contacts take a trailing blank, an ideographic space with a newline, and a plain name.
    // Each modify succeeds from the same picked row, and the final value is stored and listed as
    // 李四.
    for (const QString& contact :
         {QStringLiteral("王五 13800000000 "), QStringLiteral("\u3000李四\n"), QStringLiteral("李四")}) {
        type(view->form(), 1011, contact);
        click(view->form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({"恭喜!修改成功!"})) << contact.toStdString();
    }
    EXPECT_EQ(view->screen_rows().get_at(0).lianxi, QStringLiteral("李四"));
    EXPECT_EQ(stored_text(QStringLiteral("SELECT lianxi FROM gonghuoshang_info WHERE id=?"),
                          view->screen_rows().get_at(0).id),
              QStringLiteral("李四"));
}

// The screen reads no permission: a user without 可以修改删除数据 changes and deletes suppliers.
TEST_F(SupplierScreen, EveryUserChangesAndDeletesSuppliers)
{
    fill({QStringLiteral("粮油公司")});
    click(view->form(), 1004);
    fill({QStringLiteral("蔬菜公司")});
    click(view->form(), 1004);
    take_messages();

    // The view built after this sign-in still shows both the modify and delete buttons, unlike the
    // project screen's.
    sign_in(0x2 | 0x20);
    gonghuoshang_info_view limited(doc);
    limited.initial_update();
    EXPECT_TRUE(has_button(limited.form(), 1063));
    EXPECT_TRUE(has_button(limited.form(), 1006));
    click(limited.form(), 1005);
    ASSERT_EQ(limited.list()->item_count(), 2);

    select_rows(limited.list(), {0});
    type(limited.form(), 1000, QStringLiteral("改名"));
    click(limited.form(), 1063);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("恭喜!修改成功!")});
    EXPECT_EQ(column(limited.list()), QStringList({"改名", "蔬菜公司"}));

    select_rows(limited.list(), {1});
    sink->answers = {ui::answer_yes};
    click(limited.form(), 1006);
    // The only message is the confirmation, so the delete reports no refusal for a limited user.
    EXPECT_EQ(take_messages().size(), 1) << "the confirmation only";
    EXPECT_EQ(column(limited.list()), QStringList({"改名"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info WHERE name=?"),
                    {ado::variant(QStringLiteral("改名"))}),
              1u);
}

TEST_F(SupplierScreen, DeleteGoesByIdAndKeepsRefusedRows)
{
    for (const char16_t* name : {u"甲", u"乙", u"丙"}) {
        fill({QString::fromUtf16(name)});
        click(view->form(), 1004);
    }
    // The trigger aborts any deletion of 乙, so exactly that one row fails.
    refuse_deletion(QStringLiteral("gonghuoshang_info"), QStringLiteral("乙"));
    take_messages();
    select_rows(view->list(), {0, 1, 2});
    sink->answers = {ui::answer_yes};
    click(view->form(), 1006);
    // Each selected row is deleted on its own: 乙's refusal adds one message and keeps it listed,
    // while 甲 and 丙 are gone.
    EXPECT_EQ(take_messages().size(), 2) << "the confirmation and the one refusal";
    EXPECT_EQ(column(view->list()), QStringList({"乙"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 1u);
}

TEST_F(SupplierScreen, DeleteQuestionsSayWhatStillNamesASupplierOrAMaterial)
{
    for (const char16_t* name : {u"东湖水产", u"百味调料行"}) {
        fill({QString::fromUtf16(name)});
        click(view->form(), 1004);
    }
    const int lake = variant_to_int(
        conn.execute(QStringLiteral("SELECT id FROM gonghuoshang_info WHERE name='东湖水产'")).collect_at(0));
    for (const char16_t* name : {u"精品茄子", u"鲫鱼"}) {
        jgshipin_info m;
        m.name = QString::fromUtf16(name);
        m.ghs_id = lake;
        m.gonghuoshang = QStringLiteral("东湖水产");
        ASSERT_EQ(doc.add_shipin_info(&m), QStringLiteral("OK"));
    }
    // A purchase row inserted straight into shipin_caigou gives 东湖水产 one purchase use next to its
    // two materials.
    conn.execute(QStringLiteral("INSERT INTO shipin_caigou (shipin_id, name, ghs_id) VALUES (1, '精品茄子', ?)"),
                 {ado::variant(std::int32_t(lake))});
    take_messages();
    const QString question = QStringLiteral("将会永久删除当前选中的记录,确定要删除吗?");
    select_rows(view->list(), {0, 1});
    // Answering no keeps both suppliers. The usage line comes before the question only for 东湖水产,
    // since 百味调料行 is named by nothing.
    sink->answers = {ui::answer_no};
    click(view->form(), 1006);
    EXPECT_EQ(take_messages(),
              QStringList{QStringLiteral("供货商“东湖水产”仍被2种物资和1条采购记录使用,删除后它们仍保留这个名称.\n") +
                          question});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 2u);

    // The counts appear in the line in the order purchase, stock-in and stock-out, as 48, 44 and
    // 152 show. With every count zero, the line is empty.
    EXPECT_EQ(material_use_line(QStringLiteral("精品茄子"), reference_uses{0, 48, 44, 152}),
              QStringLiteral("物资“精品茄子”仍被48条采购记录、44条入库记录和152条出库记录使用,删除后它们仍保留这个名称."));
    EXPECT_EQ(material_use_line(QStringLiteral("鲫鱼"), reference_uses{}), QString());
}

TEST_F(SupplierScreen, RenameOntoAnotherSuppliersNameIsRefusedAndChangesNothing)
{
    for (const char16_t* name : {u"粮油公司", u"蔬菜公司"}) {
        fill({QString::fromUtf16(name)});
        click(view->form(), 1004);
    }
    take_messages();
    select_rows(view->list(), {0});
    fill({QStringLiteral("蔬菜公司"), QStringLiteral("新许可证")});
    click(view->form(), 1063);
    // Renaming onto 蔬菜公司 is refused with text_supplier_name_taken, and the list and table still
    // hold one row of each name.
    EXPECT_EQ(take_messages(), QStringList{text_supplier_name_taken});
    EXPECT_EQ(column(view->list()), QStringList({"粮油公司", "蔬菜公司"}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info WHERE name=?"),
                    {ado::variant(QStringLiteral("蔬菜公司"))}),
              1u);
}

} // namespace
