#include "data/clarquent_doc.h"

#include "data/doc/change_attempts.h"
#include "data/doc/date_texts.h"
#include "data/doc/field_names.h"
#include "data/doc/file_table_change.h"
#include "data/doc/result_text.h"
#include "data/doc/row_keys_upgrade.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"
#include "platform/ui/message_sink.h"

#include <QString>

#include <optional>
#include <vector>

namespace {

enum class for_dialect { both, sql_server, file };

// One statement of a group and what it adds, so that a statement whose column or table is
// already there is skipped: a group that stopped half-way completes at the next start instead
// of failing on its first statement for ever.
struct upgrade_step {
    for_dialect dialect;
    const char16_t* text;
    const char16_t* table;
    const char16_t* column; // nullptr: the statement creates the table
    // A column rename: the column's former name. The file database renames it by rebuilding
    // the table (rename_file_column), which leaves other tools' views as they are; SQLite's own
    // RENAME COLUMN checks every view and fails on one another tool left broken.
    const char16_t* renamed_from = nullptr;
};

struct upgrade_group {
    const char16_t* probe;
    bool show_error;
    std::initializer_list<upgrade_step> steps;
};

const upgrade_group groups[] = {
    {u"Select * From shipin_info Where baozhi_days=2", false,
     {{for_dialect::both, u" ALTER TABLE dbo.shipin_info ADD  baozhi_days INT DEFAULT 1  ",
       u"shipin_info", u"baozhi_days"}}},
    {u"Select * From meiri_taizhang Where beizhu=''", false,
     {{for_dialect::both, u" ALTER TABLE dbo.meiri_taizhang ADD  beizhu nvarchar(50)  ",
       u"meiri_taizhang", u"beizhu"}}},
    {u"Select * From shipin_chuku Where ck_danhao=''", true,
     {{for_dialect::sql_server, u" ALTER TABLE shipin_chuku ADD  ck_danhao nvarchar(50)  ",
       u"shipin_chuku", u"ck_danhao"},
      {for_dialect::file, u" ALTER TABLE shipin_chuku ADD  ck_danhao Memo  ", u"shipin_chuku",
       u"ck_danhao"}}},
    {u"Select * From shipin_chuku Where ck_xiangmu=''", true,
     {{for_dialect::both, u" ALTER TABLE dbo.shipin_chuku ADD  ck_xiangmu nvarchar(50)  ",
       u"shipin_chuku", u"ck_xiangmu"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_chuku ADD  chuku_xiangmu_id int  ",
       u"shipin_chuku", u"chuku_xiangmu_id"},
      {for_dialect::both,
       u" CREATE TABLE [dbo].[chuku_xiangmu](\t\t\t\t[id] [int] IDENTITY(1,1) NOT NULL,\t\t\t\t[name] "
       u"[nvarchar](50) NOT NULL,\t\t\t\t[beizhu] [nvarchar](50) NULL,\t\t\t\tCONSTRAINT "
       u"[PK_chuku_xiangmu] PRIMARY KEY CLUSTERED \t\t\t\t(\t\t\t\t[id] ASC\t\t\t\t)WITH (PAD_INDEX  = "
       u"OFF, STATISTICS_NORECOMPUTE  = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS  = ON, "
       u"ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]\t\t\t) ON [PRIMARY]  ",
       u"chuku_xiangmu", nullptr}}},
    {u"Select * From shipin_caigou Where guige=''", true,
     {{for_dialect::sql_server, u" ALTER TABLE shipin_caigou ADD  guige nvarchar(50)  ",
       u"shipin_caigou", u"guige"},
      {for_dialect::sql_server, u" ALTER TABLE shipin_info ADD  guige nvarchar(50)  ",
       u"shipin_info", u"guige"},
      {for_dialect::sql_server, u" ALTER TABLE shipin_chuku ADD  guige nvarchar(50)  ",
       u"shipin_chuku", u"guige"},
      {for_dialect::sql_server, u" ALTER TABLE dbo.shipin_ruku ADD  guige nvarchar(50)    ",
       u"shipin_ruku", u"guige"},
      {for_dialect::sql_server,
       u" CREATE TABLE [guige_info](\t\t\t\t\t   [id] [int] IDENTITY(1,1) NOT NULL,\t\t\t\t\t   "
       u"[name] [nvarchar](50) NOT NULL,\t\t\t\t\t   [beizhu] [nvarchar](50) NULL,\t\t\t\t\t   "
       u"CONSTRAINT [PK_guige_info] PRIMARY KEY CLUSTERED \t\t\t\t\t   (\t\t\t\t\t   [id] "
       u"ASC\t\t\t\t\t   )WITH (PAD_INDEX  = OFF, STATISTICS_NORECOMPUTE  = OFF, IGNORE_DUP_KEY = "
       u"OFF, ALLOW_ROW_LOCKS  = ON, ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]\t\t\t\t\t   ) ON "
       u"[PRIMARY]  ",
       u"guige_info", nullptr},
      {for_dialect::file, u" ALTER TABLE dbo.shipin_caigou ADD  guige Memo", u"shipin_caigou",
       u"guige"},
      {for_dialect::file, u" ALTER TABLE dbo.shipin_info ADD  guige Memo", u"shipin_info",
       u"guige"},
      {for_dialect::file, u" ALTER TABLE dbo.shipin_chuku ADD  guige Memo", u"shipin_chuku",
       u"guige"},
      {for_dialect::file, u" ALTER TABLE dbo.shipin_ruku ADD  guige Memo", u"shipin_ruku",
       u"guige"},
      {for_dialect::file,
       u" CREATE TABLE guige_info (id INTEGER PRIMARY KEY AUTOINCREMENT, name Memo NOT NULL, "
       u"beizhu Memo NULL) ",
       u"guige_info", nullptr}}},
    {u"Select * From user_info Where leibie='1'", true,
     {{for_dialect::sql_server, u"exec sp_rename 'user_info.type', 'leibie', 'COLUMN'",
       u"user_info", u"leibie", u"type"},
      {for_dialect::file, u" ALTER TABLE user_info  rename column type TO leibie ", u"user_info",
       u"leibie", u"type"},
      {for_dialect::both, u"exec sp_rename 'user_info.password', 'mima', 'COLUMN'", u"user_info",
       u"mima", u"password"}}},
    {u"Select * From gonghuoshang_info Where id=-1", true,
     {{for_dialect::both, u" ALTER TABLE shipin_chuku ADD  ghs_id int  ", u"shipin_chuku", u"ghs_id"},
      {for_dialect::both, u" ALTER TABLE shipin_ruku ADD  ghs_id int  ", u"shipin_ruku", u"ghs_id"},
      {for_dialect::both, u" ALTER TABLE shipin_caigou ADD  ghs_id int  ", u"shipin_caigou",
       u"ghs_id"},
      {for_dialect::both, u" ALTER TABLE shipin_info ADD  ghs_id int  ", u"shipin_info", u"ghs_id"},
      {for_dialect::both,
       u" CREATE TABLE [gonghuoshang_info](\t\t\t\t[id] [int] IDENTITY(1,1) NOT NULL,\t\t\t\t[name] "
       u"[nvarchar](50) NULL,\t\t\t\t[zhizhao] [nvarchar](50) NULL,\t\t\t\t[xukezheng] "
       u"[nvarchar](50) NULL,\t\t\t\t[lianxi] [nvarchar](50) NULL,\t\t\t\t[other_zheng] "
       u"[nvarchar](50) NULL,\t\t\t\tCONSTRAINT [PK_gonghuoshang_info] PRIMARY KEY CLUSTERED "
       u"\t\t\t\t([id] ASC)\t\t\t\tWITH (PAD_INDEX  = OFF, STATISTICS_NORECOMPUTE  = OFF, "
       u"IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS  = ON, ALLOW_PAGE_LOCKS  = ON) ON [PRIMARY]\t\t\t) ON "
       u"[PRIMARY] ",
       u"gonghuoshang_info", nullptr}}},
    {u"Select * From shipin_caigou  Where shengchan_pihao=''", false,
     {{for_dialect::both, u" ALTER TABLE dbo.shipin_caigou ADD  shengchan_riqi datetime ",
       u"shipin_caigou", u"shengchan_riqi"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_caigou ADD  shengchan_pihao nvarchar(50) ",
       u"shipin_caigou", u"shengchan_pihao"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_ruku ADD  shengchan_riqi datetime ",
       u"shipin_ruku", u"shengchan_riqi"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_ruku ADD  shengchan_pihao nvarchar(50) ",
       u"shipin_ruku", u"shengchan_pihao"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_chuku ADD  shengchan_riqi datetime ",
       u"shipin_chuku", u"shengchan_riqi"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_chuku ADD  shengchan_pihao nvarchar(50) ",
       u"shipin_chuku", u"shengchan_pihao"}}},
    {u"Select * From shipin_ruku Where chuku_price=1", false,
     {{for_dialect::both, u" ALTER TABLE dbo.shipin_ruku ADD  chuku_price [decimal](38, 18)  DEFAULT 0 ",
       u"shipin_ruku", u"chuku_price"},
      {for_dialect::both, u" ALTER TABLE dbo.shipin_chuku ADD  chuku_price [decimal](38, 18) DEFAULT 0 ",
       u"shipin_chuku", u"chuku_price"}}},
};

// The indexes that the reports' and lists' filters use: a project's days, or days alone (each
// date a list filters on, so the list reads between the keys its range spans).
// Older databases have none of them; the schema files create them with the tables.
struct report_index {
    const char* table;
    const char* name; // after the prefix: ix_ in the file database, IX_ on SQL Server
    const char* columns;
};

const report_index report_indexes[] = {
    {"shipin_caigou", "shipin_caigou_xiangmu_caigou_riqi", "xiangmu, caigou_riqi"},
    {"shipin_caigou", "shipin_caigou_caigou_riqi", "caigou_riqi"},
    {"shipin_ruku", "shipin_ruku_xiangmu_ruku_riqi", "xiangmu, ruku_riqi"},
    {"shipin_ruku", "shipin_ruku_xiangmu_caigou_riqi", "xiangmu, caigou_riqi"},
    {"shipin_ruku", "shipin_ruku_ruku_riqi", "ruku_riqi"},
    {"shipin_ruku", "shipin_ruku_caigou_riqi", "caigou_riqi"},
    {"shipin_chuku", "shipin_chuku_xiangmu_chuku_riqi", "xiangmu, chuku_riqi"},
    {"shipin_chuku", "shipin_chuku_chuku_riqi", "chuku_riqi"},
    {"shipin_chuku", "shipin_chuku_caigou_riqi", "caigou_riqi"},
    {"shipin_chuku", "shipin_chuku_ruku_riqi", "ruku_riqi"},
};

// A statement that creates the index only when it is missing, so that the step runs at every
// start at no cost, and an upgrade stopped between two indexes completes at the next one.
QString create_index_if_missing(const report_index& ix, int sql_server_dialect)
{
    const QString table = QString::fromLatin1(ix.table);
    const QString columns = QString::fromLatin1(ix.columns);
    if (!sql_server_dialect)
        return QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %2 (%3)")
            .arg(QString::fromLatin1(ix.name), table, columns);
    QString bracketed = u'[' + columns + u']';
    bracketed.replace(QStringLiteral(", "), QStringLiteral("], ["));
    return QStringLiteral("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_%1' AND "
                          "object_id = OBJECT_ID('dbo.%2')) CREATE INDEX [IX_%1] ON [dbo].[%2] (%3)")
        .arg(QString::fromLatin1(ix.name), table, bracketed);
}

bool runs_in(for_dialect d, int sql_server_dialect)
{
    return d == for_dialect::both || (d == for_dialect::sql_server) == (sql_server_dialect != 0);
}

// True when the statement would find its column (or table) there already. Names come from the
// table above, never from outside.
bool already_there(ado::connection& conn, const upgrade_step& step)
{
    return schema_has(conn, QString::fromUtf16(step.table),
                      step.column ? QString::fromUtf16(step.column) : QString());
}

bool probe_passes(ado::connection& conn, const upgrade_group& group)
{
    try {
        conn.execute(QString::fromUtf16(group.probe));
        return true;
    } catch (const ado::database_error&) {
        return false;
    }
}

// The group's probe names only one of the things the group adds: a group that stopped after
// that one passes its probe, so each statement's own column or table is asked as well.
bool group_complete(ado::connection& conn, const upgrade_group& group, int sql_server_dialect)
{
    if (!probe_passes(conn, group))
        return false;
    for (const upgrade_step& step : group.steps)
        if (runs_in(step.dialect, sql_server_dialect) && !already_there(conn, step))
            return false;
    return true;
}

QString unusable_book_text(const QString& why)
{
    return QStringLiteral("无法使用这个数据库!\r\n\r\n%1\r\n\r\n现在软件将关闭,请联系管理员。").arg(why);
}

// What a step that failed did not do and why, in the user's words: the screen that keeps the
// table and the field's caption there (field_names), not the table and column.
QString step_failure_text(const upgrade_step& step, const ado::database_error& e)
{
    const QString table = QString::fromUtf16(step.table);
    const QString why = change_failure_reason(table, e);
    if (step.renamed_from)
        return QStringLiteral("%1没能改成新的存放方式,保持原样。原因:%2")
            .arg(field_name(table, QString::fromUtf16(step.column)), why);
    if (step.column)
        return QStringLiteral("%1没能加上%2这一项。原因:%3")
            .arg(screen_name(table), field_caption(table, QString::fromUtf16(step.column)), why);
    return QStringLiteral("没能建立%1的数据表。原因:%2").arg(screen_name(table), why);
}

const QString text_upgrade_cancelled = QStringLiteral(
    "数据库升级已取消,数据库保持原样,下次启动时重新升级。\r\n\r\n现在软件将关闭。");

// Another program held the file book for as long as the upgrade waited for it, at its start or
// at its commit: the upgrade is undone whole.
const QString text_upgrade_met_another_program = QStringLiteral(
    "另一个程序正在读写这个数据库,数据库升级没能完成,数据库保持原样。\r\n请等它用完数据库以后重新启动本软件。"
    "\r\n\r\n现在软件将关闭。");

// A message of the upgrade, shown once its work is committed or undone.
struct upgrade_message {
    QString text;
    QString caption;
    ui::message_icon icon;
};

// While the upgrade runs: once its tick says stop (取消), every further statement fails at once
// instead of running on until the next tick, and on the file, once the transaction around the
// whole upgrade is gone (SQLite ends it by itself when a change is interrupted or the disk is
// full), nothing more runs outside it. Once the upgrade has ended, what sets the connection back
// as it was runs whatever it came to; what was set before comes back afterwards.
class upgrade_watch {
public:
    explicit upgrade_watch(ado::connection& conn)
        : m_conn(conn), m_tick(conn.work_tick()), m_check(conn.go_on())
    {
        if (m_tick)
            m_conn.set_work_tick([this] {
                if (m_ended)
                    return true;
                if (!m_stopped && !m_tick())
                    m_stopped = true;
                return !m_stopped;
            });
        m_conn.set_go_on_check([this] {
            if (m_ended)
                return !m_check || m_check();
            if (m_whole && !m_lost && !m_conn.in_transaction())
                m_lost = true;
            return !m_stopped && !m_lost && (!m_check || m_check());
        });
    }
    ~upgrade_watch()
    {
        m_conn.set_go_on_check(m_check);
        m_conn.set_work_tick(m_tick);
    }
    upgrade_watch(const upgrade_watch&) = delete;
    upgrade_watch& operator=(const upgrade_watch&) = delete;

    // The tick, for waits outside a statement.
    bool go_on()
    {
        if (!m_stopped && m_tick && !m_tick())
            m_stopped = true;
        return !m_stopped;
    }
    void inside_whole_transaction() { m_whole = true; }
    // The upgrade's statements are over, its transaction committed or undone.
    void upgrade_ended()
    {
        m_whole = false;
        m_ended = true;
    }
    bool stopped() const { return m_stopped; }
    bool lost() const { return m_lost; }

private:
    ado::connection& m_conn;
    ado::session::work_tick m_tick;
    ado::connection::go_on_check m_check;
    bool m_stopped = false;
    bool m_whole = false;
    bool m_ended = false;
    bool m_lost = false;
};

// The steps of the upgrade in their order: the column groups, the tables' keys, the report
// indexes, the date texts. Empty, or the text that refuses the start; what is to be told is
// added to `told`.
QString run_upgrade_steps(ado::connection& conn, int sql_server_dialect, std::vector<upgrade_message>& told)
{
    for (const upgrade_group& group : groups) {
        if (group_complete(conn, group, sql_server_dialect))
            continue;
        for (const upgrade_step& step : group.steps) {
            if (!runs_in(step.dialect, sql_server_dialect) || already_there(conn, step))
                continue;
            const bool file_rename = step.renamed_from && conn.provider_name() == u"SQLite";
            try {
                if (file_rename)
                    rename_file_column(conn, QString::fromUtf16(step.table),
                                       QString::fromUtf16(step.renamed_from), QString::fromUtf16(step.column));
                else
                    conn.execute(QString::fromUtf16(step.text));
            } catch (const ado::database_error& e) {
                // Inside the one transaction of a server book: waited for and run again whole.
                if (e.lock_wait_ended() && conn.in_transaction())
                    throw;
                // The tables' keys come after the groups: a book left without them cannot be
                // worked with, nor one whose users' columns keep their former names (the sign-in
                // reads the new ones) because another tool's SQL reads those, where the rename can
                // be undone with the rest. What stopped it is this step, which the start then
                // names in its one message.
                if (file_rename || (step.renamed_from && conn.in_transaction()) ||
                    !tables_without_id(conn).isEmpty())
                    return unusable_book_text(QStringLiteral("数据库升级没有完成:") + step_failure_text(step, e));
                if (group.show_error)
                    told.push_back({database_error_text(e), QStringLiteral("错误"), ui::icon_none});
                return {};
            }
        }
    }
    const row_keys_outcome keys = give_rows_keys(conn);
    if (!keys.usable)
        return unusable_book_text(keys.told);
    if (!keys.told.isEmpty())
        told.push_back({QStringLiteral("数据库升级没有完成:\r\n") + keys.told, QStringLiteral("错误"),
                        ui::icon_none});
    if (const QString report = row_keys_report(keys); !report.isEmpty())
        told.push_back({report, QStringLiteral("提示"), ui::icon_information});
    // Without these the reports still work, only slower: a failure shows nothing.
    const bool postgresql = conn.provider_name() == u"PostgreSQL";
    for (const report_index& ix : report_indexes) {
        try {
            // PostgreSQL locks the table before it looks for the index: a client adding a row
            // would hold up every start.
            if (postgresql && schema_has(conn, QStringLiteral("ix_") + QString::fromLatin1(ix.name)))
                continue;
            conn.execute(create_index_if_missing(ix, sql_server_dialect));
        } catch (const ado::database_error&) {
            break;
        }
    }
    const QString dates = rewrite_date_texts(conn, sql_server_dialect);
    if (dates != result_ok)
        told.push_back({dates, QStringLiteral("错误"), ui::icon_none});
    return {};
}

// Starts on one server book take turns, the lock held to the end of the start's transaction: a
// second start waits for the first, then finds what it did. The key is the program's own.
const QString take_turn = QStringLiteral("SELECT pg_advisory_xact_lock(8319396948779102063) AS turn");

// The tables of the book another connection holds locked, as the user knows them.
QStringList tables_held_by_others(ado::connection& conn)
{
    QStringList out;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT DISTINCT c.relname AS t FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
             "WHERE l.locktype = 'relation' AND l.granted AND l.pid <> pg_backend_pid() AND "
             "l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) AND "
             "c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p') ORDER BY 1"));
         !rs.eof(); rs.move_next()) {
        const QString table = rs.collect_ref(u"t").text_payload();
        const QString screen = screen_name(table);
        out << (screen == table ? QStringLiteral("表%1").arg(table) : QStringLiteral("%1的数据表(%2)").arg(screen, table));
    }
    return out;
}

// Why a start that waited for another connection's lock as long as a change waits, or whose
// wait was ended by 取消, is refused: the other start under way, or the tables held.
QString lock_wait_refusal(ado::connection& conn, bool turn_taken)
{
    QString why;
    if (!turn_taken) {
        why = QStringLiteral("别处启动的本软件正在升级这个数据库。请等它升级完成后重新启动软件。");
    } else {
        QStringList held;
        try {
            held = tables_held_by_others(conn);
        } catch (const ado::database_error&) {
        }
        why = QStringLiteral("另一个程序正占用着%1,升级要修改它就得等它放开。请等那个程序做完手上的事(或关闭它)后重新启动软件。")
                  .arg(held.isEmpty() ? QStringLiteral("升级要修改的数据表") : held.join(u'、'));
    }
    return unusable_book_text(QStringLiteral("数据库升级没有完成,数据库保持原样:") + why);
}

void roll_back_quietly(ado::connection& conn)
{
    try {
        if (conn.in_transaction())
            conn.rollback_trans();
    } catch (const ado::database_error&) {
    }
}

// PostgreSQL: the whole upgrade (column groups, keys, indexes) is one transaction, its DDL
// transactional, committed only when the start can go on: a refused or cancelled start leaves the
// book as it was. It takes its turn first; a statement that waited out the server's lock timeout
// (another start under way, a table another client holds) undoes the transaction, which runs
// again while the wait goes on (change_attempts: the wait's progress asked between the steps, up
// to as long as a change waits, 取消 ending it), else the start is refused naming what it waited
// for. Each statement sees what was committed before it, so a start that waited finds the other's work.
QString upgrade_postgresql_book(ado::connection& conn, upgrade_watch& watch, int sql_server_dialect,
                                std::vector<upgrade_message>& told, const change_attempts::wait_progress& lock_wait)
{
    change_attempts attempts(lock_wait);
    const ado::isolation_level isolation = conn.isolation();
    conn.set_isolation(ado::isolation_level::read_committed);
    QString refused;
    for (;;) {
        told.clear();
        bool turn_taken = false;
        try {
            conn.begin_trans();
            conn.execute(take_turn);
            turn_taken = true;
            refused = run_upgrade_steps(conn, sql_server_dialect, told);
            if (refused.isEmpty() && !watch.stopped())
                conn.commit_trans();
        } catch (const ado::database_error& e) {
            roll_back_quietly(conn);
            if (!watch.stopped() && attempts.again_after(e))
                continue;
            if (!watch.stopped())
                refused = e.lock_wait_ended()
                              ? lock_wait_refusal(conn, turn_taken)
                              : unusable_book_text(QStringLiteral("数据库升级没有完成:") + database_error_text(e));
        }
        break;
    }
    if (conn.in_transaction()) {
        roll_back_quietly(conn);
        // Plans the trigger tries made with the new types are not the book's again.
        try {
            conn.execute(QStringLiteral("DISCARD PLANS"));
        } catch (const ado::database_error&) {
        }
    }
    conn.set_isolation(isolation);
    return refused;
}

void show_all(const std::vector<upgrade_message>& told)
{
    for (const upgrade_message& m : told)
        ui::show_message(m.text, m.caption, m.icon, ui::buttons_ok, nullptr);
}

} // namespace

// On the file the whole upgrade is one transaction, committed only when the start can go on,
// and the file turns to WAL only then: a start that is refused or cancelled leaves every byte
// of the book as it was, and one killed half-way is undone by SQLite and done again whole at
// the next start. On PostgreSQL too (upgrade_postgresql_book). SQL Server's steps keep their
// own transactions.
QString ClarquentDoc::upgrade_schema()
{
    if (!m_conn)
        return result_ok;
    ado::connection& conn = *m_conn;
    const bool file = conn.provider_name() == u"SQLite";
    upgrade_watch watch(conn);
    std::vector<upgrade_message> told;
    QString refused;
    if (conn.provider_name() == u"PostgreSQL") {
        refused = upgrade_postgresql_book(conn, watch, sql_server_dialect, told, m_lock_wait);
        watch.upgrade_ended();
        if (watch.stopped())
            return text_upgrade_cancelled;
        show_all(told);
        return refused.isEmpty() ? result_ok : refused;
    }
    // Off for the whole upgrade (the tables' rebuilds need them off), set back after the
    // transaction has ended: inside one the pragma does nothing.
    std::optional<file_foreign_keys_off> keys_off;
    try {
        if (file) {
            keys_off.emplace(conn);
            conn.begin_trans([&watch] { return watch.go_on(); });
            watch.inside_whole_transaction();
        }
        refused = run_upgrade_steps(conn, sql_server_dialect, told);
        if (file && refused.isEmpty() && !watch.stopped() && !watch.lost())
            conn.commit_trans();
    } catch (const ado::database_error& e) {
        // On the file nothing of it stays, so nothing of it is told.
        if (file)
            told.clear();
        if (!watch.stopped() && !watch.lost()) {
            // Another program holding the book all the while (its write lock at the start, or
            // its reading at the commit): a book that can be worked with as it is starts, the
            // upgrade waits for the next start; else the start ends saying so.
            if (file && e.locked_by_another()) {
                roll_back_quietly(conn);
                // Its statements are over: what follows reads the book as it is.
                watch.upgrade_ended();
                try {
                    if (tables_without_id(conn).isEmpty())
                        return result_ok;
                } catch (const ado::database_error&) {
                }
                refused = text_upgrade_met_another_program;
            } else {
                refused = unusable_book_text(QStringLiteral("数据库升级没有完成:") + database_error_text(e));
            }
        }
    }
    if (file)
        roll_back_quietly(conn);
    watch.upgrade_ended();
    keys_off.reset();
    if (watch.stopped())
        return text_upgrade_cancelled;
    if (watch.lost() && refused.isEmpty())
        refused = unusable_book_text(QStringLiteral("数据库升级没有完成,数据库保持原样。"));
    show_all(told);
    if (!refused.isEmpty())
        return refused;
    if (file) {
        // Another program still reading the book by its old journal: the next start turns it.
        // Any other failure (a full disk, a read-only one) is the first write that failed, and
        // the program could write nothing else either.
        try {
            conn.use_wal();
        } catch (const ado::database_error& e) {
            if (!e.locked_by_another())
                return unusable_book_text(e.description());
        }
    }
    return result_ok;
}
