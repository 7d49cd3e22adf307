// Large buffers: a hint to the system that a buffer of some megabytes is filled soon and at once.
#pragma once

#include <cstddef>

namespace plat {

// Asks for large pages for the whole 2 MiB pages inside [p, p + n) where the system gives them on
// request; nothing happens for smaller spans or elsewhere. Before the pages are first touched it
// saves a fresh process most of its page faults.
void adviseLargePages(void* p, std::size_t n);

// Resizes an empty contiguous buffer (vector, string) to n zero bytes, its storage advised first.
template <class Buffer> void resizeLarge(Buffer& buffer, std::size_t n)
{
    buffer.reserve(n);
    adviseLargePages(buffer.data(), buffer.capacity());
    buffer.resize(n);
}

}   // namespace plat
