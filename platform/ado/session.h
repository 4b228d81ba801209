#pragma once

#include "platform/ado/database_error.h"
#include "platform/ado/variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ado {

enum class isolation_level { read_committed, serializable };

// One cell of a cell_store as it is held, read without making a variant of it: loaders take a
// number or a text's bytes straight into their records. Valid while the store is unchanged.
class stored_cell {
public:
    vartype type() const { return m_type; }
    // A text as the database gave it (not one a recordset's caller set).
    bool is_text() const { return m_form == form_utf8 || m_form == form_utf16; }
    // The text's bytes: UTF-8, or UTF-16 code units in machine order when utf16().
    bool utf16() const { return m_form == form_utf16; }
    std::string_view bytes() const
    {
        return is_text() ? std::string_view(m_bytes, m_length) : std::string_view();
    }
    // The text decoded; empty for a cell that holds none.
    QString text() const;
    // What the cell reads as a variant.
    variant value() const;

private:
    friend class cell_store;
    enum form : std::uint8_t { form_int, form_real, form_utf8, form_utf16, form_side };

    vartype m_type = VT_EMPTY;
    form m_form = form_int;
    std::uint8_t m_status = 0;
    std::size_t m_length = 0; // of m_bytes
    union {
        std::int64_t m_i = 0;
        double m_d;
        const char* m_bytes;
        const variant* m_side;
    };
};

// The cells of a result. A result may hold millions of cells, so they are kept compactly:
// numbers inline, texts as the bytes the database gave (UTF-8 or UTF-16) in large chunks, and
// only rarer values as full variants; a cell becomes a variant when it is read as one (view()
// reads it in place). Appending never moves what is stored.
class cell_store {
public:
    cell_store() = default;
    cell_store(std::vector<variant> cells);
    cell_store(const cell_store& other);
    cell_store(cell_store&&) noexcept = default;
    cell_store& operator=(const cell_store& other);
    cell_store& operator=(cell_store&&) noexcept = default;

    void push_back(const variant& value);
    void push_int(vartype type, std::int64_t value);
    void push_real(vartype type, double value);
    void push_date(const ole_date& value);
    void push_null();
    void push_utf8(const char* text, std::size_t bytes);  // a VT_BSTR
    void push_utf16(const char16_t* text, std::size_t units); // a VT_BSTR

    variant operator[](std::size_t i) const { return view(i).value(); }
    stored_cell view(std::size_t i) const;
    void set(std::size_t i, const variant& value);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Forgets every cell but keeps the memory for the next ones.
    void clear();

private:
    using form = stored_cell::form;
    static constexpr form form_int = stored_cell::form_int, form_real = stored_cell::form_real,
                          form_utf8 = stored_cell::form_utf8, form_utf16 = stored_cell::form_utf16,
                          form_side = stored_cell::form_side;
    struct cell {
        vartype type;
        std::uint8_t status;
        form kind;
        std::uint32_t length;
        union {
            std::int64_t i;
            double d;
            struct {
                std::uint32_t chunk;
                std::uint32_t offset;
            } at;
        };
    };
    static_assert(sizeof(cell) == 16);

    static constexpr std::size_t shift = 12;
    static constexpr std::size_t block_size = std::size_t(1) << shift;
    static constexpr std::size_t mask = block_size - 1;
    static constexpr std::size_t chunk_bytes = std::size_t(1) << 20;

    cell& append();
    cell& at(std::size_t i) { return m_blocks[i >> shift][i & mask]; }
    const cell& at(std::size_t i) const { return m_blocks[i >> shift][i & mask]; }
    void store_bytes(cell& c, const void* data, std::size_t bytes);
    const char* bytes_of(const cell& c) const;

    std::vector<std::unique_ptr<cell[]>> m_blocks;
    std::size_t m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_big_chunks = 0; // chunks holding one long text each, freed by clear()
    static constexpr std::size_t no_chunk = std::size_t(-1);
    std::size_t m_current_chunk = no_chunk; // the chunk short texts go into
    std::size_t m_chunk_used = 0;
    std::vector<variant> m_side;
};

struct result_table;

// Rows of a result still to be read from the database. A recordset that reads forward asks for
// them a batch at a time, so a large result never sits in memory whole; before the connection
// runs anything else the provider fetches every remaining row, so what a recordset shows is
// always what its statement read, whatever runs afterwards.
class row_cursor {
public:
    virtual ~row_cursor() = default;
    // Puts up to max_rows further rows into the table it belongs to, after dropping the rows the
    // table holds when discard is set. False when no further row came.
    virtual bool fetch(std::size_t max_rows, bool discard) = 0;
    // No further row will come and none was lost: false after a failed read, whose failure the
    // next fetch throws.
    virtual bool exhausted() const = 0;
    // The table the rows go into; set once the table has its final place.
    virtual void attach(result_table* table) = 0;
};

// The rows of one result set, fully fetched. Cells are row-major. When the rows come from one
// table whose rows can be located again, base_table names it and key_cells holds, per row, the
// values of key_names (not among the visible columns when the key is the file database's rowid).
struct result_table {
    std::vector<QString> columns;
    cell_store cells;
    QString base_table;
    std::vector<QString> key_names;
    std::vector<variant> key_cells;
    long long rows_affected = -1; // of the last statement that returned no rows
    // With a cursor, the table holds rows first_row.. of the result and the cursor has the rest.
    std::size_t first_row = 0;
    std::shared_ptr<row_cursor> cursor;

    // The rows held now.
    std::size_t row_count() const { return columns.empty() ? 0 : cells.size() / columns.size(); }

    // Lets go the rows held (a cursor's rows passed); the next ones read follow them.
    void drop_rows_held()
    {
        first_row += row_count();
        cells.clear();
        key_cells.clear();
    }
};

// What a provider offers the connection. Every call throws database_error on failure.
class session {
public:
    virtual ~session() = default;

    // Asked while a change waits for another program's lock whether to go on waiting: the
    // caller keeps its window alive there. False gives the wait up.
    using wait_check = std::function<bool()>;

    // A transaction that changes. Begun inside another on the file database, it is a savepoint
    // of that one: its commit keeps its work for the outer one to commit, its rollback undoes
    // its work alone. Where writers lock the whole database (SQLite) it takes the
    // write lock first: held by another program, it waits in short steps, asking keep_waiting
    // (when given) between them, up to the busy timeout; then, or when keep_waiting says stop,
    // it fails with database_error::locked_by_another and no transaction begun.
    virtual void begin(isolation_level level, const wait_check& keep_waiting) = 0;
    // A transaction that only reads. Where writers lock the whole database (SQLite) it takes
    // no write lock, so it neither waits for a writer nor holds one up.
    virtual void begin_read(isolation_level level) { begin(level, {}); }
    // A commit that fails rolls back before it throws: no transaction is left open. One that
    // waited as long as the busy timeout for other programs to stop reading the book (SQLite
    // with a rollback journal) fails with database_error::locked_by_another.
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool in_transaction() const = 0;

    // Runs a statement or a batch with '?' placeholders bound in order. Returns the last result
    // set that has columns, or an empty table (no columns) when no statement returned rows.
    // With streaming, a provider may leave the rows of that last result set to a cursor.
    virtual result_table execute(const QString& sql, const std::vector<variant>& params,
                                 bool streaming = false) = 0;
    // Runs statements exactly as written, untranslated and never split but where the database's
    // own parser ends a statement (a trigger's body keeps its inner ';'): the stored declaration
    // of a schema object made again. A provider that translates nothing it is sent runs it as
    // execute does.
    virtual void execute_as_written(const QString& sql) { execute(sql, {}); }

    // Writes the given columns of the row located by key; throws when no row or more than one
    // row was changed.
    virtual void update_row(const QString& table, const std::vector<QString>& key_names,
                            const std::vector<variant>& key_values,
                            const std::vector<QString>& columns,
                            const std::vector<variant>& values) = 0;

    // Deletes the row located by key; throws when no row or more than one row was deleted.
    virtual void delete_row(const QString& table, const std::vector<QString>& key_names,
                            const std::vector<variant>& key_values) = 0;

    // What locates one row of `table` in a WHERE clause, as its results are keyed: the file
    // database's rowid, else the table's one-column primary key, quoted. Throws when the table
    // has no such key.
    virtual QString row_key_expression(const QString& table) = 0;

    virtual QString provider_name() const = 0;

    // Asked now and then while a statement runs, where the provider can (the file database,
    // every `engine_steps` steps of its engine), so a caller keeps its window alive through one
    // long statement; false stops the statement, which then fails. Empty: nothing is asked.
    using work_tick = std::function<bool()>;
    // Often enough to keep a window alive (a few milliseconds of work), rarely enough to cost
    // nothing measurable.
    static constexpr int work_tick_steps = 100000;
    virtual void set_work_tick(work_tick, int /*engine_steps*/) {}

    // Where the open left the file's journal as it found it: turns it to WAL now (outside a
    // transaction). Nothing where there is no such journal.
    virtual void use_wal() {}

    // A failure as it bears on the connection, asked where it is caught (a row read later may
    // fail outside the provider's calls): one that lost the connection to the server comes
    // back as such (database_error::connection_lost), and the next command outside a
    // transaction opens the connection again.
    virtual database_error explained(const database_error& error) { return error; }

    // The connection's go-on check (connection::set_go_on_check), which a provider that reads a
    // whole result at once asks between its blocks of rows; null or empty: none.
    using go_on_check = std::function<bool()>;
    void watch(const go_on_check* go_on) { m_go_on = go_on; }

protected:
    const go_on_check* go_on() const { return m_go_on && *m_go_on ? m_go_on : nullptr; }

private:
    const go_on_check* m_go_on = nullptr;
};

} // namespace ado
