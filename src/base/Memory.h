#pragma once
// Memory ready before the program needs it. The first touch of each page of memory waits for
// the system (on a virtual machine about 15 microseconds a page: a millisecond for each 256 KB),
// which otherwise falls on the first rows read and the first windows built. Having the system map
// a run of pages in one call costs about a tenth of that. Once memory has been made ready, memory
// the program frees stays with it rather than going back to the system, so that what was made
// ready, and what closed windows free, is taken again without that wait.
#include <cstddef>

namespace base {

// From now on, blocks up to 64 MB come from the heap of the thread that asks (not from mappings
// of their own, given back when freed), and each heap keeps up to 256 MB freed at its top.
void keepFreedMemory();

// Has the system map the whole pages of [from, to): in one call where it can; otherwise each page
// is touched when `orTouch` is set (a write that leaves its bytes as they are) and left alone if not.
// Returns whether the pages are mapped now.
bool makeReady(void* from, void* to, bool orTouch);

// Makes `bytes` of the calling thread's heap ready now, where the system maps a run of pages in
// one call (about 2.5 ms for 8 MB), and returns true; elsewhere it does nothing and returns false.
bool readyMemoryNow(std::size_t bytes);

}  // namespace base
