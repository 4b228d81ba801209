// The daily-ledger screen 每日台账统计 saving a day more than once: in one program, where each
// 统计 is held to what the last one stored, and in two on one book, where a refused 统计 shows
// the stored day and the next one stores over it.
#include "data/doc/result_text.h"
#include "data/money.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/records/jgxiangmu_info.h"
#include "data/settings/app_globals.h"
#include "platform/ui/date_picker.h"
#include "reports/movement_ledgers/screens/meiri_taizhang_view.h"

#include "support/calendar_clicks.h"
#include "support/date_keys.h"
#include "support/screen_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

using ado::ole_date;

namespace {

const ole_date day_shown(2024, 3, 5, 10, 0, 0);

// Asked before a day or project is loaded over entries no 统计 stored.
const QString give_up_question =
    QStringLiteral("该日的餐人数、补助、食谱或备注已修改但尚未统计保存,是否放弃修改?");

// The first column of every row of the page: the stock-out dates, 合计 and the day's lines.
QStringList page_lines(const meiri_taizhang_doc& page)
{
    QStringList out;
    for (int r = 0; r < page.row_count(); ++r)
        if (const int i = page.find_cell(r, 0); i >= 0)
            out << page.range(i).text;
    return out;
}

QString plain_text(meiri_taizhang_view& view, int id)
{
    return view.control<QPlainTextEdit>(id)->toPlainText();
}

void set_plain_text(meiri_taizhang_view& view, int id, const QString& text)
{
    view.control<QPlainTextEdit>(id)->setPlainText(text);
}

} // namespace

// 一食堂 (100 diners, 6.00 a day) with two stock-outs of rice on 5 March 2024.
class DailyLedgerSaves : public screen_test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
        if (IsSkipped())
            return;
        current_user.name = QStringLiteral("保管员");
        jgxiangmu_info project{QStringLiteral("一食堂"), 100, 6.0};
        ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
        jgshipin_caigou p;
        p.name = QStringLiteral("东北大米");
        p.danwei = QStringLiteral("公斤");
        p.guige = QStringLiteral("袋装");
        p.type = QStringLiteral("粮油");
        p.gonghuoshang = QStringLiteral("东城供货站");
        p.qiye_name = QStringLiteral("北方粮油");
        p.xiangmu = QStringLiteral("一食堂");
        p.caigou_riqi = ole_date(2024, 3, 1);
        p.num = 50;
        p.price = 2.5;
        ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        jgshipin_ruku lot;
        copy_caigou_to_ruku(lot, p);
        lot.ruku_riqi = p.caigou_riqi;
        lot.kucun_num = p.num;
        lot.chuku_price = 3.0;
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        for (const int hour : {9, 11}) {
            jgshipin_chuku c;
            static_cast<jgshipin_info&>(c) = lot;
            c.caigou_id = lot.caigou_id;
            c.xiangmu = lot.xiangmu;
            c.price = lot.price;
            c.num = lot.num;
            c.ruku_id = lot.ruku_id;
            c.kucun_num = lot.kucun_num;
            c.chuku_price = lot.chuku_price;
            c.chuku_riqi = ole_date(2024, 3, 5, hour, 0, 0);
            c.chuku_num = 4;
            c.ck_xiangmu = QStringLiteral("午餐");
            ASSERT_EQ(doc.add_shipin_chuku(&c), result_ok);
        }
    }
    void TearDown() override { tear_down_screens(); }

    // A daily-ledger screen on `on`, showing 一食堂 on 5 March.
    static std::unique_ptr<meiri_taizhang_view> open_day(ClarquentDoc& on)
    {
        auto view = std::make_unique<meiri_taizhang_view>(on);
        view->initial_update();
        ui::set_picker_value(*view->control<QDateTimeEdit>(1012), day_shown);
        return view;
    }
    std::size_t stored(const QString& where, const std::vector<ado::variant>& params = {})
    {
        return count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE ") + where, params);
    }

    ado::connection conn;
};

// Texts typed on lines, or with blanks around them, are stored as the reader reads them, and the
// screen keeps that: the next 统计 of the day in the same program is no other user's change.
TEST_F(DailyLedgerSaves, OneProgramSavesItsDayAgainWhateverItsTextsEndIn)
{
    for (const int dialect : {1, 0}) {
        SCOPED_TRACE(dialect ? "SQL Server texts" : "SQLite texts");
        doc.sql_server_dialect = dialect;
        run_sqlite(QStringLiteral("DELETE FROM meiri_taizhang"));
        auto view = open_day(doc);
        set_plain_text(*view, 1009, QStringLiteral("红烧肉\n土豆丝\n"));
        set_plain_text(*view, 1010, QStringLiteral("\u3000备注 "));
        click(view->form(), 1005); // adds the day
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(plain_text(*view, 1009), QStringLiteral("红烧肉\n土豆丝"));
        EXPECT_EQ(plain_text(*view, 1010), QStringLiteral("备注"));

        click(view->form(), 1005); // the day again, as shown
        EXPECT_TRUE(take_messages().isEmpty());
        set_plain_text(*view, 1009, QStringLiteral("红烧肉\n土豆丝\n米饭\n"));
        set_plain_text(*view, 1010, QStringLiteral("\u3000备注 "));
        view->control<QLineEdit>(1001)->setText(QStringLiteral("98"));
        click(view->form(), 1005); // typed on lines again
        EXPECT_TRUE(take_messages().isEmpty());
        EXPECT_EQ(stored(QStringLiteral("shiji_renshu=98 AND shipu=? AND beizhu=?"),
                         {QStringLiteral("红烧肉\n土豆丝\n米饭"), QStringLiteral("备注")}),
                  1u);
        EXPECT_TRUE(page_lines(view->page_model()).contains(QStringLiteral("  备注：备注")));
    }
}

// A project an earlier program stored again with a blank: the 项目 list shows both entries
// under the one name, and each entry fills the fields with its own row's figures.
TEST_F(DailyLedgerSaves, EachEntryOfATwinProjectFillsItsOwnRowsFigures)
{
    run_sqlite(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES('一食堂 ',150,7.5)"));
    auto view = open_day(doc);
    auto* combo = view->control<QComboBox>(1002);
    ASSERT_EQ(combo->count(), 2);
    QStringList shown;
    for (int i : {1, 0, 1}) {
        combo->setCurrentIndex(i);
        EXPECT_EQ(combo->itemText(i), QStringLiteral("一食堂"));
        shown << view->control<QLineEdit>(1000)->text() + u'/' + view->control<QLineEdit>(1003)->text();
    }
    EXPECT_EQ(shown.size(), 3);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_TRUE(QStringList({shown[0], shown[1]}).contains(QStringLiteral("150/7.5")))
        << shown.join(u' ').toStdString();
    EXPECT_TRUE(QStringList({shown[0], shown[1]}).contains(QStringLiteral("100/6")))
        << shown.join(u' ').toStdString();
}

// Two programs on one day: the other one (a screen on its own connection, or another tool)
// stores 101 diners after this screen read 100. This screen's 统计 is refused and says what is
// stored; its fields keep the menu typed over the stored day (the 101 diners it left alone),
// its page shows the day as stored, and its next 统计 stores the fields over the other
// program's day and shows them.
TEST_F(DailyLedgerSaves, ARefusedStatisticsKeepsWhatWasTypedAndTheNextOneStoresItOverTheStoredDay)
{
    enum class writer { screen, tool };
    struct row {
        const char* what;
        writer other;
        bool stored_before; // the day had a row when this screen read it
        QString refusal;    // a change's words, or, adding the day, the add's
    };
    const row rows[] = {
        {"another screen, a stored day", writer::screen, true, text_changed_meanwhile},
        {"another screen, a new day", writer::screen, false,
         QStringLiteral("增加失败:要添加的每日台账经存在!.")},
        {"another tool, a stored day", writer::tool, true, text_changed_meanwhile},
    };
    for (const int dialect : {1, 0})
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (dialect ? ", SQL Server texts" : ", SQLite texts"));
            doc.sql_server_dialect = dialect;
            run_sqlite(QStringLiteral("DELETE FROM meiri_taizhang"));
            auto here = open_day(doc);
            if (r.stored_before) {
                set_plain_text(*here, 1009, QStringLiteral("米饭"));
                click(here->form(), 1005);
                ASSERT_TRUE(take_messages().isEmpty());
            }
            const QString their_menu = r.stored_before ? QStringLiteral("米饭") : QString();
            const int rows_counted = here->page_model().row_count();

            ado::connection other_conn;
            other_conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path());
            ClarquentDoc other;
            other.set_connection(&other_conn);
            other.sql_server_dialect = dialect;
            if (r.other == writer::screen) {
                auto there = open_day(other);
                there->control<QLineEdit>(1001)->setText(QStringLiteral("101"));
                click(there->form(), 1005);
                ASSERT_TRUE(take_messages().isEmpty());
            } else {
                run_sqlite(QStringLiteral("UPDATE meiri_taizhang SET shiji_renshu=101"));
            }
            const QString their_day = QStringLiteral("shiji_renshu=101 AND COALESCE(shipu,'')=?");
            ASSERT_EQ(stored(their_day, {their_menu}), 1u);

            set_plain_text(*here, 1009, QStringLiteral("B食谱"));
            click(here->form(), 1005);
            const QStringList told = take_messages();
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0], r.refusal +
                                   QStringLiteral("\n现在保存的是:\n实际餐人数:101\n"
                                                  "您输入的内容还在,再次统计就保存它们。"));
            EXPECT_EQ(stored(their_day, {their_menu}), 1u) << "nothing written";
            EXPECT_EQ(here->control<QLineEdit>(1001)->text(), QStringLiteral("101"));
            EXPECT_EQ(plain_text(*here, 1009), QStringLiteral("B食谱"));
            EXPECT_FALSE(here->session().record_kept()) << "what is shown is not stored";
            const QStringList lines = page_lines(here->page_model());
            const QString page = lines.join(u'|');
            EXPECT_TRUE(lines.contains(QStringLiteral("  应用餐 100 人       实际用餐  101 人。")))
                << page.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("  食谱：") + their_menu)) << page.toStdString();
            // Counted again over the day's two stock-outs.
            EXPECT_TRUE(page.contains(QStringLiteral("实际支付 20.00 元   、   余 580.00 元")));
            if (r.stored_before) {
                EXPECT_EQ(here->page_model().row_count(), rows_counted);
            }

            click(here->form(), 1005);
            EXPECT_TRUE(take_messages().isEmpty());
            EXPECT_EQ(stored(QStringLiteral("shiji_renshu=101 AND shipu='B食谱'")), 1u);
            EXPECT_EQ(stored(QStringLiteral("1=1")), 1u);
            EXPECT_TRUE(page_lines(here->page_model()).contains(QStringLiteral("  食谱：B食谱")));
        }
}

// A 统计 whose save fails for its own figures (2147483647 diners at 100000000 a day, an amount
// due beyond holding): the fields keep what was typed, not stored, and the page shows the day as
// stored until a 统计 is saved.
TEST_F(DailyLedgerSaves, APageAfterAFailedSaveShowsTheDayAsStored)
{
    auto view = open_day(doc);
    click(view->form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    const QString stored_figures = QStringLiteral("应支付 600.00 元  、   实际支付 20.00 元   、   余 580.00 元。");
    ASSERT_TRUE(page_lines(view->page_model()).join(u'|').contains(stored_figures));

    view->control<QLineEdit>(1000)->setText(QStringLiteral("2147483647"));
    view->control<QLineEdit>(1003)->setText(QStringLiteral("100000000"));
    click(view->form(), 1005);
    const QStringList told = take_messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_NE(told[0], QString());
    EXPECT_EQ(stored(QStringLiteral("yinggai_renshu=100 AND price=6")), 1u) << "nothing written";
    EXPECT_EQ(view->control<QLineEdit>(1000)->text(), QStringLiteral("2147483647"));
    EXPECT_FALSE(view->session().record_kept());
    QString page = page_lines(view->page_model()).join(u'|');
    EXPECT_TRUE(page.contains(stored_figures)) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("  应用餐 100 人       实际用餐  100 人。"))) << page.toStdString();
    EXPECT_FALSE(page.contains(fen_overflow_mark)) << page.toStdString();

    view->control<QLineEdit>(1000)->setText(QStringLiteral("730"));
    view->control<QLineEdit>(1003)->setText(QStringLiteral("5"));
    click(view->form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("yinggai_renshu=730 AND price=5")), 1u);
    page = page_lines(view->page_model()).join(u'|');
    EXPECT_TRUE(page.contains(QStringLiteral("应支付 3650.00 元  、   实际支付 20.00 元   、   余 3630.00 元。")))
        << page.toStdString();
}

// The same on the file and on the server, another program on its own connection changing the
// subsidy and the remark of a stored day after this screen read it, and this screen only the
// diners: the refusal names both, the fields show them with the diners typed, the page the day
// as stored, and the next 统计 stores the diners and keeps the other program's subsidy and
// remark.
class DailyLedgerOtherSaves : public DailyLedgerSaves, public ::testing::WithParamInterface<book_place> {
protected:
    book_place book() const override { return GetParam(); }
};

TEST_P(DailyLedgerOtherSaves, TheNextStatisticsKeepsWhatTheOtherProgramChangedAndTheUserDidNot)
{
    auto here = open_day(doc);
    set_plain_text(*here, 1009, QStringLiteral("米饭"));
    click(here->form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(stored(QStringLiteral("shiji_renshu=100 AND price=6")), 1u);

    ado::connection other;
    open_same_book(other);
    other.execute(QStringLiteral("UPDATE meiri_taizhang SET price=7, beizhu='改过'"));
    here->control<QLineEdit>(1001)->setText(QStringLiteral("95"));
    click(here->form(), 1005);
    const QStringList told = take_messages();
    ASSERT_EQ(told.size(), 1);
    const QStringList lines = told[0].split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("每人每天补助 (元):7"))) << told[0].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("备注信息:改过"))) << told[0].toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("实际餐人数:100")));
    EXPECT_EQ(here->control<QLineEdit>(1001)->text(), QStringLiteral("95"));
    EXPECT_DOUBLE_EQ(here->control<QLineEdit>(1003)->text().toDouble(), 7);
    EXPECT_EQ(plain_text(*here, 1010), QStringLiteral("改过"));
    EXPECT_EQ(stored(QStringLiteral("shiji_renshu=100")), 1u) << "nothing written";
    // 100 diners at 7.00 due, the day's two stock-outs of 10.00 spent.
    const QStringList stored_page = page_lines(here->page_model());
    EXPECT_TRUE(stored_page.contains(QStringLiteral("  应用餐 100 人       实际用餐  100 人。")))
        << stored_page.join(u'|').toStdString();
    EXPECT_TRUE(stored_page.contains(QStringLiteral("  备注：改过")));
    EXPECT_TRUE(stored_page.join(u'|').contains(QStringLiteral("实际支付 20.00 元   、   余 680.00 元")));

    click(here->form(), 1005);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("shiji_renshu=95 AND price=7 AND beizhu='改过' AND shipu='米饭'")), 1u);
    EXPECT_EQ(stored(QStringLiteral("1=1")), 1u);
    EXPECT_TRUE(page_lines(here->page_model()).contains(QStringLiteral("  应用餐 100 人       实际用餐  95 人。")));
}

// Texts another tool stored in a day: line ends of every kind, blanks at the ends of lines,
// separators, numbers written as texts; and figures with more digits than a field shows. A 统计
// that changes only 实际餐人数 writes that and the day's figures, and every other column keeps
// what the tool stored, to the byte.
TEST_P(DailyLedgerOtherSaves, AStatisticsWritesOnlyTheEntriesTheUserChanged)
{
    auto first = open_day(doc);
    click(first->form(), 1005); // adds the day
    ASSERT_TRUE(take_messages().isEmpty());
    ado::connection other;
    open_same_book(other);
    const double price = 6.123456789012345678;
    const struct {
        const char* what;
        QString menu, remark;
    } rows[] = {
        {"CR LF", QStringLiteral("米饭\r\n汤\r\n"), QStringLiteral("早\r\n晚")},
        {"a lone CR", QStringLiteral("米饭\r汤"), QStringLiteral("早\r晚\r")},
        {"blanks at the ends of lines", QStringLiteral("米饭  \r\n 汤 \t"), QStringLiteral(" 备注 ")},
        {"separators", QStringLiteral("米饭\u2028汤\u2029粥"), QStringLiteral("早\u00a0晚")},
        {"numbers as texts", QStringLiteral("12.50"), QStringLiteral("1e1")},
    };
    int diners = 90;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        other.execute(QStringLiteral("UPDATE meiri_taizhang SET shipu=?, beizhu=?, price=?"),
                      {r.menu, r.remark, price});
        if (book() == book_place::file)
            run_sqlite(QStringLiteral("UPDATE meiri_taizhang SET yinggai_renshu='12.50'"));
        auto here = open_day(doc);
        here->control<QLineEdit>(1001)->setText(QString::number(++diners));
        click(here->form(), 1005);
        EXPECT_EQ(take_messages(), QStringList());
        EXPECT_EQ(stored(QStringLiteral("shiji_renshu=? AND shipu=? AND beizhu=? AND price=?"),
                         {diners, r.menu, r.remark, price}),
                  1u);
        if (book() == book_place::file) {
            EXPECT_EQ(stored(QStringLiteral("typeof(yinggai_renshu)='real' AND yinggai_renshu=12.5")), 1u);
        }
        EXPECT_EQ(stored(QStringLiteral("1=1")), 1u);
    }
}

// Another program stores a new menu after this screen loaded the day with the menu and remark
// another tool stored on lines. This screen changed only 实际餐人数: its refused 统计 shows the
// new menu, and the next one stores the diners and keeps the other program's menu and the
// tool's remark as stored.
TEST_P(DailyLedgerOtherSaves, AnUntouchedMenuGivesWayToAnotherProgramsLaterOne)
{
    auto first = open_day(doc);
    click(first->form(), 1005);
    ASSERT_TRUE(take_messages().isEmpty());
    ado::connection other;
    open_same_book(other);
    const QString remark = QStringLiteral("早\r晚");
    other.execute(QStringLiteral("UPDATE meiri_taizhang SET shipu=?, beizhu=?"),
                  {QStringLiteral("米饭\r\n汤"), remark});

    auto here = open_day(doc);
    EXPECT_EQ(plain_text(*here, 1009), QStringLiteral("米饭\n汤"));
    here->control<QLineEdit>(1001)->setText(QStringLiteral("95"));
    other.execute(QStringLiteral("UPDATE meiri_taizhang SET shipu='面条'"));
    click(here->form(), 1005);
    const QStringList told = take_messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].split(u'\n').contains(QStringLiteral("当日食谱:面条"))) << told[0].toStdString();
    EXPECT_EQ(plain_text(*here, 1009), QStringLiteral("面条"));
    EXPECT_EQ(here->control<QLineEdit>(1001)->text(), QStringLiteral("95"));

    click(here->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("shiji_renshu=95 AND shipu='面条' AND beizhu=?"), {remark}), 1u);
}

// Diners or a subsidy below 0 mean nothing, and a subsidy beyond the bound no canteen's: 统计
// refuses them naming the screen's fields, and neither builds a page nor stores the day; with
// 启用 cleared after typing them too, since the day stores its figures either way. 0 is a
// figure.
TEST_P(DailyLedgerOtherSaves, DinersOrASubsidyBelowZeroAreRefused)
{
    struct row {
        const char* what;
        int edit;
        const char* typed;
        bool cleared; // 启用 cleared after typing
        QString told;
    };
    const row rows[] = {
        {"expected diners", 1000, "-1", false, QStringLiteral("应用餐人数必须大于等于0。")},
        {"actual diners", 1001, "-300", false, QStringLiteral("实际餐人数必须大于等于0。")},
        {"a subsidy", 1003, "-0.01", false, QStringLiteral("每人每天补助 (元)必须大于等于0。")},
        {"actual diners, 启用 cleared", 1001, "-300", true, QStringLiteral("实际餐人数必须大于等于0。")},
        {"a subsidy, 启用 cleared", 1003, "-6", true, QStringLiteral("每人每天补助 (元)必须大于等于0。")},
        {"a subsidy beyond the bound", 1003, "1e300", false,
         QStringLiteral("每人每天补助 (元)必须小于等于100000000。")},
        {"a subsidy beyond the bound, 启用 cleared", 1003, "1e300", true,
         QStringLiteral("每人每天补助 (元)必须小于等于100000000。")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        auto view = open_day(doc);
        const int heading_rows = view->page_model().row_count();
        view->control<QLineEdit>(r.edit)->setText(QString::fromUtf8(r.typed));
        if (r.cleared)
            view->control<QCheckBox>(1021)->click();
        click(view->form(), 1005);
        EXPECT_EQ(take_messages(), QStringList{r.told});
        EXPECT_EQ(stored(QStringLiteral("1=1")), 0u);
        EXPECT_EQ(view->page_model().row_count(), heading_rows) << "no page built";
    }
    auto view = open_day(doc);
    for (const int edit : {1000, 1001, 1003})
        view->control<QLineEdit>(edit)->setText(QStringLiteral("0"));
    click(view->form(), 1005);
    EXPECT_EQ(take_messages(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("yinggai_renshu=0 AND shiji_renshu=0 AND price=0")), 1u);
}

INSTANTIATE_TEST_SUITE_P(Books, DailyLedgerOtherSaves,
                         ::testing::Values(book_place::file, book_place::server), book_place_name);

// The day shown follows the date the user finished in 日期: a date half typed loads nothing,
// and the entries typed for the day shown stay until another day is loaded.
class DailyLedgerDate : public DailyLedgerSaves {
protected:
    static QDate shown_day(const meiri_taizhang_view& view)
    {
        ado::ole_date::parts p;
        return view.session().day().get_parts(p) ? QDate(p.year, p.month, p.day) : QDate();
    }
    // 实际餐人数 and 食谱 typed by keys, not stored.
    static void type_entries(meiri_taizhang_view& view)
    {
        auto* diners = view.control<QLineEdit>(1001);
        diners->setFocus();
        diners->selectAll();
        QTest::keyClicks(diners, "231");
        auto* menu = view.control<QPlainTextEdit>(1009);
        menu->setFocus();
        QTest::keyClicks(menu, "rice-x");
    }
    static bool entries_kept(meiri_taizhang_view& view)
    {
        return view.control<QLineEdit>(1001)->text() == QStringLiteral("231")
               && plain_text(view, 1009) == QStringLiteral("rice-x");
    }
};

TEST_F(DailyLedgerDate, AHalfTypedDateLoadsNoDay)
{
    auto view = open_day(doc);
    view->resize(1200, 800);
    show_active(*view);
    auto* box = view->control<QCheckBox>(1021);
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton);
    type_entries(*view);
    auto* picker = view->control<QDateTimeEdit>(1012);
    click_date_part(picker, 0);
    press_keys(u"2025");
    EXPECT_EQ(shown_day(*view), QDate(2024, 3, 5));
    EXPECT_TRUE(entries_kept(*view));
    press_keys(u"120");
    EXPECT_EQ(shown_day(*view), QDate(2024, 3, 5));
    EXPECT_TRUE(entries_kept(*view));
    EXPECT_EQ(take_messages(), QStringList());
    sink->answers = {ui::answer_yes};
    press_keys(u"8");
    EXPECT_EQ(take_messages(), QStringList{give_up_question});
    EXPECT_EQ(shown_day(*view), QDate(2025, 12, 8)) << "typed whole";
    EXPECT_EQ(plain_text(*view, 1009), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 0u);
}

TEST_F(DailyLedgerDate, ADayIsLoadedWhenItsDateIsFinished)
{
    const struct {
        const char* why;
        int part;
        const char16_t* keys;
        bool leave; // by a click into 食谱
        QDate shown;
    } rows[] = {
        {"a day typed and Enter", 2, u"07\r", false, {2024, 3, 7}},
        {"a day typed and the field left", 2, u"07", true, {2024, 3, 7}},
        {"a day typed, not finished", 2, u"07", false, {2024, 3, 5}},
        {"a day stepped and Enter", 2, u"↑\r", false, {2024, 3, 6}},
        {"a year left half typed is refused", 0, u"202", true, {2024, 3, 5}},
        {"a day the month lacks is refused", 1, u"02-30", true, {2024, 3, 5}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        auto view = open_day(doc);
        show_active(*view);
        type_entries(*view);
        auto* picker = view->control<QDateTimeEdit>(1012);
        const bool loads = r.shown != QDate(2024, 3, 5);
        if (loads)
            sink->answers = {ui::answer_yes}; // the typed entries given up
        click_date_part(picker, r.part);
        press_keys(r.keys);
        if (r.leave)
            QTest::mouseClick(view->control<QPlainTextEdit>(1009)->viewport(), Qt::LeftButton);
        EXPECT_EQ(shown_day(*view), r.shown);
        EXPECT_EQ(entries_kept(*view), !loads);
        EXPECT_EQ(take_messages(), loads ? QStringList{give_up_question} : QStringList());
    }
}

TEST_F(DailyLedgerDate, TheCalendarLoadsTheDayPickedInItOnly)
{
    auto view = open_day(doc);
    show_active(*view);
    type_entries(*view);
    auto* picker = view->control<QDateTimeEdit>(1012);
    const struct {
        const char* why;
        std::function<void(QWidget& popup)> close;
    } not_picked[] = {
        {"Escape", [](QWidget& popup) { calendar_keys(popup, {Qt::Key_Escape}); }},
        {"a click on the caption 日期", [&](QWidget& popup) { click_outside(popup, *picker, QPoint(-20, 5)); }},
        {"a click on the calendar's button",
         [&](QWidget& popup) { click_outside(popup, *picker, QPoint(picker->width() - 4, picker->height() / 2)); }},
    };
    for (const auto& r : not_picked) {
        SCOPED_TRACE(r.why);
        QWidget* popup = open_calendar(picker);
        ASSERT_NE(popup, nullptr);
        calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Right});
        EXPECT_EQ(shown_day(*view), QDate(2024, 3, 5)) << "days gone through";
        EXPECT_TRUE(entries_kept(*view));
        r.close(*popup);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(picker->date(), QDate(2024, 3, 5));
        EXPECT_EQ(shown_day(*view), QDate(2024, 3, 5));
        EXPECT_TRUE(entries_kept(*view));
        EXPECT_EQ(take_messages(), QStringList());
    }

    QWidget* popup = open_calendar(picker);
    ASSERT_NE(popup, nullptr);
    sink->answers = {ui::answer_yes};
    calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(take_messages(), QStringList{give_up_question});
    EXPECT_EQ(shown_day(*view), QDate(2024, 3, 6)) << "picked";
    EXPECT_EQ(plain_text(*view, 1009), QString());
}

// Entries typed for the day shown and not stored by a 统计 go only when the user gives them up:
// every road to another day or project asks first, and kept, they stay with the day and project
// that hold them, for the next 统计 to store.
TEST_F(DailyLedgerDate, TypedEntriesAreGivenUpOnlyWhenTheUserSaysSo)
{
    jgxiangmu_info other{QStringLiteral("二食堂"), 40, 6.0};
    ASSERT_EQ(doc.add_xiangmu_info(&other), result_ok);
    enum class road { typed_date, calendar, project };
    const struct {
        const char* why;
        road how;
        QDate day;       // loaded when the entries are given up
        QString project;
    } roads[] = {
        {"a date typed and Enter", road::typed_date, {2024, 3, 7}, QStringLiteral("一食堂")},
        {"a day picked in the calendar", road::calendar, {2024, 3, 6}, QStringLiteral("一食堂")},
        {"another project by a key", road::project, {2024, 3, 5}, QStringLiteral("二食堂")},
    };
    for (const auto& r : roads)
        for (const bool give_up : {true, false}) {
            SCOPED_TRACE(std::string(r.why) + (give_up ? ", given up" : ", kept"));
            run_sqlite(QStringLiteral("DELETE FROM meiri_taizhang"));
            auto view = open_day(doc);
            show_active(*view);
            auto* project = view->control<QComboBox>(1002);
            project->setCurrentIndex(project->findText(QStringLiteral("一食堂")));
            type_entries(*view);
            auto* picker = view->control<QDateTimeEdit>(1012);
            sink->answers = {give_up ? ui::answer_yes : ui::answer_no};
            switch (r.how) {
            case road::typed_date:
                click_date_part(picker, 2);
                press_keys(u"07\r");
                break;
            case road::calendar:
                if (QWidget* popup = open_calendar(picker))
                    calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Return});
                break;
            case road::project:
                project->setFocus();
                QTest::keyClick(project, project->findText(r.project) > project->currentIndex() ? Qt::Key_Down
                                                                                              : Qt::Key_Up);
                break;
            }
            EXPECT_EQ(take_messages(), QStringList{give_up_question});
            EXPECT_EQ(view->session().xiangmu(), give_up ? r.project : QStringLiteral("一食堂"));
            EXPECT_EQ(shown_day(*view), give_up ? r.day : QDate(2024, 3, 5));
            EXPECT_EQ(project->currentText(), view->session().xiangmu());
            EXPECT_EQ(picker->date(), shown_day(*view));
            EXPECT_EQ(entries_kept(*view), !give_up);
            if (give_up)
                continue;
            click(view->form(), 1005);
            EXPECT_EQ(take_messages(), QStringList());
            EXPECT_EQ(stored(QStringLiteral("xiangmu='一食堂' AND shiji_renshu=231 AND shipu='rice-x' AND "
                                            "riqi LIKE '2024-03-05%'")),
                      1u)
                << "stored for the day that held them";
        }
}

// What is asked about: entries typed and not stored, or counted by a 统计 that could not store
// them; never a day shown as loaded or stored.
TEST_F(DailyLedgerDate, OnlyEntriesNoStatisticsStoredAreAskedAbout)
{
    const struct {
        const char* why;
        std::function<void(meiri_taizhang_view&)> work;
        bool asked;
    } rows[] = {
        {"nothing typed", [](meiri_taizhang_view&) {}, false},
        {"the shown diners typed again",
         [](meiri_taizhang_view& v) {
             auto* diners = v.control<QLineEdit>(1001);
             diners->setFocus();
             diners->selectAll();
             QTest::keyClicks(diners, "100");
         },
         false},
        {"entries stored by 统计",
         [this](meiri_taizhang_view& v) {
             type_entries(v);
             click(v.form(), 1005);
         },
         false},
        {"entries typed", [](meiri_taizhang_view& v) { type_entries(v); }, true},
        {"entries typed after a 统计", [this](meiri_taizhang_view& v) {
             click(v.form(), 1005);
             type_entries(v);
         },
         true},
        {"a 统计 whose save failed, nothing typed since",
         [this](meiri_taizhang_view& v) {
             type_entries(v);
             run_sqlite(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON meiri_taizhang "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
             click(v.form(), 1005);
             run_sqlite(QStringLiteral("DROP TRIGGER refuse"));
             EXPECT_EQ(take_messages().size(), 1) << "the failed save";
         },
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        run_sqlite(QStringLiteral("DELETE FROM meiri_taizhang"));
        auto view = open_day(doc);
        show_active(*view);
        r.work(*view);
        EXPECT_EQ(take_messages(), QStringList());
        if (r.asked)
            sink->answers = {ui::answer_yes};
        auto* picker = view->control<QDateTimeEdit>(1012);
        if (QWidget* popup = open_calendar(picker))
            calendar_keys(*popup, {Qt::Key_Right, Qt::Key_Return});
        EXPECT_EQ(take_messages(), r.asked ? QStringList{give_up_question} : QStringList());
        EXPECT_EQ(shown_day(*view), QDate(2024, 3, 6));
    }
}
