// The image-conversion unit: a picture of any depth becomes a small-palette BMP the printer prints
// with one or two inks. It loads the picture, brings it to the requested size, adjusts brightness
// and contrast, reduces it to 16 grey levels or to a 16-colour cube (ordered dither or error
// diffusion) and maps every pixel to an ink or to white.
//
// Result: a whole BMP file image owned by the caller — 1 bit per pixel (entry 0 the ink, entry 1
// white) for one ink, 8 bits with the darker ink, the other ink and white for two. No state
// outlives a call; conversions may run side by side. A large picture is converted on a few
// threads of the call's own, all finished when it returns.
#pragma once

#include "printerkit/image/ImgLoad.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace printerkit {

struct ImgConvertParams {
    LONG width = 0;
    LONG height = 0;
    LONG inkCount = 0;
    const LONG* inks = nullptr;   // COLORREF values: 255 red, 65280 green, 16711680 blue, other black
    LONG method = 1;              // 0 sixteen grey levels, 1 ordered dither, 2 error diffusion
    LONG brightness = 3;          // 1..5; 3 leaves the picture as it is
    LONG levelCount = 2;          // 2 or 256 (checked only)
    LONG reserved = 0;
};

std::optional<ImgBlock> ImgConvertFileToDib(std::string fileName, const ImgConvertParams& params);
std::optional<ImgBlock> ImgConvertMemory(const BYTE* data, std::size_t size, const ImgConvertParams& params);
// The road after loading, on a working image (left as it is).
std::optional<ImgBlock> ImgConvertWorking(const ImgBlock& working, const ImgConvertParams& params);
// The same on a working image's bytes wherever they lie (a plain 24-bit file image mapped, say).
std::optional<ImgBlock> ImgConvertWorking(const BYTE* image, std::size_t size,
                                          const ImgConvertParams& params);

// Per channel (blue, green, red) what a pixel value becomes after the brightness and the level
// stretch: the methods read the pixels through them.
using ImgToneTables = std::array<std::array<BYTE, 256>, 3>;
ImgToneTables ImgBuildToneTables(const ImgBlock& working, LONG brightness);

// The steps, for whoever needs one of them alone.
bool ImgCheckParams(const ImgConvertParams& params);
long ImgIntLog(unsigned n);
std::array<BYTE, 256> ImgBuildGammaTable(LONG level);
ImgBlock ImgResize(const ImgBlock& working, LONG width, LONG height);
void ImgBrightness(ImgBlock& working, LONG level);
void ImgStretchLevels(ImgBlock& working);
// One value 0..15 per pixel, rows bottom-up, width values each.
std::vector<BYTE> ImgToGray16(const ImgBlock& working, const ImgToneTables* tones = nullptr);
std::vector<BYTE> ImgOrderedDither(const ImgBlock& working, const ImgToneTables* tones = nullptr);
std::vector<BYTE> ImgMapNearestColor(const ImgBlock& working, const ImgToneTables* tones = nullptr);
ImgBlock ImgReduceColors(const std::vector<BYTE>& values, LONG width, LONG height,
                         const ImgConvertParams& params);

// The 16-colour cube: index -> (blue, green, red).
struct ImgCubeColour {
    BYTE blue, green, red;
};
const std::array<ImgCubeColour, 16>& ImgCube();

}   // namespace printerkit
