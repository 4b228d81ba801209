/*
 * Sets the heap policy, then ignores SIGXFSZ, before any writes.
 */
#include "shell/process_start.h"

#include "platform/heap_policy.h"

#include <csignal>

void start_process()
{
    apply_heap_policy();
    std::signal(SIGXFSZ, SIG_IGN);
}
