/*
 * Checks user_type_dlg, its permission dialog user_quanxian_dlg, and permission_names. The
 * permission dialog shows a rights word as fourteen check rows and builds the word back from the
 * ticks. permission_names lists the names of the set bits in display order. The user-type dialog
 * keeps a working word, set by the rights button or by selecting a type, which 增加 and 修改 write; a
 * double click edits and stores a type's word at once. Queued turns answer each modal run of the
 * permission dialog, and the tests check stored words, list columns, refusal messages, rows
 * reached by key and tooltips on cut rights.
 */
#include "admin_fixture.h"

#include "admin/admin_templates.h"
#include "admin/permission_text.h"
#include "admin/user_quanxian_dlg.h"
#include "admin/user_type_dlg.h"

#include "data/convert.h"
#include "data/records/jguser_type.h"
#include "data/settings/app_globals.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QTreeWidget>

namespace {

using admin_ids::add_button;
using admin_ids::delete_button;
using admin_ids::modify_button;
using admin_ids::name_edit;

// Expected row texts of the permission dialog, row 0 first; permission_names writes the names of
// set bits in this order.
const char16_t* const display_names[] = {
    u"用户管理", u"物资基本信息", u"采购物资", u"物资入库", u"物资出库", u"项目信息",
    u"物资类别", u"计量单位管理", u"操作记录", u"每日台账统计", u"明细账统计", u"统计采购单",
    u"可以修改删除数据", u"可以统计数据"};

// Ticks exactly the rows at these positions of the permission dialog and confirms it.
std::function<int(QDialog&)> tick(std::vector<int> rows, bool confirm = true)
{
    // dynamic_cast throws std::bad_cast if the turn is handed any other dialog. With confirm false
    // the turn returns id_cancel without accept, so the dialog keeps its word.
    return [rows, confirm](QDialog& d) {
        auto& dlg = dynamic_cast<user_quanxian_dlg&>(d);
        QTreeWidget* list = dlg.check_list();
        // All rows are cleared first, so only the rows named end up ticked, whatever the word
        // started with.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        for (const int r : rows)
            list->topLevelItem(r)->setCheckState(0, Qt::Checked);
        if (!confirm)
            return ui::id_cancel;
        dlg.accept();
        return dlg.result();
    };
}

class UserTypeDialog : public admin_fixture {
protected:
    // The stored word of the type with that name; a missing type fails the test and returns 0.
    unsigned word_of(const QString& name)
    {
        std::vector<jguser_type> types;
        doc.load_user_type(types);
        for (const jguser_type& t : types)
            if (t.name == name)
                return t.quanxian;
        ADD_FAILURE() << "no type " << name.toStdString();
        return 0;
    }
    // Opens the dialog; its modal run returns at once and the test drives it afterwards.
    std::unique_ptr<user_type_dlg> open()
    {
        auto dlg = std::make_unique<user_type_dlg>(doc);
        dlg->do_modal();
        return dlg;
    }
};

TEST_F(UserTypeDialog, PermissionDialogShowsFourteenRowsTickedFromTheWordAndRebuildsIt)
{
    user_quanxian_dlg dlg;
    // These are the bits of rows 0, 8 and 12; row 12 stands for 0x80000000, so row order is not
    // bit order.
    dlg.quanxian = 0x1 | 0x100 | 0x80000000u;
    dlg.do_modal();
    QTreeWidget* list = dlg.check_list();
    ASSERT_EQ(list->topLevelItemCount(), 14);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("权限名称"));
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->topLevelItem(i)->text(0), QString::fromUtf16(display_names[i]));
        const bool ticked = i == 0 || i == 8 || i == 12;
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), ticked ? Qt::Checked : Qt::Unchecked);
    }
    // 确定 builds the word from the ticks alone.
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(13)->setCheckState(0, Qt::Checked);
    click(&dlg, ui::id_ok);
    EXPECT_EQ(dlg.result(), ui::id_ok);
    // Unticking row 0 drops 0x1 and ticking row 13 adds 0x1000, which gives 0x100 | 0x80000000 |
    // 0x1000.
    EXPECT_EQ(dlg.quanxian, 0x100u | 0x80000000u | 0x1000u);
}

TEST_F(UserTypeDialog, CancelledPermissionDialogKeepsItsWord)
{
    user_quanxian_dlg dlg;
    dlg.quanxian = 0x6;
    dlg.do_modal();
    // Row 5 is ticked, but the cancel keeps 0x6.
    dlg.check_list()->topLevelItem(5)->setCheckState(0, Qt::Checked);
    click(&dlg, ui::id_cancel);
    EXPECT_EQ(dlg.quanxian, 0x6u);
}

TEST_F(UserTypeDialog, PermissionNamesFollowDisplayOrderEachWithABlank)
{
    // A word of 0 gives an empty string, not a lone blank.
    EXPECT_EQ(permission_names(0, permission_bits), QString());
    QString all;
    for (const char16_t* n : display_names)
        all += QString::fromUtf16(n) + u' ';
    EXPECT_EQ(permission_names(0xFFFFFFFFu, permission_bits), all);
    // Display order, not bit order: 可以修改删除数据 comes before 可以统计数据.
    EXPECT_EQ(permission_names(0x80001000u, permission_bits),
              QStringLiteral("可以修改删除数据 可以统计数据 "));
}

TEST_F(UserTypeDialog, AddsTrimmedNameWithTheWorkingWordAndRefusesAnEmptyName)
{
    auto dlg = open();
    // A name of only blanks is empty once trimmed, so it is refused before anything is written.
    type(dlg.get(), name_edit, QStringLiteral("   "));
    click(dlg.get(), add_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("用户类别名称不能为空!")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 0u);

    // Rows 1 and 2 give the working word 0x2 | 0x4 = 0x6, which the add below stores.
    turns.push_back(tick({1, 2}));
    click(dlg.get(), admin_ids::rights_button);
    type(dlg.get(), name_edit, QStringLiteral("  库管  "));
    click(dlg.get(), add_button);
    EXPECT_EQ(word_of(QStringLiteral("库管")), 0x6u);
    EXPECT_EQ(column(dlg->list()), QStringList{QStringLiteral("库管")});
    // Column 1 shows the names of the ticked rows, each followed by a blank.
    EXPECT_EQ(column(dlg->list(), 1), QStringList{QStringLiteral("物资基本信息 采购物资 ")});

    // A duplicate is refused by the data layer, which the dialog shows.
    click(dlg.get(), add_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("增加失败:要添加的类别名称已经存在!.")});
    // The list still holds one row.
    EXPECT_EQ(dlg->list()->item_count(), 1);
}

TEST_F(UserTypeDialog, SelectingATypeTakesItsNameAndWordSoAddCopiesIt)
{
    add_type(QStringLiteral("主管"), 0x80000100u);
    add_type(QStringLiteral("空"), 0);
    auto dlg = open();
    // A word of 0 shows as an empty column 1.
    EXPECT_EQ(column(dlg->list(), 1), (QStringList{QStringLiteral("操作记录 可以修改删除数据 "), {}}));
    select_rows(dlg->list(), {0});
    EXPECT_EQ(dlg->control<QLineEdit>(name_edit)->text(), QStringLiteral("主管"));
    // Selecting row 0 loads both its name and its word, 0x80000100, into the working state.
    EXPECT_EQ(dlg->working_word(), 0x80000100u);
    type(dlg.get(), name_edit, QStringLiteral("副主管"));
    click(dlg.get(), add_button);
    // The add stores the new name with the copied word.
    EXPECT_EQ(word_of(QStringLiteral("副主管")), 0x80000100u);
}

TEST_F(UserTypeDialog, DoubleClickEditsAndStoresTheWordAtOnceCancelChangesNothing)
{
    add_type(QStringLiteral("库管"), 0x2);
    auto dlg = open();
    select_rows(dlg->list(), {0});

    // The cancelled turn leaves the stored 0x2.
    turns.push_back(tick({0, 3}, false));
    dlg->on_double_click(0);
    EXPECT_EQ(word_of(QStringLiteral("库管")), 0x2u);

    turns.push_back(tick({0, 3}));
    // Rows 0 and 3 give 0x1 | 0x8 = 0x9, which is stored without any 修改 click.
    dlg->on_double_click(0);
    EXPECT_EQ(word_of(QStringLiteral("库管")), 0x9u);
    EXPECT_EQ(column(dlg->list(), 1), QStringList{QStringLiteral("用户管理 物资入库 ")});
    // User types are not logged.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM caozuo_jilu")), 0u);
}

TEST_F(UserTypeDialog, ModifyWritesTheWorkingWordToTheSelectedTypeAndDeleteRemovesIt)
{
    add_type(QStringLiteral("甲"), 0x2);
    add_type(QStringLiteral("乙"), 0x4);
    add_user(QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("乙"));
    auto dlg = open();
    select_rows(dlg->list(), {0});
    // Row 4 alone gives 0x10, which replaces the 0x2 of 甲.
    turns.push_back(tick({4}));
    click(dlg.get(), admin_ids::rights_button);
    // The name field is not read by 修改.
    type(dlg.get(), name_edit, QStringLiteral("别的"));
    click(dlg.get(), modify_button);
    EXPECT_EQ(word_of(QStringLiteral("甲")), 0x10u);

    // A type that users have stays, and the dialog says why.
    select_rows(dlg->list(), {1});
    // Row 1 is 乙, which a user holds, so the delete is refused.
    click(dlg.get(), delete_button);
    EXPECT_EQ(take_messages(), QStringList{text_user_type_in_use});
    EXPECT_EQ(column(dlg->list()), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));

    select_rows(dlg->list(), {0});
    // 甲 has no user, so it is deleted at once.
    click(dlg.get(), delete_button);
    EXPECT_TRUE(take_messages().isEmpty()); // no confirmation
    EXPECT_EQ(column(dlg->list()), QStringList{QStringLiteral("乙")});
}

TEST_F(UserTypeDialog, RefusalsOfTheDataLayerAreShown)
{
    add_type(QStringLiteral("主管"), 0x1);
    add_user(QStringLiteral("老板"), QStringLiteral("pw"), QStringLiteral("主管"));
    auto dlg = open();
    // 增加 with the selected type's name is a duplicate.
    select_rows(dlg->list(), {0});
    // Selecting row 0 filled the name field with 主管, so this 增加 repeats an existing name.
    click(dlg.get(), add_button);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("增加失败:要添加的类别名称已经存在!.")});
    // Taking 用户管理 from the only type of the only user manager.
    select_rows(dlg->list(), {0});
    // Row 1 alone gives 0x2 and drops 0x1, the bit the only user's type had, so the data layer
    // refuses.
    turns.push_back(tick({1}));
    click(dlg.get(), admin_ids::rights_button);
    click(dlg.get(), modify_button);
    EXPECT_EQ(take_messages(), QStringList{text_last_user_admin});
    EXPECT_EQ(word_of(QStringLiteral("主管")), 0x1u);
    EXPECT_EQ(column(dlg->list()), QStringList{QStringLiteral("主管")});
}

// As an earlier program left the book: the administrator's type, the only one with 用户管理,
// and lisi's type stored with a blank, held by users whose type names were stored so too.
TEST_F(UserTypeDialog, ATypeHeldByAUserStoredWithBlanksIsNotDeleted)
{
    store_type(QStringLiteral("系统管理员 "), 0xFFFFFFFFu);
    store_type(QStringLiteral("仓管 "), 0x2);
    store_user(QStringLiteral("admin"), QStringLiteral("系统管理员 "));
    store_user(QStringLiteral("lisi "), QStringLiteral("仓管 "));
    auto dlg = open();
    ASSERT_EQ(column(dlg->list()), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("仓管")}));
    // Row 1 first, then row 0; both are refused because the users hold the stored names with their
    // blanks.
    for (const int row : {1, 0}) {
        select_rows(dlg->list(), {row});
        click(dlg.get(), delete_button);
        EXPECT_EQ(take_messages(), QStringList{text_user_type_in_use}) << row;
    }
    EXPECT_EQ(column(dlg->list()), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("仓管")}));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 2u);
}

// Types another tool stored: a name cut inside a character (read back with U+FFFD) and one
// name stored twice exactly. 修改 and 删除 reach the picked row by its key; a type gone
// meanwhile is told.
TEST_F(UserTypeDialog, TypesNoNameFindsAreChangedAndDeletedByTheirKeys)
{
    const QString insert = QStringLiteral("INSERT INTO user_type(name,quanxian) VALUES(CAST(? AS TEXT),?)");
    // Words 1, 2 and 4 mark the rows so that each one can be told apart in rowid order after the
    // changes.
    for (const auto& [name, word] : {std::pair{QByteArray("库工") + QByteArray("\xF0\x9F\x98"), 1},
                                     std::pair{QByteArray("厨师"), 2}, std::pair{QByteArray("厨师"), 4}})
        db_connection->execute(insert, {ado::variant::of_blob(name), ado::variant(std::int32_t(word))});
    // Stored words in rowid order.
    const auto words = [&] {
        std::vector<int> out;
        for (ado::recordset rs = db_connection->execute(QStringLiteral("SELECT quanxian FROM user_type ORDER BY rowid"));
             !rs.eof(); rs.move_next())
            out.push_back(int(rs.collect(u"quanxian").int_payload()));
        return out;
    };
    auto dlg = open();
    ASSERT_EQ(dlg->list()->item_count(), 3);
    select_rows(dlg->list(), {0});
    // Rows 0 and 4 give 0x11, which lands on the first row by rowid, the cut name: its 1 becomes
    // 0x11.
    turns.push_back(tick({0, 4}));
    click(dlg.get(), admin_ids::rights_button);
    click(dlg.get(), modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(words(), (std::vector<int>{0x11, 2, 4}));

    // List row 2 is the later 厨师 by rowid, with word 4; its twin with word 2 stays.
    select_rows(dlg->list(), {2});
    click(dlg.get(), delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(words(), (std::vector<int>{0x11, 2}));
    // List row 0 is the cut name, which now holds 0x11.
    select_rows(dlg->list(), {0});
    click(dlg.get(), delete_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(words(), (std::vector<int>{2}));
    ASSERT_EQ(dlg->list()->item_count(), 1);

    // Every type is removed behind the dialog, so the last listed row is gone by the time delete
    // runs.
    db_connection->execute(QStringLiteral("DELETE FROM user_type"));
    select_rows(dlg->list(), {0});
    click(dlg.get(), delete_button);
    EXPECT_EQ(take_messages(), QStringList{text_delete_gone});
}

// Another program saves the type after it was listed: the 修改 is refused and says what is
// stored, the row stays picked with the permissions set here, and the next 修改 saves them.
TEST_F(UserTypeDialog, ARefusedChangeKeepsTheWordSetAndTheNextOneSavesIt)
{
    add_type(QStringLiteral("甲"), 0x2);
    auto dlg = open();
    select_rows(dlg->list(), {0});
    turns.push_back(tick({0, 4}));
    click(dlg.get(), admin_ids::rights_button);
    // The stored word changes behind the dialog after the working word was set to 0x11.
    db_connection->execute(QStringLiteral("UPDATE user_type SET quanxian=4"));
    click(dlg.get(), modify_button);
    const QStringList told = take_messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(text_changed_meanwhile + QStringLiteral("\n现在保存的是:\n")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("您输入的内容还在,再次修改就保存它们。")));
    // The refusal keeps the working word and the selection, and the stored word stays 4.
    EXPECT_EQ(dlg->working_word(), 0x11u);
    EXPECT_EQ(dlg->list()->selected_items(), std::vector<int>({0}));
    EXPECT_EQ(word_of(QStringLiteral("甲")), 0x4u);

    // The repeated 修改 now writes 0x11.
    click(dlg.get(), modify_button);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(word_of(QStringLiteral("甲")), 0x11u);
}

TEST_F(UserTypeDialog, ModifyAndDeleteNeedExactlyOneSelectedRow)
{
    add_type(QStringLiteral("甲"), 0x2);
    add_type(QStringLiteral("乙"), 0x4);
    auto dlg = open();
    for (const int button : {modify_button, delete_button}) {
        SCOPED_TRACE(button);
        // With no row selected and then two rows selected, each click shows one message and
        // changes nothing.
        select_rows(dlg->list(), {});
        click(dlg.get(), button);
        select_rows(dlg->list(), {0, 1});
        click(dlg.get(), button);
        EXPECT_EQ(take_messages(),
                  (QStringList{QStringLiteral("请在列表中选中一个用户"),
                               QStringLiteral("因为不能同时更改两个以上的用户信息,所以修改信息只能选中一个用户!")}));
    }
    EXPECT_EQ(word_of(QStringLiteral("甲")), 0x2u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 2u);
}

// All fourteen rights are wider than their column: pointed at, the cell shows them whole; a
// text that fits shows no tooltip.
TEST_F(UserTypeDialog, RightsCutByTheirColumnShowWholeWhenPointedAt)
{
    add_type(QStringLiteral("系统管理员"), 0xFFFFFFFFu);
    add_type(QStringLiteral("仓管"), 0x1);
    auto dlg = open();
    // Shown, so that the list has real column widths and a viewport for the help event.
    dlg->show();
    ui::CQzvListCtrl* list = dlg->list();
    ASSERT_EQ(column(list), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("仓管")}));
    // The tooltip text for column 1 of a row. Any earlier tooltip is hidden and pending events
    // processed, then a ToolTip help event is sent at the cell's centre; the result is an empty
    // string when no tooltip shows.
    const auto tip_at = [&](int row) {
        QToolTip::hideText();
        QApplication::processEvents();
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Row 1 holds only 用户管理, which fits its column, so no tooltip shows.
    EXPECT_EQ(tip_at(1), QString());
    const QString all = permission_names(0xFFFFFFFFu, permission_bits);
    // The full text must be wider than the column, or the next check would not test a cut cell.
    ASSERT_GT(QFontMetrics(list->font()).horizontalAdvance(all), list->columnWidth(1)) << "cut";
    // The tooltip shows the whole text without its trailing blank.
    EXPECT_EQ(tip_at(0), all.trimmed());
}

} // namespace
