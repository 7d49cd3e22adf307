// BMP file images for the image tests: a 40-byte header, the colour table, the pixel rows.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

namespace printerkit::testing {

using Bytes = std::vector<BYTE>;

inline void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// `palette` entries as 0x00RRGGBB (stored B, G, R, 0); `pixels` as stored, bottom row first.
inline Bytes bmp(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression,
                 const std::vector<std::uint32_t>& palette, const Bytes& pixels)
{
    const std::size_t offset = 54 + 4 * palette.size();
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(offset + pixels.size()));
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<BYTE>(bits);
    put32(b, 30, compression);
    put32(b, 34, static_cast<std::uint32_t>(pixels.size()));
    put32(b, 46, static_cast<std::uint32_t>(palette.size()));   // colours used
    for (std::size_t i = 0; i < palette.size(); ++i) put32(b, 54 + 4 * i, palette[i]);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

}   // namespace printerkit::testing
