// RasterToneLib stand-in: a BMP picture to the printer commands that print it, in grey levels.
// One library for the journal viewer (BmpFileToRaster, a file) and the printer services
// (RasterToneLib, the image bytes). Loaded by absolute path as RasterToneLib.so.
//
// Both are two-call: with a null output they store the bytes needed in *count and return 0; with
// an output of at least that size they fill it and store the count; a short output or a bad
// picture returns non-zero and writes nothing.
//
// BmpFileToRaster: the parameter record's first value chooses the form:
//   67 (define under key codes): GS 8 L ... 0x30 0x43 0x30 kc1 kc2 b xL xH yL yH [c plane]...,
//      kc1 = params[1], kc2 = params[2] (0x20 to 0x7E);
//   112 (store and print): GS 8 L ... 0x30 0x70 a bx by c xL xH yL yH plane, one command a plane,
//      then GS ( L 2 0 0x30 0x32; bx = params[1], by = params[2] (1 or 2).
// 16 tones: four bit planes (c 0x31 to 0x34, plane k holding bit k of the level, 0 white to 15
// black; a = 0x34); 2 tones: one plane (c 0x31, a = 0x30), a dot where the level is 8 or more.
//
// RasterToneLib: a 24-bit BI_RGB picture of at most 32768 dots a side, grey quantised to 2..256
// levels and ordered-dithered to dots (README), as GS 8 L ... 0x30 0x70 0x30 bx by 0x31 xL xH yL yH
// rows, then GS 8 L 2 0 0 0 0x30 0x02, for every 256 rows or fewer. params {112, bx 1 or 2, by 1 or
// 2, reserved 0..65535}; mode 0, or 2 for a 203-dpi head (the same bytes).
#pragma once

#include <cstdint>

constexpr std::int32_t RTL_FORM_DEFINE_BY_KEY = 67;
constexpr std::int32_t RTL_FORM_STORE_AND_PRINT = 112;
constexpr std::int32_t RTL_OK = 0;
constexpr std::int32_t RTL_ERR_ARGUMENT = 1;   // null pointer, unknown form, tones, levels, key, scale, mode
constexpr std::int32_t RTL_ERR_IMAGE = 2;      // not a BMP that is taken, a field past the length, too large
constexpr std::int32_t RTL_ERR_SHORT = 3;      // the output is smaller than needed
// The largest picture side converted, in dots: from a file, from the image bytes.
constexpr int RTL_MAX_SIDE = 8192;
constexpr int RTL_MAX_IMAGE_SIDE = 32768;

#define RTL_API extern "C" __attribute__((visibility("default")))

// (UTF-16 BMP path, tones 16 or 2, output or null, in: output size / out: bytes needed or
//  written, parameter record of five values, mode 0 or 2)
RTL_API std::int32_t BmpFileToRaster(const char16_t* bmpPath, std::int32_t tones, std::uint8_t* out,
                                     std::int32_t* count, const std::int32_t* params, std::int32_t mode);
// (BMP file image, its length, levels 2 to 256, output or null, in: output size / out: bytes
//  needed or written, parameter record of four values, mode 0 or 2)
RTL_API std::int32_t RasterToneLib(const std::uint8_t* image, std::int32_t length, std::int32_t levels,
                                   std::uint8_t* out, std::int32_t* outLen, const std::int32_t* params,
                                   std::int32_t mode);
