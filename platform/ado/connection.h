#pragma once

#include "platform/ado/session.h"

#include <QString>

#include <functional>
#include <memory>

namespace ado {

class recordset;

// The database connection. Opened by an ADO-style connection string whose Provider chooses
// the provider: "SQLite" opens an existing database file (Data Source, relative paths taken
// from the base directory), the SQL Server provider names open SQL Server through ODBC and
// FreeTDS, "PostgreSQL" opens PostgreSQL through ODBC and psqlODBC (the same fields: Data
// Source, Initial Catalog, User ID, Password). Every failing call throws database_error.
//
// One thread at a time: a connection, and every recordset read from it, are used by one thread
// at a time (the program uses them on its one GUI thread). The SQLite file is opened without
// SQLite's own mutex (SQLITE_OPEN_NOMUTEX), so nothing guards the handle, its statements or
// its kept statements against two threads at once; a thread of its own opens a connection of
// its own.
class connection {
public:
    enum object_state { state_closed = 0, state_open = 1 };

    connection();
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    // user_id and password, when not empty, override those of the string.
    void open(const QString& connection_string, const QString& user_id = {},
              const QString& password = {});
    // Opens an ODBC data source with a raw ODBC connection string (tests, and drivers other than
    // FreeTDS).
    void open_odbc(const QString& odbc_connection_string);
    void close();

    int state() const { return m_session ? state_open : state_closed; }
    bool is_open() const { return m_session != nullptr; }

    // Directory against which a relative file-database path is resolved.
    void set_base_directory(const QString& dir) { m_base_dir = dir; }

    isolation_level isolation() const { return m_isolation; }
    void set_isolation(isolation_level level) { m_isolation = level; }

    // A change's transaction; keep_waiting as session::begin (the file database asks it while
    // another program holds the write lock).
    void begin_trans(const session::wait_check& keep_waiting = {});
    void begin_read_trans(); // for reading only: see session::begin_read
    void commit_trans();
    void rollback_trans();
    bool in_transaction() const;

    // Runs a statement or batch; the result (possibly without columns) as a recordset.
    recordset execute(const QString& sql, const std::vector<variant>& params = {});
    // Runs a schema object's stored declaration as written (session::execute_as_written).
    void execute_as_written(const QString& sql);
    // The row of `table` (a plain table name) whose key (recordset::row_key) is `key`, as
    // "SELECT * FROM <table>" reads it, so it can be updated or deleted; EOF when no row has it.
    recordset open_row(const QString& table, const variant& key);

    // When set, asked before each statement and between the batches of rows a recordset reads
    // whether to go on, so the caller of a long load can keep its window alive and stop it; a
    // statement or read it stops fails with database_error (DB_E_CANCELED).
    using go_on_check = std::function<bool()>;
    void set_go_on_check(go_on_check check) { m_go_on = std::move(check); }
    const go_on_check& go_on() const { return m_go_on; }
    // Throws when the check says stop.
    void check_go_on() const;

    // session::set_work_tick, on the open session; work_tick() tells it until the session closes.
    // The connection asks it too before each statement (a row's update and delete as well) and
    // before a commit, so a stop is heard at every statement of a change however short, and
    // right up to its commit: a statement it stops fails with database_error (DB_E_CANCELED), a
    // commit it stops rolls back first. `engine_steps`: how often the file database asks it
    // while a statement runs (a test counting the engine's work asks it often).
    void set_work_tick(session::work_tick tick, int engine_steps = session::work_tick_steps);
    const session::work_tick& work_tick() const { return m_tick; }
    // Throws when the tick says stop.
    void check_work_tick() const;

    // The file database: while set, an open leaves the file's journal as it finds it (an older
    // file keeps its rollback journal) until use_wal(). A start whose upgrade is refused or
    // cancelled then leaves every byte of the book as it was.
    void set_wal_after_upgrade(bool later) { m_wal_later = later; }
    // Turns the open file to WAL where its open left it (nothing otherwise, nor on a server).
    void use_wal();

    // The failure as it bears on the connection (session::explained): a lost connection to the
    // server is told as such and opened again before the next command outside a transaction.
    database_error explained(const database_error& error);

    session& current_session(); // throws when closed
    QString provider_name() const;

private:
    static database_error canceled();

    std::unique_ptr<session> m_session;
    QString m_base_dir;
    isolation_level m_isolation = isolation_level::read_committed;
    go_on_check m_go_on;
    session::work_tick m_tick;
    bool m_wal_later = false;
};

} // namespace ado
