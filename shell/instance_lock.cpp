#include "shell/instance_lock.h"

#include <QDir>
#include <QLockFile>

instance_lock::instance_lock(const QString& directory)
    : m_lock(std::make_unique<QLockFile>(QDir(directory).filePath(file_name())))
{
    // A running instance may hold the lock for days: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
}

instance_lock::~instance_lock() = default;

bool instance_lock::acquire()
{
    return m_lock->tryLock(0);
}

QString instance_lock::file_name()
{
    return QStringLiteral("AXJDBWGGGWILT3LWCDHID2.lock");
}
