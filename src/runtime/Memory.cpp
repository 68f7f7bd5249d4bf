#include "runtime/Memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#endif

#include "runtime/Controls.h"

namespace rt {

#ifdef __GLIBC__
namespace {

constexpr std::uintptr_t kPage = 4096;
// Blocks up to this size come from the heap, where freed memory is kept.
constexpr std::size_t kLargestFromHeap = std::size_t(64) << 20;

void keepFreedMemory()
{
    // Without this, blocks from 128 KB up get mappings of their own, given back when freed,
    // and the top of the heap is given back once 128 KB of it are free.
    mallopt(M_MMAP_THRESHOLD, int(kLargestFromHeap));
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

std::uintptr_t roundUp(std::uintptr_t v, std::uintptr_t to) { return (v + to - 1) & ~(to - 1); }
std::uintptr_t roundDown(std::uintptr_t v, std::uintptr_t to) { return v & ~(to - 1); }

// Has the system map the pages of [from, to): in one call where it can (a page fault of the
// program's own costs about ten times more), otherwise by touching each page.
void makeReady(std::uintptr_t from, std::uintptr_t to)
{
    from = roundUp(from, kPage);
    to = roundDown(to, kPage);
    if (from >= to)
        return;
    static bool systemPopulates = true;
    if (systemPopulates) {
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0)
            return;
        systemPopulates = errno != EINVAL;  // a system without the call
    }
    for (std::uintptr_t at = from; at < to; at += kPage)
        *reinterpret_cast<volatile char*>(at) = 0;
}

}  // namespace
#endif

void readyMemoryAhead(std::size_t bytes)
{
#ifdef __GLIBC__
    keepFreedMemory();
    bytes = std::min(bytes, kLargestFromHeap);
    // A step makes 256 KB ready: about a millisecond page by page, a tenth of it in one call.
    static constexpr std::size_t kStep = std::size_t(256) << 10;
    // The block goes with the last step, or with the steps left when the program ends first.
    auto block = std::make_shared<std::unique_ptr<char, decltype(&std::free)>>(nullptr, &std::free);
    whenIdle([block, bytes] { block->reset(static_cast<char*>(std::malloc(bytes))); });
    // Steps from the block's first whole page, so that none is left between two steps.
    for (std::size_t at = 0; at < bytes; at += kStep)
        whenIdle([block, at, bytes] {
            if (!*block)
                return;
            const auto start = reinterpret_cast<std::uintptr_t>(block->get());
            const std::uintptr_t from = roundUp(start, kPage) + at, end = start + bytes;
            makeReady(from, std::min(from + kStep, end));
        });
    whenIdle([block] { block->reset(); });
#else
    (void)bytes;
#endif
}

}  // namespace rt
