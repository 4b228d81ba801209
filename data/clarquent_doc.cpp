#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/change_attempts.h"
#include "data/doc/text_checks.h"
#include "data/records/jgcaozuo_jilu.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/work_progress.h"

namespace {

ado::isolation_level isolation_for(int sql_server_dialect)
{
    return sql_server_dialect ? ado::isolation_level::serializable
                              : ado::isolation_level::read_committed;
}

// Holds back the connection's load check while a change runs, so a change is never stopped
// halfway.
class whole_change {
public:
    explicit whole_change(ado::connection& conn) : m_conn(conn), m_check(conn.go_on())
    {
        m_conn.set_go_on_check({});
    }
    ~whole_change() { m_conn.set_go_on_check(std::move(m_check)); }
    whole_change(const whole_change&) = delete;
    whole_change& operator=(const whole_change&) = delete;

private:
    ado::connection& m_conn;
    ado::connection::go_on_check m_check;
};

// Asks the save's progress while the change's statements run, from its start to its end; a
// tick already set (the start-up's, around a whole upgrade) is left to its owner.
class watched_save {
public:
    watched_save(ado::connection& conn, const ClarquentDoc::wait_progress& made_by)
        : m_conn(conn)
    {
        if (!made_by || m_conn.work_tick())
            return;
        m_progress = made_by();
        if (!m_progress)
            return;
        m_conn.set_work_tick([this] {
            if (!m_stopped && !m_progress->go_on())
                m_stopped = true;
            return !m_stopped;
        });
    }
    ~watched_save()
    {
        if (m_progress)
            m_conn.set_work_tick({});
    }
    watched_save(const watched_save&) = delete;
    watched_save& operator=(const watched_save&) = delete;

    // Whether the user stopped the save.
    bool stopped() const { return m_stopped; }

private:
    ado::connection& m_conn;
    std::unique_ptr<work_progress> m_progress;
    bool m_stopped = false;
};

} // namespace

void ClarquentDoc::set_load_check(std::function<bool()> go_on)
{
    if (m_conn)
        m_conn->set_go_on_check(std::move(go_on));
}

void ClarquentDoc::begin(ado::connection& conn, bool& wait_stopped)
{
    conn.set_isolation(isolation_for(sql_server_dialect));
    // The progress lives only while the change waits: its dialog is gone before the work runs.
    std::unique_ptr<work_progress> waiting;
    conn.begin_trans([&] {
        if (!m_lock_wait)
            return true;
        if (!waiting)
            waiting = m_lock_wait();
        if (!waiting || waiting->go_on())
            return true;
        wait_stopped = true;
        return false;
    });
}

void ClarquentDoc::begin_read(ado::connection& conn)
{
    conn.set_isolation(isolation_for(sql_server_dialect));
    conn.begin_read_trans();
}

void ClarquentDoc::rollback_quietly(ado::connection& conn)
{
    // A rollback that fails must not hide the error being reported; the providers leave no
    // transaction open either way.
    try {
        if (conn.in_transaction())
            conn.rollback_trans();
    } catch (const ado::database_error&) {
    }
}

QString ClarquentDoc::run_load(const work_fn& work, bool with_transaction)
{
    if (!m_conn || m_conn->state() == ado::connection::state_closed)
        return text_connection_closed;
    ado::connection& conn = *m_conn;
    bool began = false;
    try {
        if (with_transaction) {
            begin_read(conn);
            began = true;
        }
        operation op(conn, sql_server_dialect);
        const QString result = work(op);
        if (began) {
            if (result != result_ok) {
                rollback_quietly(conn);
                return result;
            }
            conn.commit_trans();
        }
        return result;
    } catch (const ado::database_error& e) {
        const ado::database_error seen = conn.explained(e);
        if (began)
            rollback_quietly(conn);
        return database_error_text(seen);
    }
}

QString ClarquentDoc::run_change(const work_fn& work, const std::optional<log_spec>& log,
                                 int own_transaction)
{
    return run_framed(work, log, own_transaction, text_wait_stopped, text_save_stopped);
}

QString ClarquentDoc::run_delete(const work_fn& work, const std::optional<log_spec>& log)
{
    return run_framed(work, log, 1, text_delete_wait_stopped, text_delete_stopped);
}

QString ClarquentDoc::run_framed(const work_fn& work, const std::optional<log_spec>& log,
                                 int own_transaction, const QString& wait_stopped_text,
                                 const QString& save_stopped_text)
{
    if (!m_conn || m_conn->state() == ado::connection::state_closed)
        return text_connection_closed;
    ado::connection& conn = *m_conn;
    const whole_change whole(conn);
    // An operation inside the caller's transaction is watched as a part of the caller's.
    std::optional<watched_save> watched;
    if (own_transaction)
        watched.emplace(conn, m_save_progress);
    change_attempts attempts(m_lock_wait);
    bool wait_stopped = false;
    for (;;) {
        bool began = false;
        try {
            if (own_transaction) {
                begin(conn, wait_stopped);
                began = true;
            }
            operation op(conn, sql_server_dialect);
            QString result = work(op);
            // The entry is a part of the change, committed with it or not at all: a saved
            // change always has it. `log` is read now, as the work may have named it.
            if (result == result_ok && log)
                result = write_log_entry(op, *log);
            if (result != result_ok) {
                if (began)
                    rollback_quietly(conn);
                return result;
            }
            if (began)
                conn.commit_trans();
            return result_ok;
        } catch (const ado::database_error& thrown) {
            const ado::database_error e = conn.explained(thrown);
            if (began)
                rollback_quietly(conn);
            // Inside the caller's transaction, which the server gave up: the caller runs
            // its whole change again.
            if (!own_transaction && conn.in_transaction() &&
                (e.transaction_conflict() || e.lock_wait_ended()))
                throw;
            if (began && attempts.again_after(e)) {
                ++m_changes_run_again;
                continue;
            }
            // The user's 取消 is no fault of the book's: said once, in the user's terms.
            if (watched && watched->stopped())
                return save_stopped_text;
            if (wait_stopped || attempts.wait_stopped())
                return wait_stopped_text;
            return change_error_text(e);
        }
    }
}

QString ClarquentDoc::write_log_entry(operation& op, const log_spec& log)
{
    jgcaozuo_jilu entry;
    entry.neirong = log.neirong;
    entry.fangshi = log.fangshi;
    entry.caozuo_user = current_operator_name();
    return insert_log_row(op, entry);
}

QString ClarquentDoc::insert_log_row(operation& op, jgcaozuo_jilu& record)
{
    // The entry quotes names as stored, which an earlier program may have stored with half a
    // character: the entry is written whole rather than refuse the change it logs.
    for (QString* text : {&record.caozuo_user, &record.neirong, &record.fangshi, &record.beizhu})
        *text = with_whole_characters(std::move(*text));
    ado::recordset row;
    // The client's clock, whole seconds, as every other date the program writes: a server's
    // session may keep another zone, and would round.
    const QString result = op.insert_identity(
        QStringLiteral("SET NOCOUNT ON ;INSERT INTO  caozuo_jilu (caozuo_user,riqi)  "
                       "VALUES(?,?);  SELECT @@IDENTITY AS 'id' "),
        QStringLiteral("INSERT INTO  caozuo_jilu (caozuo_user,riqi)  VALUES(?,?) "),
        {ado::variant(record.caozuo_user), ado::variant(ado::ole_date::now())},
        QStringLiteral("SELECT * FROM caozuo_jilu WHERE id=?"), record.id, row);
    if (result != result_ok)
        return result;
    record.riqi = variant_to_date(row.collect(u"riqi"));
    row.set_collect(u"caozuo_user", ado::variant(record.caozuo_user));
    row.set_collect(u"neirong", ado::variant(record.neirong));
    row.set_collect(u"fangshi", ado::variant(record.fangshi));
    row.set_collect(u"beizhu", ado::variant(record.beizhu));
    row.update();
    return result_ok;
}

QString ClarquentDoc::write_caozuo_jilu(ClarquentDoc* doc, jgcaozuo_jilu* record,
                                        int own_transaction)
{
    return doc->run_change([record](operation& op) { return insert_log_row(op, *record); },
                           std::nullopt, own_transaction);
}
