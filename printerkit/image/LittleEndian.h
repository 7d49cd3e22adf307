// Little-endian fields of the BMP headers.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>

namespace printerkit::le {

inline std::uint32_t u32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
inline std::uint16_t u16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline void put32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
inline void put16(BYTE* p, std::uint16_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

}   // namespace printerkit::le
