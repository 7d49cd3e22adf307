// Large buffers: a hint to the system that a buffer of some megabytes is filled soon and at once.
#pragma once

#include <cstddef>

namespace plat {

// Asks for large pages for the 2 MiB pages of [p, p + n) where the system gives them on request;
// nothing happens for smaller spans or elsewhere. A page the span covers but for a few bytes at
// either end (the allocation's own header or rounding) counts as covered. Before the pages are
// first touched it saves a fresh process most of its page faults.
void adviseLargePages(void* p, std::size_t n);

// The capacity to reserve for n bytes so that the allocation fills whole 2 MiB pages: the C
// library then maps it on a large-page boundary, and every page of it can be a large one. n itself
// below 2 MiB.
std::size_t largePageCapacity(std::size_t n);

// Resizes an empty contiguous buffer (vector, string) to n zero bytes, its storage advised first.
template <class Buffer> void resizeLarge(Buffer& buffer, std::size_t n)
{
    buffer.reserve(largePageCapacity(n));
    adviseLargePages(buffer.data(), buffer.capacity());
    buffer.resize(n);
}

}   // namespace plat
