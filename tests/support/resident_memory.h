#pragma once

// The process's resident set, and the program's heap policy for a test's span: the tests that
// check that a screen hands long lists' or pages' memory back to the system.

#include "platform/heap_policy.h"

#include <QFile>
#include <QList>

#include <malloc.h>

inline double resident_mb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    return statm.readAll().split(' ').value(1).toDouble() * 4096 / (1 << 20);
}

// The heap policy of the program while this lives (freed blocks kept for the next build), the
// C library's own thresholds again after it, for the tests that follow.
struct heap_policy_scope {
    heap_policy_scope() { apply_heap_policy(); }
    ~heap_policy_scope()
    {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
    heap_policy_scope(const heap_policy_scope&) = delete;
    heap_policy_scope& operator=(const heap_policy_scope&) = delete;
};
