// The one body of the services' part factories: a part is made only when every argument it
// needs is there, and nothing is made otherwise. A holder (the address of the control's member
// that holds a part) must be given and hold something, a part or object pointer must not be null,
// a name must not be empty; numbers (a station) are passed on unchecked.
#pragma once

#include "platform/base/Types.h"

#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace printerkit {

namespace partcreators {

template <typename T> bool Given(T** holder) { return holder && *holder; }
template <typename T> bool Given(T* pointer) { return pointer != nullptr; }
inline bool Given(const std::u16string& name) { return !name.empty(); }
template <typename T>
    requires std::is_arithmetic_v<T>
bool Given(T)
{
    return true;
}

}   // namespace partcreators

// A new Part of the arguments, or null (nothing made) when one is missing or there is no memory.
template <typename Part, typename... Args> Part* MakePart(Args&&... args)
{
    if (!(partcreators::Given(args) && ...)) return nullptr;
    return new (std::nothrow) Part(std::forward<Args>(args)...);
}

// Whether every argument is there, for the creators whose part comes from elsewhere.
template <typename... Args> bool PartArgumentsGiven(const Args&... args)
{
    return (partcreators::Given(args) && ...);
}

}   // namespace printerkit
