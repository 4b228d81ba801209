#include "platform/ado/sqlite/wal_checkpointer.h"

#include "platform/ado/sqlite/sqlite_handles.h"

#include <system_error>

namespace ado::sqlite {

wal_checkpointer::wal_checkpointer(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    m_file = file ? file : "";
    sqlite3_wal_hook(db, &wal_checkpointer::committed, this);
}

wal_checkpointer::~wal_checkpointer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

int wal_checkpointer::committed(void* self, sqlite3* db, const char* name, int pages)
{
    if (pages < copy_after_pages)
        return SQLITE_OK;
    auto* c = static_cast<wal_checkpointer*>(self);
    {
        const std::lock_guard lock(c->m_mutex);
        if (!c->m_thread.joinable() && !c->m_file.empty()) {
            try {
                c->m_thread = std::thread([c] { c->run(); });
            } catch (const std::system_error&) {
            }
        }
        if (c->m_thread.joinable()) {
            c->m_due = true;
            c->m_changed.notify_all();
            return SQLITE_OK;
        }
    }
    // No thread to be had: copied here, as SQLite would.
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void wal_checkpointer::run()
{
    database_handle own;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_due; });
        if (m_quit)
            return;
        m_due = false;
        lock.unlock();
        if (!own) {
            sqlite3* raw = nullptr;
            sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            own.reset(raw);
            sqlite3_busy_timeout(raw, 1000);
            // A connection finds the file's WAL only once it has read from it.
            if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                own.reset();
        }
        // A copy that cannot be made now (the file busy, or gone) is made at a later commit,
        // or by the last connection to close the file.
        if (own)
            sqlite3_wal_checkpoint_v2(own.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        lock.lock();
    }
}

} // namespace ado::sqlite
