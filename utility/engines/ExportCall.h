// How the managers of C-style engines call their exports. Not part of the public face.
#pragma once

#include "utility/engines/Managers.h"

#include <cstring>
#include <type_traits>

namespace engines_detail {

inline DWORD textLength(const char* s) { return s ? static_cast<DWORD>(std::strlen(s)) : 0; }

// Longer texts than this are no number; the engine's length is not trusted for an allocation.
constexpr DWORD kMaxIntText = 64 * 1024;

// A C-style export is called only with an engine bound and the export found; otherwise the
// manager answers `none`.
template <typename R, typename... Params, typename... Args>
inline R callExport(void* engine, R (*fn)(void*, Params...), std::type_identity_t<R> none, Args... args)
{
    return engine && fn ? fn(engine, args...) : none;
}

}   // namespace engines_detail
