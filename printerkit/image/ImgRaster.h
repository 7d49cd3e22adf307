// A picture to raster blocks as the printer service prints a bitmap: the printed size from the
// station's head and image resolutions, the pixel limit, the conversion's method and brightness
// from the device options, the 1-bit result loaded into the BMP converter and cut into blocks of
// at most the station's raster rows.
#pragma once

#include "printerkit/image/CPtrTransBitmap.h"
#include "printerkit/image/ImgLoad.h"

#include <optional>
#include <string>
#include <vector>

namespace printerkit {

// The largest scaled picture printed: 2015 x 2015 pixels.
constexpr LONG kImgMaxPrintPixels = 4060225;
constexpr LONG kImgAsIs = -11;   // the requested width "as the picture is"

// The printed size in dots and the picture's size after scaling.
struct ImgPrintSize {
    LONG width = 0, height = 0;
    LONG targetWidth = 0, targetHeight = 0;
};

// Each picture pixel becomes sx x sy dots (sx = dx / rx, sy = dy / ry, at least 1), and the printed
// size is a whole multiple of the steps, never larger than asked. dx, dy: the head's resolutions;
// rx, ry: the image resolutions of the method. Any resolution 0 leaves the printed size 0 and the
// target the picture's own.
ImgPrintSize ImgCalcPrintSize(LONG imageWidth, LONG imageHeight, LONG requestedWidth, LONG dx, LONG dy,
                              LONG rx, LONG ry);

// What the conversion takes from the device options and the station.
struct ImgRasterSettings {
    LONG requestedWidth = kImgAsIs;   // dots, or kImgAsIs
    // option 14: 1 error diffusion, 2 grey levels, 3 scaling only, any other ordered dither
    LONG halftone = -1;
    LONG brightness = 3;   // option 15: 1..5, else 3
    LONG printSpeed = 0;   // non-zero forces the grey levels
    LONG dx = 203, dy = 203, rx = 203, ry = 203;
    LONG rowsPerBlock = 2000;   // the station's raster rows
};

struct ImgRasterResult {
    ImgPrintSize size;
    LONG widthDots = 0;              // of the raster rows
    std::vector<CStringEx> blocks;   // at most rowsPerBlock rows each
};

// Whether the road prints the picture as it is, scaled only (halftone 3, or a 1-bit picture):
// then no working image is made, and only 1, 4 and 8 bits per pixel give raster rows.
bool ImgPrintsAsItIs(const BYTE* data, std::size_t size, bool jpeg, const ImgRasterSettings& settings);

// The road for a file image in memory (BMP of any depth, or JPEG when `jpeg`). nullopt with
// *extended 206 for a picture larger than the limit, 207 for bytes that are no picture or give no
// raster rows.
std::optional<ImgRasterResult> ImgToRaster(const BYTE* data, std::size_t size, bool jpeg,
                                           const ImgRasterSettings& settings, LONG* extended);
// The same for a file image the caller hands over (no copy of it is made).
std::optional<ImgRasterResult> ImgToRaster(ImgBlock file, bool jpeg, const ImgRasterSettings& settings,
                                           LONG* extended);

}   // namespace printerkit
