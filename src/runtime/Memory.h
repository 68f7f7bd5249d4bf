#pragma once
// Memory ready before the program needs it. The first touch of each page of memory waits for
// the system (on a virtual machine about 16 microseconds a page: a millisecond for each 256 KB),
// which otherwise falls on the first rows read and the first windows built. Once memory has been
// made ready, memory the program frees stays with it rather than going back to the system, so
// that what was made ready, and what closed windows free, is taken again without that wait.
#include <cstddef>

namespace rt {

// Once the program waits for the user: makes `bytes` of memory ready, a run of pages at a time
// in steps given to whenIdle.
void readyMemoryAhead(std::size_t bytes);

}  // namespace rt
