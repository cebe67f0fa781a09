#pragma once
// How the process's allocator treats large blocks. By default glibc maps
// every block above a small threshold afresh and unmaps it when freed, so a
// window drawn again (its canvas groups and masks, several megabytes each)
// pays a page fault for every 4 KiB of them, every frame: on a virtual
// machine that is a hundred milliseconds a frame. Keeping blocks up to
// 32 MiB in the heap, and up to 64 MiB of free heap before giving it back,
// lets frames reuse the same memory. The program's entry calls this once,
// before any thread starts.
namespace gp {

void keepFrameBuffersInHeap();

}  // namespace gp
