#pragma once
#include <cstddef>

namespace rt {

// Once the program waits for the user: makes `bytes` of memory ready (see base/Memory.h), a run
// of pages at a time in steps given to whenIdle.
void readyMemoryAhead(std::size_t bytes);

}  // namespace rt
