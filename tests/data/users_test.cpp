/*
 * Tests the user and user-type operations of doc on each dialect that STOREROOM_BOTH_DIALECTS
 * registers: permission words, refusals, keeping a manager, self-deletion, which columns a change
 * writes, and which operations reach the operation log. SetUp signs in 管理员, the operator name
 * carried by the expected log rows. The checks read back through conn with stored, count,
 * stored_row and log_rows rather than through the loads under test, so they see exactly what was
 * written.
 */
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "family_support.h"

#include <functional>
#include "support/doc_fixture.h"
#include "support/stored_rows.h"

class Users : public doc_fixture {
protected:
    // When the base SetUp has marked the test skipped, nothing else is prepared.
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("管理员");
    }

    QString stored(const QString& column, const QString& name)
    {
        ado::recordset rs =
            conn.execute(QStringLiteral("SELECT %1 FROM user_info WHERE name=?").arg(column),
                         {ado::variant(name)});
        return rs.eof() ? QStringLiteral("<none>") : rs.collect(column).text_payload();
    }
};
STOREROOM_BOTH_DIALECTS(Users);

TEST_P(Users, PermissionWordKeepsAll32BitsThroughAddLoadAndChange)
{
    // The words include zero, the top bit alone and all 32 bits, so a store that narrowed or
    // sign-changed the word would read back different. Each type's name carries its word in
    // decimal, e.g. 类别2147483648 must load with quanxian 0x80000000.
    const unsigned words[] = {0u, 0x1000u, 0x80000000u, 0x80001FFFu, 0xFFFFFFFFu, 0x7FFFFFFFu};
    for (unsigned w : words) {
        jguser_type t{QStringLiteral("类别%1").arg(w), w};
        ASSERT_EQ(doc.add_user_type(&t), result_ok);
    }
    std::vector<jguser_type> types;
    ASSERT_EQ(doc.load_user_type(types), result_ok);
    ASSERT_EQ(types.size(), std::size(words));
    for (const jguser_type& t : types)
        EXPECT_EQ(t.name, QStringLiteral("类别%1").arg(t.quanxian));

    // Change swaps each word for its complement, so every bit flips once.
    for (unsigned w : words) {
        jguser_type t{QStringLiteral("类别%1").arg(w), ~w};
        // The change takes the new record and the row stored for it; the name finds the row while
        // the word changes.
        ASSERT_EQ(doc.modify_user_type(&t, stored_row(doc, t)), result_ok);
    }
    types.clear();
    ASSERT_EQ(doc.load_user_type(types), result_ok);
    for (const jguser_type& t : types)
        EXPECT_EQ(t.name, QStringLiteral("类别%1").arg(~t.quanxian));
}

TEST_P(Users, UserTypeRefusalsAndNoLogAtAll)
{
    jguser_type admin{QStringLiteral("管理员"), 0x80000000u};
    ASSERT_EQ(doc.add_user_type(&admin), result_ok);
    jguser_type again{QStringLiteral("管理员"), 1};
    EXPECT_EQ(doc.add_user_type(&again), QStringLiteral("增加失败:要添加的类别名称已经存在!."));
    jguser_type missing{QStringLiteral("不存在"), 1};
    EXPECT_EQ(doc.modify_user_type(&missing, stored_row(doc, missing)),
              QStringLiteral("要修改的用户类别不存在,可能已经被删除了"));
    // The refused add and refused change left only the first type.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 1u);

    // A type that a user has cannot go: the user could no longer sign in.
    jgUserInfo user{QStringLiteral("张三"), QStringLiteral("digest"), 0, QStringLiteral("管理员")};
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    // The delete is refused while 张三's leibie still names the type.
    EXPECT_EQ(doc.delete_user_type(admin), text_user_type_in_use);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 1u);
    ASSERT_EQ(doc.delete_user_info(user), result_ok);
    ASSERT_EQ(doc.delete_user_type(admin), result_ok);
    // A second delete reaches no row and says so instead of returning result_ok.
    EXPECT_EQ(doc.delete_user_type(admin), text_delete_gone);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type")), 0u);

    // Only the user's add and delete were logged.
    EXPECT_EQ(log_rows(conn),
              (std::vector<log_row>{
                  {QStringLiteral("增加用户:张三"), QStringLiteral("增加"), QStringLiteral("管理员")},
                  {QStringLiteral("删除用户:张三"), QStringLiteral("删除"), QStringLiteral("管理员")}}));
}

TEST_P(Users, TheLastUserWhoManagesUsersStaysAndNobodyDeletesHimself)
{
    // Only the managers' type holds bit 0x1; the refusals below concern that bit.
    jguser_type managers{QStringLiteral("管理"), 0x1 | 0x2};
    jguser_type clerks{QStringLiteral("库管"), 0x2};
    ASSERT_EQ(doc.add_user_type(&managers), result_ok);
    ASSERT_EQ(doc.add_user_type(&clerks), result_ok);
    jgUserInfo boss{QStringLiteral("老板"), QStringLiteral("d"), 0, managers.name};
    jgUserInfo clerk{QStringLiteral("小王"), QStringLiteral("d"), 0, clerks.name};
    ASSERT_EQ(doc.add_user_info(&boss), result_ok);
    ASSERT_EQ(doc.add_user_info(&clerk), result_ok);
    // The log size before the refusals, so that they can be shown to add no rows.
    const std::size_t logged = log_rows(conn).size();

    jguser_type without{managers.name, 0x2};
    // With write_mima 0 and write_leibie 1 only the type would change, so the empty password is
    // never written.
    jgUserInfo moved{boss.name, {}, 0, clerks.name};
    const struct {
        const char* what;
        std::function<QString()> run;
        QString refusal;
    } refused[] = {
        {"taking 0x1 from the last type", [&] { return doc.modify_user_type(&without, stored_row(doc, without)); },
         text_last_user_admin},
        {"moving the last manager to another type",
         [&] { return doc.modify_user_info(&moved, stored_row(doc, moved), 0, 1); }, text_last_user_admin},
        {"deleting the last manager", [&] { return doc.delete_user_info(boss); },
         text_last_user_admin},
        {"deleting the managers' type", [&] { return doc.delete_user_type(managers); },
         text_user_type_in_use},
    };
    // After every case the boss still has the managers' type and that type still has word 3
    // (0x1|0x2), so a refusal that wrote part of its change is caught under its trace.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.refusal);
        EXPECT_EQ(stored(QStringLiteral("leibie"), boss.name), managers.name);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_type WHERE name=? AND quanxian=3"),
                        {ado::variant(managers.name)}),
                  1u);
    }
    EXPECT_EQ(log_rows(conn).size(), logged) << "a refused change logs nothing";

    // With a second manager the first may go; the signed-in user may not delete himself.
    jgUserInfo second{QStringLiteral("老李"), QStringLiteral("d"), 0, managers.name};
    ASSERT_EQ(doc.add_user_info(&second), result_ok);
    // 老李 now also holds the managers' type, so the boss may go.
    EXPECT_EQ(doc.delete_user_info(boss), result_ok);
    current_user.name = second.name;
    // The signed-in user is now 老李, so deleting 老李 is refused and the row stays.
    EXPECT_EQ(doc.delete_user_info(second), text_delete_self);
    EXPECT_EQ(stored(QStringLiteral("name"), second.name), second.name);
    // Changes that leave a manager, and a system that has none to keep, change freely.
    EXPECT_EQ(doc.delete_user_info(clerk), result_ok);
    // After 小王's delete no user holds 库管, and 老李 keeps bit 0x1, so changing 库管's word to 0x1 is
    // accepted.
    jguser_type all{clerks.name, 0x1};
    EXPECT_EQ(doc.modify_user_type(&all, stored_row(doc, all)), result_ok);
}

TEST_P(Users, AddStoresTheWholeHashAndLoadNeverReadsIt)
{
    // A long hash-shaped text, so a stored value cut short would fail the comparison.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=3,p=4$c2FsdHNhbHRzYWx0c2FsdA$"
                                        "qX2Jt3vKq3k9bZk8yT3h1w0n8mXG6wYQzq9VhQ2H4iA");
    jgUserInfo user{QStringLiteral("张三"), hash, 0x80000000u, QStringLiteral("保管员")};
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    EXPECT_EQ(stored(QStringLiteral("mima"), user.name), hash);
    EXPECT_EQ(stored(QStringLiteral("leibie"), user.name), QStringLiteral("保管员"));

    // The vector starts with one default user; a load appends, so the stored user sits at index 1
    // and a size of 2 shows nothing was cleared.
    std::vector<jgUserInfo> users(1); // loads append
    ASSERT_EQ(doc.load_user_info(users), result_ok);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].name, QStringLiteral("张三"));
    EXPECT_EQ(users[1].leibie, QStringLiteral("保管员"));
    // The load leaves the password and the word empty, even though the user was added with
    // 0x80000000.
    EXPECT_TRUE(users[1].mima.isEmpty());
    EXPECT_EQ(users[1].quanxian, 0u);

    jgUserInfo twin{QStringLiteral("张三"), QStringLiteral("x"), 0, QStringLiteral("y")};
    EXPECT_EQ(doc.add_user_info(&twin), QStringLiteral("增加失败:要添加的名称已经存在!."));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")), 1u);
    // Only the first add logged; the refused twin wrote no row and no log entry.
    EXPECT_EQ(log_rows(conn).size(), 1u);
}

TEST_P(Users, ChangeWritesOnlyTheFlaggedColumnsAndAlwaysLogs)
{
    struct step {
        int write_mima, write_leibie;
        const char16_t* mima;
        const char16_t* leibie;
    };
    // Fields a flag leaves out are set to "ignored" below, so reading back the step's own values
    // proves they were not written. Step 1 keeps mima "old" and writes 新类别; step 3 writes nothing.
    const step steps[] = {
        {0, 1, u"old", u"新类别"},
        {1, 0, u"new", u"新类别"},
        {0, 0, u"new", u"新类别"},
        {1, 1, u"newer", u"另一类别"},
    };
    jgUserInfo user{QStringLiteral("李四"), QStringLiteral("old"), 0, QStringLiteral("旧类别")};
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    int n = 0;
    for (const step& s : steps) {
        ++n;
        // Values the flags leave out must not reach the row.
        jgUserInfo change{
            user.name, s.write_mima ? QString::fromUtf16(s.mima) : QStringLiteral("ignored"), 0,
            s.write_leibie ? QString::fromUtf16(s.leibie) : QStringLiteral("ignored")};
        ASSERT_EQ(doc.modify_user_info(&change, stored_row(doc, change), s.write_mima, s.write_leibie), result_ok);
        EXPECT_EQ(stored(QStringLiteral("mima"), user.name), QString::fromUtf16(s.mima)) << n;
        EXPECT_EQ(stored(QStringLiteral("leibie"), user.name), QString::fromUtf16(s.leibie)) << n;
    }
    const std::vector<log_row> log = log_rows(conn);
    // One add entry plus one change entry per step, five rows in all, even for the step that
    // writes no column.
    ASSERT_EQ(log.size(), 1u + std::size(steps));
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_EQ(log[i], (log_row{QStringLiteral("修改用户:李四"), QStringLiteral("修改"),
                                   QStringLiteral("管理员")}));

    jgUserInfo gone{QStringLiteral("王五"), QStringLiteral("x"), 0, QStringLiteral("y")};
    EXPECT_EQ(doc.modify_user_info(&gone, stored_row(doc, gone), 1, 1),
              QStringLiteral("要修改的用户不存在,可能已经被删除了"));
    // A change of a missing user is refused and logs nothing.
    EXPECT_EQ(log_rows(conn).size(), log.size());
}

TEST_P(Users, ADeleteThatReachesNoRowSaysSoAndLogsNothing)
{
    jgUserInfo user{QStringLiteral("赵六"), QStringLiteral("d"), 0, QStringLiteral("t")};
    ASSERT_EQ(doc.add_user_info(&user), result_ok);
    ASSERT_EQ(doc.delete_user_info(user), result_ok);
    // The second delete reaches no row and returns text_delete_gone instead of result_ok.
    ASSERT_EQ(doc.delete_user_info(user), text_delete_gone);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM user_info")), 0u);
    const std::vector<log_row> log = log_rows(conn);
    // Only the add and the first delete were logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].neirong, QStringLiteral("删除用户:赵六"));
    EXPECT_EQ(log[1].fangshi, QStringLiteral("删除"));
}

TEST_P(Users, TrickyNamesAreStoredChangedAndDeletedExactly)
{
    // Each round stores a decoy beside the tricky name, under the same name in both tables; every
    // change and delete must reach only the exact name and leave the decoy's values.
    for (const tricky_name& t : tricky_names()) {
        SCOPED_TRACE(t.name.toStdString());
        jgUserInfo decoy{t.decoy, QStringLiteral("d0"), 0, QStringLiteral("d0")};
        jgUserInfo user{t.name, QStringLiteral("u0"), 0, QStringLiteral("u0")};
        ASSERT_EQ(doc.add_user_info(&decoy), result_ok);
        ASSERT_EQ(doc.add_user_info(&user), result_ok);
        EXPECT_EQ(doc.add_user_info(&user), QStringLiteral("增加失败:要添加的名称已经存在!."));
        jguser_type type{t.name, 0x80000001u};
        jguser_type decoy_type{t.decoy, 2};
        ASSERT_EQ(doc.add_user_type(&decoy_type), result_ok);
        ASSERT_EQ(doc.add_user_type(&type), result_ok);

        user.leibie = QStringLiteral("u1");
        ASSERT_EQ(doc.modify_user_info(&user, stored_row(doc, user), 0, 1), result_ok);
        EXPECT_EQ(stored(QStringLiteral("leibie"), t.decoy), QStringLiteral("d0"));
        EXPECT_EQ(stored(QStringLiteral("leibie"), t.name), QStringLiteral("u1"));

        ASSERT_EQ(doc.delete_user_info(user), result_ok);
        ASSERT_EQ(doc.delete_user_type(type), result_ok);
        std::vector<jgUserInfo> users;
        std::vector<jguser_type> types;
        ASSERT_EQ(doc.load_user_info(users), result_ok);
        ASSERT_EQ(doc.load_user_type(types), result_ok);
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].name, t.decoy);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].name, t.decoy);
        // The decoy type keeps its word 2 after the tricky type is deleted.
        EXPECT_EQ(types[0].quanxian, 2u);

        ASSERT_EQ(doc.delete_user_info(decoy), result_ok);
        ASSERT_EQ(doc.delete_user_type(decoy_type), result_ok);
    }
    const std::vector<log_row> log = log_rows(conn);
    ASSERT_FALSE(log.empty());
    // The decoy is added first in every round, so the first pair's decoy OBrien and name O'Brien
    // open the log.
    EXPECT_EQ(log[0].neirong, QStringLiteral("增加用户:OBrien"));
    EXPECT_EQ(log[1].neirong, QStringLiteral("增加用户:O'Brien"));
}

TEST_P(Users, LoadsOnAClosedConnectionRefuse)
{
    std::vector<jgUserInfo> users(1);
    std::vector<jguser_type> types;
    conn.close();
    EXPECT_EQ(doc.load_user_info(users), text_connection_closed);
    EXPECT_EQ(doc.load_user_type(types), text_connection_closed);
    // A refused load leaves its vector as it was: the one default user stays.
    EXPECT_EQ(users.size(), 1u);
    EXPECT_TRUE(types.empty());
}
