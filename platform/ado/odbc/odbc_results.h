#pragma once

#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ado::odbc {

// How a result is read. With blocks, a result whose columns all have a fixed width or a declared
// text length is fetched a block of rows at a time; with utf8_texts as well (for psqlODBC, whose
// client encoding is UTF-8), the texts of such a block come as UTF-8 bytes when the program runs
// in a UTF-8 locale, else as UTF-16. go_on, when given, is asked between blocks
// of a whole read; a read it stops fails with DB_E_CANCELED. key_names, when given, are the
// primary key columns of base_table: a result that has them all carries their values per row.
struct read_options {
    bool blocks = false;
    bool utf8_texts = false;
    // A block-read result longer than a block has its further blocks fetched on a thread of its
    // own, a few blocks ahead, while the rows before them are taken (a cursor's rows). A wait
    // for that thread (for its next block, or for its fetch under way when the reader goes
    // early) asks may_go_on (the connection's go-on check as it is then: a cursor is read over
    // many checks) every few tens of milliseconds, so the window stays alive while a slow
    // server answers; a wait for a block it stops fails with DB_E_CANCELED.
    bool read_ahead = false;
    std::function<bool()> may_go_on;
    const session::go_on_check* go_on = nullptr;
    QString base_table;
    std::vector<QString> key_names;
};

// Reads every result of an executed statement or batch (first_rc is what SQLExecute or
// SQLExecDirect returned), walking them with SQLMoreResults: the last result with columns is
// returned, fully fetched, with the row count of the last result without columns. An error in
// any statement of the batch throws database_error naming sql.
result_table read_results(SQLHSTMT statement, SQLRETURN first_rc, const QString& sql,
                          const read_options& options = {});

// One cell of the current row, converted by the column's SQL type: integers VT_I4 (VT_I8 out
// of 32-bit range), float and real VT_R8, decimal, numeric and money VT_DECIMAL, dates and
// times VT_DATE, bit VT_BOOL, binary a blob, NULL VT_NULL, and everything else the whole text
// as VT_BSTR (read in pieces).
variant read_cell(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT sql_type);

// The rows of a statement's current result, read into a result_table as asked: a block of rows
// at a time into arrays bound by column where every column allows it (see read_options), else
// row by row. It binds the statement's columns for as long as it lives, and holds the place the
// driver writes the block's row count to: it never moves. Reading ahead, the thread that fetches
// is the only one to use the statement until the reader has the last block or goes.
class row_reader {
public:
    // Describes the result's columns (count of them) into t, and finds t's row keys.
    row_reader(SQLHSTMT statement, SQLSMALLINT count, const QString& sql,
               const read_options& options, result_table& t);
    ~row_reader();
    row_reader(const row_reader&) = delete;
    row_reader& operator=(const row_reader&) = delete;

    // Appends up to max_rows further rows to t; the rows appended (0: the result has no more).
    std::size_t read(result_table& t, std::size_t max_rows);
    // Whether the driver said the result has no further row.
    bool at_end() const { return m_at_end; }

    struct column;

private:
    // A fetched block in its slot of the arena.
    struct block {
        std::size_t rows = 0;
        bool filled = false; // fetched and not yet taken
        bool last = false; // the result ended here (no rows), or failed
        std::exception_ptr failed;
    };

    bool bind_blocks();
    void push_row(result_table& t, std::size_t block_row);
    // Fetches the next rows into the slot; false at the result's end.
    bool fetch_block(std::size_t slot, std::size_t& rows);
    // Makes the next block the current one; false at the result's end.
    void bind_columns();
    bool next_block();
    void read_ahead(); // the fetching thread
    void stop_reading_ahead();
    // Whether the reader's go-on check (when it has one) lets the read go on.
    bool may_go_on() const;
    // The room a bound text keeps for its terminating null.
    SQLLEN text_end_bytes() const { return m_utf8 ? 1 : SQLLEN(sizeof(SQLWCHAR)); }

    SQLHSTMT m_st;
    QString m_sql;
    std::vector<column> m_columns;
    bool m_utf8 = false; // bound texts come as UTF-8 bytes
    bool m_read_ahead = false;
    bool m_blocks = false; // fetched a block at a time
    std::vector<char> m_arena; // the slots of blocks, one after another
    std::size_t m_slot_bytes = 0;
    SQLULEN m_bind_offset = 0; // of the slot the next fetch fills
    SQLULEN m_fetched = 0; // rows of the last fetch
    std::size_t m_slot = 0; // of the current block
    std::size_t m_rows = 0; // of the current block
    std::size_t m_next = 0; // the next row of that block to take
    bool m_at_end = false;
    std::vector<std::size_t> m_key_at; // of the key columns among the result's
    std::function<bool()> m_may_go_on;

    std::thread m_ahead;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    std::vector<block> m_slots;
    std::size_t m_ahead_slot = 0; // the slot the thread fills next
    bool m_stop = false;
    bool m_ahead_ended = false; // the thread has left its loop
};

} // namespace ado::odbc
