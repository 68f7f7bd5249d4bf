#pragma once
#include <cstddef>

namespace rt {

// Once the program waits for the user: makes `bytes` of memory ready (see base/Memory.h). Where
// the system maps a run of pages in one call, all of it at once (about 2.5 ms for 8 MB, less than
// the faults of a list read in fresh memory); elsewhere page by page, 256 KB at a time (about a
// millisecond each) in steps given to whenIdle.
void readyMemoryAhead(std::size_t bytes);

}  // namespace rt
