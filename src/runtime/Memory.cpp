#include "runtime/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/Memory.h"
#include "runtime/Controls.h"

namespace rt {

void readyMemoryAhead(std::size_t bytes)
{
    if (base::readyMemoryNow(bytes))
        return;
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
            char* const firstPage = reinterpret_cast<char*>((start + 4095) & ~std::uintptr_t(4095));
            char* const end = block->get() + bytes;
            if (firstPage + at < end)
                base::makeReady(firstPage + at, std::min(firstPage + at + kStep, end), true);
        });
    whenIdle([block] { block->reset(); });
}

}  // namespace rt
