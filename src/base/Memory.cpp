#include "base/Memory.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace base {

namespace {
constexpr std::uintptr_t kPage = 4096;
std::atomic<bool> g_systemPopulates{true};
}  // namespace

void keepFreedMemory()
{
#ifdef __GLIBC__
    // Without this, blocks from 128 KB up get mappings of their own, given back when freed,
    // and the top of a heap is given back once 128 KB of it are free.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

bool makeReady(void* fromPointer, void* toPointer, bool orTouch)
{
#ifdef __GLIBC__
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(fromPointer) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(toPointer) & ~(kPage - 1);
    if (from >= to)
        return true;
    if (g_systemPopulates) {
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0)
            return true;
        if (errno == EINVAL)
            g_systemPopulates = false;  // a system without the call
    }
    if (!orTouch)
        return false;
    for (std::uintptr_t at = from; at < to; at += kPage)
        __atomic_fetch_add(reinterpret_cast<char*>(at), char(0), __ATOMIC_RELAXED);
    return true;
#else
    (void)fromPointer;
    (void)toPointer;
    (void)orTouch;
    return false;
#endif
}

bool readyMemoryNow(std::size_t bytes)
{
    keepFreedMemory();
    char* block = static_cast<char*>(std::malloc(bytes));
    if (!block)
        return false;
    const bool ready = makeReady(block, block + bytes, false);
    std::free(block);
    return ready;
}

}  // namespace base
