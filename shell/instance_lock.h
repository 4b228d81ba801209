#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The single-instance guard: a lock file named after the program's mutex name in a directory
// shared by the user's processes. The lock is held from a successful acquire() until the
// object goes; a lock left by a process that died is taken over.
class instance_lock {
public:
    explicit instance_lock(const QString& directory);
    ~instance_lock();
    instance_lock(const instance_lock&) = delete;
    instance_lock& operator=(const instance_lock&) = delete;

    // False when another live process holds the lock.
    bool acquire();

    static QString file_name(); // "AXJDBWGGGWILT3LWCDHID2.lock"

private:
    std::unique_ptr<QLockFile> m_lock;
};
