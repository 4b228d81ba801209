/*
 * Checks that texts saved with blanks, ideographic spaces or line breaks around them come back
 * from each add in the form the lists read. The checks also require that each record can be
 * changed twice in a row, each time using what the previous save handed back as the old record.
 * expect_two_changes runs that sequence against a stored-row reader and a comparison, either a
 * reader's same or operator==, for each record kind. Further tests cover user types and users, and
 * rows written directly by SQL with padded names, which must still be found by the trimmed name
 * and be changeable and deletable.
 */
#include "data/doc/record_rows.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/settings/app_globals.h"

#include "movement_samples.h"
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

#include <functional>

using namespace samples;

// What a save writes is what the next read sees: texts typed with blanks, ideographic spaces or
// line breaks around them are stored and handed back as the lists read them, so a change made
// from what a save handed back saves, and so does the next one made from what that handed back.
class SavedTexts : public doc_fixture {
protected:
    void SetUp() override
    {
        // The base setup runs first; a skipped test returns before the current user is set.
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    jgmeiri_taizhang stored_day(const jgmeiri_taizhang& d)
    {
        // Days are matched on xiangmu in the full list and the first match is returned; a miss
        // records a failure and returns the input so later comparisons still run.
        std::vector<jgmeiri_taizhang> rows;
        EXPECT_EQ(doc.load_meiri_taizhang({}, rows), result_ok);
        for (const jgmeiri_taizhang& r : rows)
            if (r.xiangmu == d.xiangmu)
                return r;
        ADD_FAILURE() << "no day stored";
        return d;
    }
};
STOREROOM_BOTH_DIALECTS(SavedTexts);

namespace {

// Texts as a user may type them, and as every list reads them back.
const QString blank_at_end = QStringLiteral("P1 ");
const QString ideographic_first = QStringLiteral("\u3000正常");
// Holds line breaks inside and at the end of the text, not only around it.
const QString typed_on_lines = QStringLiteral("红烧肉\n土豆丝\n");

// Saves a change made from what the add handed back, then another made from what that change
// handed back; both save, and the stored row is what each handed back.
template <typename Record, typename Modify, typename Stored, typename Same>
void expect_two_changes(const Record& added, const std::function<void(Record&, int)>& change,
                        Modify modify, Stored stored, Same same)
{
    // Checks the add first, so a later failure points at a change and not at what the add handed
    // back.
    EXPECT_TRUE(same(stored(added), added)) << "the add handed back what the list reads";
    Record first = added;
    change(first, 1);
    // The old record is what the add handed back, not a fresh read from the list.
    ASSERT_EQ(modify(first, added), result_ok);
    EXPECT_TRUE(same(stored(first), first)) << "the first change";
    Record second = first;
    change(second, 2);
    // Uses the first change's result as the old record, so any difference between what that save
    // handed back and what it stored shows up as a failed second change.
    ASSERT_EQ(modify(second, first), result_ok);
    EXPECT_TRUE(same(stored(second), second)) << "the second change";
}

} // namespace

TEST_P(SavedTexts, EveryRecordChangesTwiceFromWhatItsSavesHandedBack)
{
    // A generic lambda, so one reader serves every record kind that stored_row accepts.
    const auto stored = [this](const auto& r) { return stored_row(doc, r); };
    // Used for records that have no reader of their own to compare with.
    const auto equal = [](const auto& a, const auto& b) { return a == b; };
    {
        SCOPED_TRACE("purchase");
        jgshipin_caigou p = purchase(QStringLiteral("大米 "), 10);
        p.shengchan_pihao = blank_at_end;
        p.danjuhao = ideographic_first;
        p.guige = typed_on_lines;
        ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        // The add hands back the trimmed forms, so "P1 " comes back as "P1" and the padded name
        // without its blank.
        EXPECT_EQ(p.shengchan_pihao, QStringLiteral("P1"));
        EXPECT_EQ(p.name, QStringLiteral("大米"));
        expect_two_changes<jgshipin_caigou>(
            p,
            [](jgshipin_caigou& x, int n) {
                // For n = 1 this gives "P1 1 ", so every change again carries a trailing blank to
                // be trimmed.
                x.shengchan_pihao = blank_at_end + QString::number(n) + u' ';
                x.caigou_user = QStringLiteral("\u3000王五\n");
            },
            [this](auto& x, const auto& o) { return doc.modify_shipin_caigou(&x, o); }, stored,
            &purchase_reader::same);
    }
    // Declared outside the block so the stock-out below can be built from this lot.
    jgshipin_ruku lot;
    {
        SCOPED_TRACE("lot");
        jgshipin_caigou p = purchase(QStringLiteral("面粉"), 8);
        ASSERT_EQ(doc.add_shipin_caigou(&p, 0), result_ok);
        lot = lot_of(p);
        lot.ruku_user = QStringLiteral("赵六 ");
        // The lot is added through the static member, which takes the doc by pointer.
        ASSERT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), result_ok);
        expect_two_changes<jgshipin_ruku>(
            lot,
            [](jgshipin_ruku& x, int n) {
                x.chuku_price = n;
                x.ruku_user = typed_on_lines;
            },
            [this](auto& x, const auto& o) { return doc.modify_shipin_ruku(&x, o); }, stored,
            &lot_reader::same);
        // Re-reads the lot after both changes, so the stock-out is built from its stored values.
        lot = stored_row(doc, lot);
    }
    {
        SCOPED_TRACE("stock-out");
        // A stock-out of 2 from the lot, with a padded reason and a document number that starts
        // with an ideographic space.
        jgshipin_chuku out = stock_out_of(lot, 2);
        out.chuku_yuanyin = QStringLiteral("正常 ");
        out.ck_danhao = ideographic_first;
        ASSERT_EQ(doc.add_shipin_chuku(&out), result_ok);
        expect_two_changes<jgshipin_chuku>(
            out,
            [](jgshipin_chuku& x, int n) {
                x.chuku_num = n;
                x.chuku_yuanyin = ideographic_first;
            },
            [this](auto& x, const auto& o) { return doc.modify_shipin_chuku(&x, o); }, stored,
            &stock_out_reader::same);
    }
    {
        SCOPED_TRACE("material");
        jgshipin_info m;
        m.name = QStringLiteral("豆油 ");
        m.cunfangdi = typed_on_lines;
        // The contact text has a trailing blank that the add is expected to hand back trimmed.
        m.ghs_lianxi = QStringLiteral("王五 13800000000 ");
        ASSERT_EQ(doc.add_shipin_info(&m), result_ok);
        expect_two_changes<jgshipin_info>(
            m,
            [](jgshipin_info& x, int n) {
                x.danwei = QStringLiteral("桶 ");
                x.qiye_name = ideographic_first + QString::number(n);
            },
            [this](auto& x, const auto& o) { return doc.modify_shipin_info(&x, o); }, stored,
            &material_reader::same);
    }
    {
        SCOPED_TRACE("supplier");
        // The id is -1 before the add, which must replace it for the changes to reach the row.
        jggonghuoshang_info s{-1, QStringLiteral("东城供货"), QStringLiteral("王五 13800000000 "),
                              {}, {}, {}};
        ASSERT_EQ(doc.add_gonghuoshang_info(&s), result_ok);
        expect_two_changes<jggonghuoshang_info>(
            s,
            [](jggonghuoshang_info& x, int n) {
                x.lianxi = QStringLiteral("王五 1380000000%1 ").arg(n);
                x.zhizhao = typed_on_lines;
            },
            [this](auto& x, const auto& o) { return doc.modify_gonghuoshang_info(&x, o); },
            stored, equal);
    }
    {
        SCOPED_TRACE("stock-out project");
        jgchuku_xiangmu use{-1, QStringLiteral("午餐 "), QStringLiteral("\u3000备注")};
        ASSERT_EQ(doc.add_chuku_xiangmu(&use), result_ok);
        expect_two_changes<jgchuku_xiangmu>(
            use, [](jgchuku_xiangmu& x, int n) { x.beizhu = typed_on_lines + QString::number(n); },
            [this](auto& x, const auto& o) { return doc.modify_chuku_xiangmu(&x, o); }, stored,
            equal);
    }
    {
        SCOPED_TRACE("project");
        // Only the count changes here; the saved name starts with a trailing blank.
        jgxiangmu_info project{QStringLiteral("夜宵部 "), 100, 5};
        ASSERT_EQ(doc.add_xiangmu_info(&project), result_ok);
        expect_two_changes<jgxiangmu_info>(
            project, [](jgxiangmu_info& x, int n) { x.xuesheng_num = 100 + n; },
            [this](auto& x, const auto& o) { return doc.modify_xiangmu_info(&x, o); }, stored,
            equal);
    }
    {
        SCOPED_TRACE("day");
        jgmeiri_taizhang d;
        // Days are found by xiangmu through stored_day, so the project name must be unique in this
        // test.
        d.riqi = ado::ole_date(2025, 6, 29, 11, 0, 0);
        d.xiangmu = QStringLiteral("二食堂南");
        d.shiji_renshu = 321;
        d.shipu = typed_on_lines;
        d.beizhu = QStringLiteral("\u3000备注 ");
        ASSERT_EQ(doc.add_meiri_taizhang(&d), result_ok);
        expect_two_changes<jgmeiri_taizhang>(
            d,
            [](jgmeiri_taizhang& x, int n) {
                x.shiji_renshu = 321 + n;
                x.shipu = QStringLiteral("B食谱\n第%1行\n").arg(n);
            },
            [this](auto& x, const auto& o) { return doc.modify_meiri_taizhang(&x, o); },
            [this](const jgmeiri_taizhang& x) { return stored_day(x); }, &day_reader::same);
    }
}

TEST_P(SavedTexts, UserTypesAndUsersChangeTwiceFromWhatTheirSavesHandedBack)
{
    // Someone keeps the right to manage users, whatever the changes below do.
    jguser_type admins{QStringLiteral("管理员"), 0xFFFFFFFFu};
    ASSERT_EQ(doc.add_user_type(&admins), result_ok);
    jgUserInfo admin;
    admin.name = QStringLiteral("admin");
    admin.leibie = admins.name;
    ASSERT_EQ(doc.add_user_info(&admin), result_ok);
    // One type name has a trailing blank and the other a leading ideographic space; both are added
    // before the user that moves between them.
    jguser_type type{QStringLiteral("仓管 "), 0x2};
    ASSERT_EQ(doc.add_user_type(&type), result_ok);
    jguser_type buyer{QStringLiteral("\u3000采购"), 0x4};
    ASSERT_EQ(doc.add_user_type(&buyer), result_ok);
    // The type as handed back by the add must equal its stored row.
    EXPECT_EQ(stored_row(doc, type), type);
    jguser_type changed = type;
    changed.quanxian = 0x3;
    ASSERT_EQ(doc.modify_user_type(&changed, type), result_ok);
    jguser_type again = changed;
    again.quanxian = 0x7;
    ASSERT_EQ(doc.modify_user_type(&again, changed), result_ok);
    // Looking up by the first record still finds the row, now holding the second change's value.
    EXPECT_EQ(stored_row(doc, type).quanxian, 0x7u);

    jgUserInfo user;
    user.name = QStringLiteral("lisi ");
    // The type is typed with a line break; the add must store it as the trimmed type name.
    user.leibie = QStringLiteral("仓管\n");
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    EXPECT_EQ(user.name, QStringLiteral("lisi"));
    jgUserInfo moved = user;
    // Moves the user to the buyer type using the name the add handed back, then the next change
    // moves the user back using the same handed-back name.
    moved.leibie = buyer.name;
    ASSERT_EQ(doc.modify_user_info(&moved, user, 0, 1), result_ok);
    jgUserInfo back = moved;
    back.leibie = type.name;
    ASSERT_EQ(doc.modify_user_info(&back, moved, 0, 1), result_ok);
    EXPECT_EQ(stored_row(doc, user).leibie, QStringLiteral("仓管"));
}

// Rows another tool wrote with blanks around their name are listed by the trimmed name; a change
// or delete of the listed row reaches the stored one, and a user keeps the type as stored.
TEST_P(SavedTexts, RowsWrittenWithBlanksAroundTheirNameCanBeChangedAndDeleted)
{
    // Written by plain SQL, so the padding reaches the table without passing through the doc.
    conn.execute(QStringLiteral("INSERT INTO xiangmu_info(name,xuesheng_num,price) VALUES(?,?,?)"),
                 {ado::variant(QStringLiteral("夜宵部 ")), ado::variant(std::int32_t(80)),
                  ado::variant(4.0)});
    conn.execute(QStringLiteral("INSERT INTO user_type(name,quanxian) VALUES(?,?)"),
                 {ado::variant(QStringLiteral("仓管 ")), ado::variant(std::int32_t(2))});
    conn.execute(QStringLiteral("INSERT INTO user_info(name,leibie,mima) VALUES(?,?,?)"),
                 {ado::variant(QStringLiteral("lisi ")), ado::variant(QStringLiteral("仓管 ")),
                  ado::variant(QStringLiteral("x"))});
    conn.execute(QStringLiteral("INSERT INTO chuku_xiangmu(name,beizhu) VALUES(?,?)"),
                 {ado::variant(QStringLiteral("\u3000午餐")), ado::variant(QStringLiteral("旧"))});

    // Looking up by the trimmed name must find the padded row; the count of 80 shows it is that
    // row.
    const jgxiangmu_info project = stored_row(doc, jgxiangmu_info{QStringLiteral("夜宵部")});
    ASSERT_EQ(project.xuesheng_num, 80);
    jgxiangmu_info p = project;
    p.xuesheng_num = 90;
    EXPECT_EQ(doc.modify_xiangmu_info(&p, project), result_ok);
    EXPECT_EQ(stored_row(doc, project).xuesheng_num, 90);

    // The type is found by its trimmed name and keeps its stored permissions, 2.
    const jguser_type type = stored_row(doc, jguser_type{QStringLiteral("仓管")});
    ASSERT_EQ(type.quanxian, 2u);
    jguser_type t = type;
    t.quanxian = 6;
    EXPECT_EQ(doc.modify_user_type(&t, type), result_ok);
    EXPECT_EQ(stored_row(doc, type).quanxian, 6u);

    jgUserInfo named;
    named.name = QStringLiteral("lisi");
    // The user is found by the trimmed name, and his type is read back trimmed as well.
    const jgUserInfo user = stored_row(doc, named);
    ASSERT_EQ(user.leibie, QStringLiteral("仓管"));
    jgUserInfo u = user;
    // Assigns the type as listed, unchanged from what the read handed back.
    u.leibie = QStringLiteral("仓管");
    EXPECT_EQ(doc.modify_user_info(&u, user, 0, 1), result_ok);
    // The type he was given, as it is stored: no type is stored as 仓管.
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT leibie FROM user_info")).collect(u"leibie").text_payload(),
              QStringLiteral("仓管 "));

    // The row stored with a leading ideographic space is found by the bare name.
    const jgchuku_xiangmu use = stored_row(doc, jgchuku_xiangmu{-1, QStringLiteral("午餐"), {}});
    jgchuku_xiangmu c = use;
    c.beizhu = QStringLiteral("新");
    EXPECT_EQ(doc.modify_chuku_xiangmu(&c, use), result_ok);
    EXPECT_EQ(stored_row(doc, use).beizhu, QStringLiteral("新"));

    // Deleting from the listed records must remove the padded rows themselves, leaving both tables
    // empty.
    EXPECT_EQ(doc.delete_xiangmu_info(p), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM xiangmu_info")), 0u);
    EXPECT_EQ(doc.delete_chuku_xiangmu(&c), result_ok);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM chuku_xiangmu")), 0u);
}
