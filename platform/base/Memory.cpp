#include "platform/base/Memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace plat {

namespace {

constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
// What an allocation adds around its bytes: the C library's header in front, its rounding behind.
constexpr std::uintptr_t kSlack = 64;

}   // namespace

void adviseLargePages(void* p, std::size_t n)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t end = begin + n;
    std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    std::uintptr_t last = end & ~(kLarge - 1);
    if (first - begin > kLarge - kSlack) first -= kLarge;   // starts just above a boundary
    if (end - last >= kLarge - kSlack) last += kLarge;      // ends just below one
    if (!p || n < kLarge || last <= first) return;
    // Only a hint: where the system has no large pages the buffer is as it was.
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::size_t largePageCapacity(std::size_t n)
{
    if (n < kLarge) return n;
    return ((n + kSlack + kLarge - 1) & ~(kLarge - 1)) - kSlack;
}

}   // namespace plat
