// Every allocation of a benchmark program counted: the bytes asked for and the number of calls.
// The header replaces the global operator new and delete, so exactly one source of a program
// includes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::size_t> g_allocatedBytes{0};
inline std::atomic<std::size_t> g_allocations{0};

}   // namespace bench

void* operator new(std::size_t n)
{
    bench::g_allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is its match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
