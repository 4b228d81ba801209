#pragma once

// The heap policy of the program and of every benchmark (which measure what the program does).
//
// Reports build and free tens of megabytes of page model at every 统计; by default the C library
// hands large freed blocks back to the system and the next build faults them in again, page by
// page, which costs as much as the build itself on some machines: freed memory is kept for the
// next build instead. And a load of a long list fills a fresh heap of a few hundred megabytes
// (after a list screen gave its heap back): in pages of 4 KB that is tens of thousands of page
// faults, which on some virtual machines take longer than the load; the heap asks for huge pages.

// The C library takes the huge-pages setting only from the environment when a process starts,
// so the process starts itself again once with it, from its own program file under the name it
// was started by, so that it keeps its name (carrying on as it is when that fails, when its file
// was replaced since, when whoever started it set the tunable, or in a secure-execution start,
// whose tunables the C library may drop). It starts itself again at most once: the restarted process knows itself
// by a variable of its own, not by the tunable, and on finding it puts GLIBC_TUNABLES back as
// the user gave it and drops that variable, so the programs it starts (the spreadsheet
// opener, any other) inherit neither. Call it first thing in main, before any thread or
// file exists: everything before it runs twice.
void start_again_with_huge_pages();

// Keeps freed blocks for the next build (call early in main, after the above).
void apply_heap_policy();

// Hands the heap's free memory back to the system now: for a screen that held a list of a
// size no report reuses, once the list is gone.
void give_back_freed_heap();
