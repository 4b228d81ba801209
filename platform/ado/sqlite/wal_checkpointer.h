#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ado::sqlite {

// Copies a book's WAL back into its file on a thread of its own, through a connection of its
// own, in place of the copy SQLite makes inside the commit that grows the WAL past its size.
// A long change's commit so returns as soon as its pages are in the WAL: its caller (a window
// showing the save's progress) is asked right up to the commit and never waits for the copy
// afterwards, which takes as long as writing the whole change again. SQLite lets the copy and
// the connection's next reads and changes share the file. When no thread can be started, the
// copy is made in the commit, as SQLite makes it.
class wal_checkpointer {
public:
    // Takes over db's WAL hook.
    explicit wal_checkpointer(sqlite3* db);
    // Waits for a copy under way (db is closed after this).
    ~wal_checkpointer();
    wal_checkpointer(const wal_checkpointer&) = delete;
    wal_checkpointer& operator=(const wal_checkpointer&) = delete;

    // The WAL's pages past which a commit asks for the copy: SQLite's own.
    static constexpr int copy_after_pages = 1000;

private:
    static int committed(void* self, sqlite3* db, const char* name, int pages);
    void run(); // the thread

    std::string m_file;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    bool m_due = false;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace ado::sqlite
