/*
 * Parameterized tests of the document's daily-ledger calls (add_meiri_taizhang,
 * modify_meiri_taizhang, load_meiri_taizhang) against the fixture's database. The day helper
 * builds one fully filled record, and load_key reads back the rows that match one xiangmu and one
 * day. Each test adds or modifies through doc, then checks the stored fields and the exact result
 * text. Through samples::log_lines it also checks which calls wrote a log entry.
 */
#include "data/records/jgmeiri_taizhang.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"

using ado::ole_date;

class DailyLedger : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        // The base SetUp can skip the test; returning here leaves the global user untouched for a
        // skipped run.
        if (IsSkipped()) return;
        // current_user is a global, set before every add or modify the test makes through doc.
        current_user.name = QStringLiteral("管理员");
    }

    // Every field except riqi and xiangmu gets a fixed value, so a loaded row can be compared
    // field by field; buzhu_qiyong is 0 here, yet the first test expects the stored row to read 1.
    static jgmeiri_taizhang day(const QString& xiangmu, ole_date riqi)
    {
        jgmeiri_taizhang d;
        d.riqi = riqi;
        d.xiangmu = xiangmu;
        d.yinggai_renshu = 120;
        d.shiji_renshu = 117;
        d.price = 6.5;
        d.shiji_zhichu_num = 700.25;
        d.shengyu_num = 79.75;
        d.guanli_user = QStringLiteral("甲");
        d.chuhuo_user = QStringLiteral("乙");
        d.fenguan_lingdao = QStringLiteral("丙");
        d.shipu = QStringLiteral("米饭 青菜");
        d.beizhu = QStringLiteral("晴");
        d.buzhu_qiyong = 0;
        return d;
    }
    std::vector<jgmeiri_taizhang> load_key(const QString& xiangmu, ole_date riqi)
    {
        jgmeiri_taizhang_query q;
        // from equals to, with mode 8; the third test shows that a midnight riqi still finds rows
        // stored at 10:00 on the same day.
        q.riqi.from = q.riqi.to = riqi;
        q.riqi.mode = 8;
        q.riqi.enabled = 1;
        q.xiangmu.value = xiangmu;
        q.xiangmu.enabled = 1;
        std::vector<jgmeiri_taizhang> rows;
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed load still returns whatever rows holds.
        EXPECT_EQ(doc.load_meiri_taizhang(q, rows), result_ok);
        return rows;
    }
};
STOREROOM_BOTH_DIALECTS(DailyLedger);

TEST_P(DailyLedger, OneRowPerProjectAndCalendarDay)
{
    // The time of day is 18:45:10, so the next add at 00:00:01 differs only in its time and must
    // still collide.
    jgmeiri_taizhang d = day(QStringLiteral("一食堂"), ole_date(2024, 3, 1, 18, 45, 10));
    ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);

    jgmeiri_taizhang same_day = day(QStringLiteral("一食堂"), ole_date(2024, 3, 1, 0, 0, 1));
    // The add returns the duplicate message instead of result_ok, and the log check at the end
    // shows it writes no entry.
    EXPECT_EQ(doc.add_meiri_taizhang(&same_day), QStringLiteral("增加失败:要添加的每日台账经存在!."));
    jgmeiri_taizhang next_day = day(QStringLiteral("一食堂"), ole_date(2024, 3, 2));
    EXPECT_EQ(doc.add_meiri_taizhang(&next_day), result_ok);
    jgmeiri_taizhang other = day(QStringLiteral("二食堂"), ole_date(2024, 3, 1));
    EXPECT_EQ(doc.add_meiri_taizhang(&other), result_ok);
    // Three rows: the first day, the next day, and the other xiangmu on the first day.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang")), 3u);

    const std::vector<jgmeiri_taizhang> rows = load_key(QStringLiteral("一食堂"), ole_date(2024, 3, 1));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].riqi == d.riqi); // the time of day is kept
    EXPECT_EQ(rows[0].yinggai_renshu, 120);
    EXPECT_EQ(rows[0].shiji_renshu, 117);
    EXPECT_DOUBLE_EQ(rows[0].price, 6.5);
    EXPECT_DOUBLE_EQ(rows[0].shiji_zhichu_num, 700.25);
    EXPECT_DOUBLE_EQ(rows[0].shengyu_num, 79.75);
    EXPECT_EQ(rows[0].guanli_user, QStringLiteral("甲"));
    EXPECT_EQ(rows[0].chuhuo_user, QStringLiteral("乙"));
    EXPECT_EQ(rows[0].fenguan_lingdao, QStringLiteral("丙"));
    EXPECT_EQ(rows[0].shipu, QStringLiteral("米饭 青菜"));
    EXPECT_EQ(rows[0].beizhu, QStringLiteral("晴"));
    // Stored as 1 although day() passed 0.
    EXPECT_EQ(rows[0].buzhu_qiyong, 1);

    // Only the three successful adds are logged, in the order they were made.
    EXPECT_EQ(samples::log_lines(conn),
              (QStringList{QStringLiteral("增加 增加日台账:一食堂"), QStringLiteral("增加 增加日台账:一食堂"),
                           QStringLiteral("增加 增加日台账:二食堂")}));
}

TEST_P(DailyLedger, ModifyRewritesTheDayButNotItsKey)
{
    // The apostrophe in the xiangmu checks that the value reaches SQL quoted or bound, not spliced
    // in raw.
    jgmeiri_taizhang d = day(QStringLiteral("it's 食堂"), ole_date(2024, 3, 1, 12, 0, 0));
    ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);

    // Same day at a different time: the key comes from the second argument d, so the loaded riqi
    // below stays at d's 12:00.
    jgmeiri_taizhang changed = day(QStringLiteral("it's 食堂"), ole_date(2024, 3, 1, 20, 0, 0));
    changed.shiji_renshu = 99;
    changed.shipu = QStringLiteral("面条");
    // An emptied beizhu must be written as empty, not left at its old value.
    changed.beizhu.clear();
    ASSERT_EQ(doc.modify_meiri_taizhang(&changed, d), result_ok);
    const std::vector<jgmeiri_taizhang> rows = load_key(d.xiangmu, d.riqi);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].shiji_renshu, 99);
    EXPECT_EQ(rows[0].shipu, QStringLiteral("面条"));
    EXPECT_TRUE(rows[0].beizhu.isEmpty());
    EXPECT_TRUE(rows[0].riqi == d.riqi);
    EXPECT_EQ(samples::log_lines(conn).back(), QStringLiteral("修改 日台账:it's 食堂"));

    // March 9 has no row, so there is nothing to change; passing the same record as the new and
    // the old value is enough.
    jgmeiri_taizhang missing = day(QStringLiteral("it's 食堂"), ole_date(2024, 3, 9));
    const qsizetype entries = samples::log_lines(conn).size();
    EXPECT_EQ(doc.modify_meiri_taizhang(&missing, missing), QStringLiteral("要修改的记录不存在,可能已经被删除了"));
    // A failed modify writes no log entry.
    EXPECT_EQ(samples::log_lines(conn).size(), entries);
}

TEST_P(DailyLedger, ModifyChangesTheFirstOfRowsSharingAKey)
{
    // These raw inserts bypass add's duplicate check and leave two rows on one xiangmu and day.
    for (int i = 0; i < 2; ++i)
        conn.execute(QStringLiteral("INSERT INTO meiri_taizhang (riqi,xiangmu,shiji_renshu) "
                                    "VALUES('2024-03-01 10:00:00','一食堂',1)"));
    jgmeiri_taizhang d = day(QStringLiteral("一食堂"), ole_date(2024, 3, 1));
    // load_key with a midnight riqi finds both 10:00 rows; front() serves as the old row for the
    // modify.
    ASSERT_EQ(doc.modify_meiri_taizhang(&d, load_key(d.xiangmu, d.riqi).front()), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE shiji_renshu=117")), 1u);
    // One row now holds the new 117 and the other still holds 1, so a modify rewrites only one row
    // when several match the key.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM meiri_taizhang WHERE shiji_renshu=1")), 1u);
}

TEST_P(DailyLedger, LoadAppendsEveryRowWithAnEmptyFilter)
{
    jgmeiri_taizhang a = day(QStringLiteral("一食堂"), ole_date(2024, 3, 1));
    jgmeiri_taizhang b = day(QStringLiteral("二食堂"), ole_date(2024, 3, 1));
    ASSERT_EQ(doc.add_meiri_taizhang(&a), result_ok);
    ASSERT_EQ(doc.add_meiri_taizhang(&b), result_ok);
    // rows starts with one default element, which shows that load appends instead of clearing.
    std::vector<jgmeiri_taizhang> rows(1);
    ASSERT_EQ(doc.load_meiri_taizhang({}, rows), result_ok);
    // One pre-existing element plus two loaded rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].xiangmu.isEmpty());

    conn.close();
    // With the connection closed, load returns the disconnected message and leaves rows as it was.
    EXPECT_EQ(doc.load_meiri_taizhang({}, rows), QStringLiteral("当前连接已断开,请重新连接。"));
    EXPECT_EQ(rows.size(), 3u);
}
