// The printer services' conversion: a 24-bit BMP file image to dithered raster blocks that the
// printer stores and prints, GS 8 L 0x30 0x70 then GS 8 L 0x30 0x02 for every 256 rows or fewer.
// The export RasterToneLib is this function; it lives in a library of its own so that the fuzz
// target and the tests reach it without loading the module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rastertone {

// The rows of one stored block, and the parameters taken.
constexpr int kBlockRows = 256;
constexpr std::int32_t kMinLevels = 2, kMaxLevels = 256;
constexpr std::int32_t kMaxReserved = 65535;

// The ordered-dither matrix: a dot prints where the darkness, in sixteenths, exceeds the entry.
constexpr std::uint8_t kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The export's contract (RasterToneLib.h): size call with a null out, fill call with *outLen the
// room; RTL_OK or a non-zero RTL_ERR_* code, nothing written on failure.
std::int32_t toneRaster(const std::uint8_t* image, std::int32_t length, std::int32_t levels,
                        std::uint8_t* out, std::int32_t* outLen, const std::int32_t* params,
                        std::int32_t mode);

// A DLE that would start a real-time request (DLE EOT, DLE ENQ, DLE DC4) inside image data
// becomes 0x30, as the services' converter guards its rows.
void guardRealTime(std::uint8_t* data, std::size_t size);

}   // namespace rastertone
