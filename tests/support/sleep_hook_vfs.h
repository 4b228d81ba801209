#pragma once

#include <sqlite3.h>

#include <functional>

// SQLite's default VFS with a hook in its sleep, while the hook lives: a connection opened
// meanwhile sleeps there whenever it waits for another's lock (SQLite's busy handler, the
// provider's own waits), so a test can let a lock go from inside the wait, however slow the
// machine. Made with `sleeps` false it does not sleep at all: a busy timeout, which SQLite
// counts by the sleeps it asks for, then runs out at once, as if the other program had held
// the lock all that while.
class sleep_hook_vfs {
public:
    explicit sleep_hook_vfs(std::function<void()> on_sleep, bool sleeps = true)
        : m_on_sleep(std::move(on_sleep)), m_sleeps(sleeps)
    {
        m_plain = sqlite3_vfs_find(nullptr);
        m_hooked = *m_plain;
        m_hooked.zName = "storeroom_sleep_hook";
        m_hooked.pNext = nullptr;
        m_hooked.xSleep = &sleep;
        current = this;
        sqlite3_vfs_register(&m_hooked, 1);
    }
    ~sleep_hook_vfs()
    {
        sqlite3_vfs_register(m_plain, 1);
        sqlite3_vfs_unregister(&m_hooked);
        current = nullptr;
    }
    sleep_hook_vfs(const sleep_hook_vfs&) = delete;
    sleep_hook_vfs& operator=(const sleep_hook_vfs&) = delete;

private:
    static int sleep(sqlite3_vfs*, int microseconds)
    {
        if (current->m_on_sleep)
            current->m_on_sleep();
        return current->m_sleeps ? current->m_plain->xSleep(current->m_plain, microseconds) : microseconds;
    }

    static inline sleep_hook_vfs* current = nullptr;
    std::function<void()> m_on_sleep;
    bool m_sleeps;
    sqlite3_vfs* m_plain;
    sqlite3_vfs m_hooked;
};
