#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace ado {

// Common result codes carried by database errors.
constexpr std::int32_t E_FAIL_CODE = std::int32_t(0x80004005u);
constexpr std::int32_t DB_E_ERRORSINCOMMAND = std::int32_t(0x80040E14u);
constexpr std::int32_t DB_E_NOTFOUND = std::int32_t(0x80040E19u);   // row not located
constexpr std::int32_t DB_E_CONNECTION = std::int32_t(0x80004005u);
constexpr std::int32_t DB_E_INTEGRITY = std::int32_t(0x80040E2Fu);
constexpr std::int32_t DB_E_NOTSUPPORTED = std::int32_t(0x80040E53u);
constexpr std::int32_t DB_E_BADARGUMENT = std::int32_t(0x800A0BB9u);
constexpr std::int32_t DB_E_EOF = std::int32_t(0x800A0BCDu);         // no current record
constexpr std::int32_t DB_E_ITEMNOTFOUND = std::int32_t(0x800A0CC1u); // no such column
constexpr std::int32_t DB_E_CLOSED = std::int32_t(0x800A0E78u);       // object closed
constexpr std::int32_t DB_E_CANCELED = std::int32_t(0x80040E4Eu);     // stopped by its caller

// An error raised by the database layer. It is thrown out of connection, command and
// recordset calls; the data layer catches it at the edge of each operation and turns it into a
// result text, so it never crosses into the screens.
class database_error : public std::exception {
public:
    database_error(QString source, QString description, std::int32_t code = E_FAIL_CODE,
                   QString help_file = {});
    // An error the server described with a SQLSTATE (ODBC), and the server's own number for it
    // (the driver's native error; 0 when none).
    static database_error with_sqlstate(QString source, QString description, std::int32_t code,
                                        QString sqlstate, std::int32_t native_error = 0);
    // The database was locked by another program (a writer on a file database) for as long as
    // the call waited, or the waiting was given up: nothing was done.
    static database_error locked_by_another(QString source, QString description);
    // An INSERT into `table` found no key left to give: the table's largest key, or the counter
    // of the keys it gave (kept after its rows are deleted), is at the end of the key range.
    static database_error keys_used_up(QString source, QString description, QString table,
                                       std::int32_t code = E_FAIL_CODE, QString sqlstate = {});

    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    std::int32_t code() const { return m_code; }
    const QString& help_file() const { return m_help_file; }
    bool locked_by_another() const { return m_locked; }
    // The table of keys_used_up; empty for every other error.
    const QString& keys_used_up_in() const { return m_keys_used_up_in; }
    // The server gave the transaction up for another one made at the same time (a serialization
    // failure or a deadlock, SQLSTATE 40001 or 40P01): nothing of it stays, and the whole
    // transaction, run again, may well succeed.
    bool transaction_conflict() const;
    // A statement waited for a lock another connection holds as long as the server lets one
    // statement wait (SQLSTATE 55P03: its lock timeout, a short step): the transaction is to be
    // given up and run again once the lock is free.
    bool lock_wait_ended() const;
    // The connection to the server was lost (SQLSTATE class 08): the provider opens it again
    // before the next command outside a transaction.
    bool connection_lost() const;
    // The connection broke while a call was on its way (SQLSTATE 08S01), as against a server
    // that could not be reached at all: what the call sent may or may not have taken effect.
    bool connection_cut() const;
    const QString& sqlstate() const { return m_sqlstate; }
    std::int32_t native_error() const { return m_native_error; }

    // The system's message for the result code, without a trailing line break.
    QString error_message() const { return system_message(m_code); }
    static QString system_message(std::int32_t code);

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_source;
    QString m_description;
    std::int32_t m_code;
    QString m_help_file;
    bool m_locked = false;
    QString m_sqlstate;
    QString m_keys_used_up_in;
    std::int32_t m_native_error = 0;
    QByteArray m_what;
};

} // namespace ado
