#include "printerkit/image/ImgRaster.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/image/ImgConvert.h"
#include "printerkit/image/LittleEndian.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

namespace printerkit {

using namespace plat::opos;

ImgPrintSize ImgCalcPrintSize(LONG imageWidth, LONG imageHeight, LONG w, LONG dx, LONG dy, LONG rx, LONG ry)
{
    const std::int64_t W = imageWidth & 0xFFFF, H = imageHeight & 0xFFFF;
    ImgPrintSize s;
    s.targetWidth = static_cast<LONG>(W);
    s.targetHeight = static_cast<LONG>(H);
    if (rx == 0 || ry == 0 || dx == 0 || dy == 0 || W == 0) return s;
    if (w == kImgAsIs) {
        s.width = static_cast<LONG>(W * dx / rx);
        s.height = static_cast<LONG>(H * dy / ry);
        return s;
    }
    std::int64_t height = std::max<std::int64_t>((H * w / W) * dy / dx, 1);
    // Dots per pixel across and along the paper, each by its own head resolution; a head coarser
    // than the picture's resolution still takes one dot per pixel.
    const std::int64_t sx = std::max<std::int64_t>(dx / rx, 1), sy = std::max<std::int64_t>(dy / ry, 1);
    const std::int64_t tw = std::max<std::int64_t>(w / sx, 1), th = std::max<std::int64_t>(height / sy, 1);
    std::int64_t width = w;
    if (sx * tw < width) width = sx * tw;
    if (sy * th < height) height = sy * th;
    s.width = static_cast<LONG>(width);
    s.height = static_cast<LONG>(height);
    s.targetWidth = static_cast<LONG>(tw);
    s.targetHeight = static_cast<LONG>(th);
    return s;
}

bool ImgPrintsAsItIs(const BYTE* data, std::size_t size, bool jpeg, const ImgRasterSettings& settings)
{
    const bool oneBit = !jpeg && data && size > 29 && data[28] == 1 && data[29] == 0;
    return settings.halftone == 3 || oneBit;
}

namespace {

// The picture's print size, refused (206) when scaling would pass the pixel limit.
std::optional<ImgPrintSize> printSize(LONG width, LONG height, const ImgRasterSettings& in, LONG& ext)
{
    const ImgPrintSize size = ImgCalcPrintSize(width, height, in.requestedWidth, in.dx, in.dy, in.rx, in.ry);
    const bool scaled = size.targetWidth != width || size.targetHeight != height;
    if (scaled && std::int64_t{size.targetWidth} * size.targetHeight > kImgMaxPrintPixels) {
        ext = OPOS_EPTR_TOOBIG;
        return std::nullopt;
    }
    return size;
}

// The blocks of the loaded 1-bit (or indexed) picture; a picture that gives no raster rows is no
// picture this road takes.
std::optional<ImgRasterResult> blocksOf(CPtrTransBitmap& bitmap, const ImgPrintSize& size,
                                        const ImgRasterSettings& in, LONG& ext)
{
    ImgRasterResult out;
    out.size = size;
    out.widthDots = bitmap.GetWidth();
    if (bitmap.TransToRaster(out.blocks, std::max<LONG>(in.rowsPerBlock, 1), -1) != OPOS_SUCCESS ||
        out.blocks.empty()) {
        ext = OPOS_EPTR_BADFORMAT;
        return std::nullopt;
    }
    return out;
}

// Scaling only: the picture as it is, stretched by the converter. No working image is made, so a
// large 1-bit picture costs its own bytes only. The raster form takes 1, 4 and 8 bits per pixel.
std::optional<ImgRasterResult> asItIsToRaster(const BYTE* data, std::size_t size, const ImgRasterSettings& in,
                                              LONG& ext)
{
    CPtrTransBitmap bitmap;
    long loadExtended = 0;
    if (!data || size > kImgMaxFileBytes ||
        bitmap.SetBitmap(CStringEx(data, static_cast<int>(size)), static_cast<long>(size), loadExtended) !=
            OPOS_SUCCESS) {
        ext = loadExtended ? static_cast<LONG>(loadExtended) : OPOS_EPTR_BADFORMAT;
        return std::nullopt;
    }
    const long bits = bitmap.GetBitCount();
    if (bits != 1 && bits != 4 && bits != 8) {
        ext = OPOS_EPTR_BADFORMAT;
        return std::nullopt;
    }
    const auto printed = printSize(bitmap.GetWidth(), std::abs(bitmap.GetHeight()), in, ext);
    if (!printed) return std::nullopt;
    bitmap.StretchData(printed->targetWidth, printed->targetHeight, 0);
    return blocksOf(bitmap, *printed, in, ext);
}

// The road itself. `owned`, when given, holds the bytes at data and may be taken over by the
// loading instead of copied.
std::optional<ImgRasterResult> toRaster(const BYTE* data, std::size_t size, ImgBlock* owned, bool jpeg,
                                        const ImgRasterSettings& in, LONG* extended)
{
    LONG scratch = 0;
    LONG& ext = extended ? *extended : scratch;
    ext = 0;
    if (ImgPrintsAsItIs(data, size, jpeg, in)) return asItIsToRaster(data, size, in, ext);
    // A plain 24-bit file image is a working image as it is: it is read where it lies.
    const bool inPlace = !jpeg && ImgIsPlainWorking(data, size);
    std::optional<ImgBlock> working;
    if (jpeg)
        working = ImgDecodeJpeg(data, size);
    else if (!inPlace && owned && size <= kImgMaxFileBytes)
        working = ImgExpandTo24(std::move(*owned));
    else if (!inPlace)
        working = ImgLoadMemory(data, size);
    if (!inPlace && !working) {
        ext = OPOS_EPTR_BADFORMAT;
        return std::nullopt;
    }
    const BYTE* image = inPlace ? data : working->data();
    const std::size_t imageSize = inPlace ? size : working->size();
    const auto printed =
        printSize(static_cast<LONG>(le::u32(image + 18)), static_cast<LONG>(le::u32(image + 22)), in, ext);
    if (!printed) return std::nullopt;
    const LONG black = 0;
    ImgConvertParams p;
    p.width = printed->targetWidth;
    p.height = printed->targetHeight;
    p.inkCount = 1;
    p.inks = &black;
    p.method = in.printSpeed ? 0 : in.halftone == 1 ? 2 : in.halftone == 2 ? 0 : 1;
    p.brightness = in.brightness >= 1 && in.brightness <= 5 ? in.brightness : 3;
    p.levelCount = 2;
    auto converted = ImgConvertWorking(image, imageSize, p);
    if (!converted) {
        ext = OPOS_EPTR_BADFORMAT;
        return std::nullopt;
    }
    const long length = static_cast<long>(converted->size());
    // The converted picture is handed to the converter, not copied.
    CStringEx bytes;
    static_cast<ImgBlock&>(bytes) = std::move(*converted);
    CPtrTransBitmap bitmap;
    long loadExtended = 0;
    if (bitmap.SetBitmap(std::move(bytes), length, loadExtended) != OPOS_SUCCESS) {
        ext = static_cast<LONG>(loadExtended);
        return std::nullopt;
    }
    return blocksOf(bitmap, *printed, in, ext);
}

}   // namespace

std::optional<ImgRasterResult> ImgToRaster(const BYTE* data, std::size_t size, bool jpeg,
                                           const ImgRasterSettings& settings, LONG* extended)
{
    return toRaster(data, size, nullptr, jpeg, settings, extended);
}

std::optional<ImgRasterResult> ImgToRaster(ImgBlock file, bool jpeg, const ImgRasterSettings& settings,
                                           LONG* extended)
{
    return toRaster(file.data(), file.size(), &file, jpeg, settings, extended);
}

}   // namespace printerkit
