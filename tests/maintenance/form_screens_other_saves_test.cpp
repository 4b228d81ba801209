#include "screen_fixture.h"

#include "maintenance/gonghuoshang_info_view.h"
#include "maintenance/xiangmu_info_view.h"

#include "support/other_program.h"

namespace {

const QString saved = QStringLiteral("恭喜!修改成功!");

// Another program (its own connection to the same book, on the file or on the server) saves a
// row after the form screen listed it. The 修改 typed meanwhile is refused naming what the other
// save changed; the form then holds what the user changed over the row as stored, so the next
// 修改 writes the user's changes and keeps every field the other save changed and the user
// left as listed.
class FormScreenOtherSaves : public with_other_program<screen_fixture> {
protected:
    static QString field(QWidget* form, int id)
    {
        return ui::find_control<QLineEdit>(form, id)->text();
    }
};

TEST_P(FormScreenOtherSaves, AProjectKeepsTheOtherSavesSubsidyWhereOnlyTheHeadCountWasChanged)
{
    xiangmu_info_view view(doc);
    view.initial_update();
    struct change_case {
        const char* what;
        QString heads, subsidy; // typed by the user; the row was listed with 300 and 3.5
        QString told;           // the line naming the other's value
        int stored_heads;
        double stored_subsidy;
    } cases[] = {
        // The user changed only the head count: the subsidy is the other's.
        {"head count", QStringLiteral("320"), QStringLiteral("3.5"),
         QStringLiteral("每人每天补助金额:4.00"), 320, 4},
        // Both changed the subsidy: the user's stands.
        {"subsidy", QStringLiteral("300"), QStringLiteral("5"),
         QStringLiteral("每人每天补助金额:4.00"), 300, 5},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        other.execute(QStringLiteral("DELETE FROM xiangmu_info"));
        other.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES('学生一餐',300,3.5)"));
        type(view.form(), 1000, QString());
        click(view.form(), 1005);
        ASSERT_EQ(column(view.list(), 0), QStringList({"学生一餐"}));
        select_rows(view.list(), {0});

        other.execute(QStringLiteral("UPDATE xiangmu_info SET price=4"));
        type(view.form(), 1001, c.heads);
        type(view.form(), 1002, c.subsidy);
        click(view.form(), 1063);
        EXPECT_TRUE(refusal_lines().contains(c.told));
        EXPECT_EQ(column(view.list(), 2), QStringList({"4.00"})) << "the list shows the row as stored";
        EXPECT_EQ(field(view.form(), 1001).toInt(), c.stored_heads);
        EXPECT_DOUBLE_EQ(field(view.form(), 1002).toDouble(), c.stored_subsidy);
        EXPECT_EQ(stored(QStringLiteral("SELECT xuesheng_num FROM xiangmu_info")), QStringLiteral("300"));

        click(view.form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({saved}));
        EXPECT_EQ(stored(QStringLiteral("SELECT xuesheng_num FROM xiangmu_info")).toInt(), c.stored_heads);
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT price FROM xiangmu_info")).toDouble(), c.stored_subsidy);
        EXPECT_EQ(column(view.list(), 1), QStringList({QString::number(c.stored_heads)}));
    }
}

// A head count another tool stored otherwise than the list shows it: on the file as a real, or
// with its unit. A 修改 that types the count as listed and a new subsidy writes the subsidy; the
// count keeps what the tool stored, its kind included.
TEST_P(FormScreenOtherSaves, AProjectChangeWritesOnlyTheFigureTheUserChanged)
{
    const bool file = GetParam() == book_place::file;
    const QString heads_as_stored = file ? QStringLiteral("SELECT typeof(xuesheng_num) || ':' || xuesheng_num "
                                                          "FROM xiangmu_info")
                                         : QStringLiteral("SELECT xuesheng_num FROM xiangmu_info");
    xiangmu_info_view view(doc);
    view.initial_update();
    const struct {
        const char* what;
        QString heads; // as the tool stores it
        bool file_only;
    } cases[] = {
        {"a whole number", QStringLiteral("300"), false},
        {"a real", QStringLiteral("300.5"), true},
        {"a number with its unit", QStringLiteral("'300人'"), true},
    };
    for (const auto& c : cases) {
        if (c.file_only && !file)
            continue;
        SCOPED_TRACE(c.what);
        other.execute(QStringLiteral("DELETE FROM xiangmu_info"));
        other.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES('学生一餐',%1,3.5)")
                          .arg(c.heads));
        const QString heads_before = stored(heads_as_stored);
        type(view.form(), 1000, QString());
        click(view.form(), 1005);
        ASSERT_EQ(column(view.list(), 0), QStringList({"学生一餐"}));
        select_rows(view.list(), {0});
        type(view.form(), 1001, column(view.list(), 1).value(0));
        type(view.form(), 1002, QStringLiteral("7"));
        click(view.form(), 1063);
        EXPECT_EQ(take_messages(), QStringList({saved}));
        EXPECT_EQ(stored(QStringLiteral("SELECT price FROM xiangmu_info")).toDouble(), 7);
        EXPECT_EQ(stored(heads_as_stored), heads_before);
    }
}

TEST_P(FormScreenOtherSaves, ASupplierKeepsTheTextsTheOtherSaveChangedAndTheUserLeftAsListed)
{
    gonghuoshang_info_view view(doc);
    view.initial_update();
    other.execute(QStringLiteral("INSERT INTO gonghuoshang_info(name,xukezheng,zhizhao,other_zheng,lianxi) "
                                 "VALUES('城东菜市场','SP1','JY1','检疫证明','0571-1')"));
    type(view.form(), 1000, QString());
    click(view.form(), 1005);
    ASSERT_EQ(column(view.list(), 0), QStringList({"城东菜市场"}));
    select_rows(view.list(), {0});

    // The user types the supplier as listed with a new permit and other certificates; the
    // other program changes the licence, the contact and the other certificates.
    other.execute(QStringLiteral("UPDATE gonghuoshang_info SET zhizhao='JY9', lianxi='139', other_zheng='合格证'"));
    const int ids[] = {1000, 1009, 1008, 1010, 1011};
    const QStringList typed = {"城东菜市场", "SP2", "JY1", "检疫报告", "0571-1"};
    for (int i = 0; i < 5; ++i)
        type(view.form(), ids[i], typed[i]);
    click(view.form(), 1063);
    const QStringList lines = refusal_lines();
    for (const QString& line : {QStringLiteral("执照:JY9"), QStringLiteral("联系方式:139"),
                                QStringLiteral("其它证件:合格证")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_EQ(column(view.list(), 2), QStringList({"JY9"}));
    QStringList shown;
    for (const int id : ids)
        shown << field(view.form(), id);
    EXPECT_EQ(shown, QStringList({"城东菜市场", "SP2", "JY9", "检疫报告", "139"}));

    click(view.form(), 1063);
    EXPECT_EQ(take_messages(), QStringList({saved}));
    EXPECT_EQ(stored(QStringLiteral("SELECT xukezheng || '/' || zhizhao || '/' || other_zheng || '/' || lianxi "
                                    "FROM gonghuoshang_info")),
              QStringLiteral("SP2/JY9/检疫报告/139"));
    EXPECT_EQ(column(view.list(), 4), QStringList({"139"}));
}

INSTANTIATE_TEST_SUITE_P(Books, FormScreenOtherSaves,
                         ::testing::Values(book_place::file, book_place::server), book_place_name);

} // namespace
