#pragma once

// What the process sets first, before anything is written: the heap policy
// (platform/heap_policy.h), and SIGXFSZ ignored, so that a write past the file-size limit
// (ulimit -f) fails with EFBIG and is told as any failed write is (an export's "file too
// large"), where the signal's default would end the program.
void start_process();
