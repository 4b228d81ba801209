#include "platform/heap_policy.h"

#include <malloc.h>

void keep_freed_heap()
{
    // Blocks up to 64 MB come from the heap, and the heap's top is given back only beyond 256 MB.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void give_back_freed_heap()
{
    malloc_trim(0);
}
