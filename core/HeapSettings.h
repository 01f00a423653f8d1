#pragma once
// The heap settings of the process, made once at start-up (main() and the benchmark programs).

namespace tallora {

// The sizes the heap settings use: a freed block below kHeapMmapThreshold is served from the
// heap, and the top of the heap is given back to the system only once more than
// kHeapTrimThreshold of it is free.
inline constexpr int kHeapMmapThreshold = 4 * 1024 * 1024;
inline constexpr int kHeapTrimThreshold = 8 * 1024 * 1024;

// Keeps freed memory at the top of the heap for the next allocation instead of giving it back to
// the system each time. The processing of an employee frees and takes again more than glibc's
// usual trim threshold (128 KiB) at the heap's top, and each trim and regrowth is a system call:
// for a small organisation that was most of the run. Allocations past kHeapMmapThreshold still
// get pages of their own, given back when freed. Without glibc it does nothing. Returns whether
// the settings were taken.
bool SetHeapThresholds();

} // namespace tallora
