#include "platform/base/Memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace plat {

void adviseLargePages(void* p, std::size_t n)
{
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (begin + n) & ~(kLarge - 1);
    if (!p || last <= first) return;
    // Only a hint: where the system has no large pages the buffer is as it was.
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}   // namespace plat
