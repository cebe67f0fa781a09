#pragma once
#include <cstddef>

// How the process's allocator is tuned. The program's entry calls these once,
// before any thread starts (the arena limit applies to arenas made later).
namespace gp {

// All threads allocate from one arena. glibc otherwise gives each thread that
// meets contention an arena of its own, and memory one thread frees stays in
// its arena, unusable by the others: for a few threads that mostly wait, the
// spare arenas cost more memory than the lock they avoid.
void shareOneAllocatorArena();

// By default glibc maps every block above a small threshold afresh and unmaps
// it when freed, so a window drawn again (its canvas groups and masks, several
// megabytes each) pays a page fault for every 4 KiB of them, every frame: on a
// virtual machine that is a hundred milliseconds a frame. Keeping blocks up to
// 32 MiB in the heap, and up to 64 MiB of free heap before giving it back, lets
// frames reuse the same memory. Only worth it where windows are drawn.
void keepFrameBuffersInHeap();

// Returns the free pages inside the heap to the system (glibc's malloc_trim):
// after a long piece of work, whose memory is freed but scattered among what
// stays, the process keeps only the pages still in use.
void giveBackFreeHeap();

// Bytes of the heap that are free but kept by the allocator: how much
// giveBackFreeHeap would be worth (an upper bound: parts of pages in use
// stay).
std::size_t freeHeapBytes();

}  // namespace gp
