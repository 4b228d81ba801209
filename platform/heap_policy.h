#pragma once

// Reports build and free tens of megabytes of page model at every 统计; by default the C library
// hands large freed blocks back to the system and the next build faults them in again, page by
// page, which costs as much as the build itself on some machines. The program (and every
// benchmark, to measure what the program does) keeps freed memory for the next build instead.
void keep_freed_heap();

// Hands the heap's free memory back to the system now: for a screen that held a list of a
// size no report reuses, once the list is gone.
void give_back_freed_heap();
