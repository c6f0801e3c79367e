#pragma once

#include <QtGlobal>

// What the kernel and the allocator say about this process's memory.
struct ProcMemory
{
    qint64 rssKiB = 0;  // VmRSS
    qint64 peakKiB = 0; // VmHWM, since start or the last resetPeakRss()
};

ProcMemory readProcMemory();

// Sets the peak (VmHWM) back to the current RSS; false when the kernel does not allow it.
bool resetPeakRss();

// Bytes the allocator has handed out and not yet had back.
qint64 heapInUseBytes();

// Hands free heap pages back to the system, so that RSS growth after this point counts
// what is newly live rather than what lands in memory the allocator already held.
void releaseFreeHeap();
