#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace shared {

// Large blocks (a big catalogue's key sets, several MB each) are taken from the system and
// handed back whole. By default glibc raises that threshold after the first such block is
// freed, and later ones stay resident after use: 15 MB more at the start of a catalogue of
// a million entries.
inline void handLargeBlocksBackToTheSystem()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace shared
