#include "shell/process_start.h"

#include "platform/heap_policy.h"

#include <csignal>

void start_process()
{
    keep_freed_heap();
    std::signal(SIGXFSZ, SIG_IGN);
}
