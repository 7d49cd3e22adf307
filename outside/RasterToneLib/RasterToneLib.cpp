// BmpFileToRaster reads pictures with the platform's bounded BMP reader; each pixel's level is its
// darkness in sixteen steps. RasterToneLib is the dithering conversion of ToneRaster.cpp.
#include "outside/RasterToneLib/RasterToneLib.h"

#include "outside/RasterToneLib/ToneRaster.h"

#include "platform/base/Strings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t GS = 0x1D;
constexpr std::uint8_t kMonochrome = 0x30, kMultiTone = 0x34, kFirstPlane = 0x31;
constexpr int kBlackFrom = 8;

// 0 white to 15 black.
std::uint8_t levelOf(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int luminance = (299 * r + 587 * g + 114 * b) / 1000;
    return static_cast<std::uint8_t>(((255 - luminance) * 15 + 127) / 255);
}

// The plane of one bit of the levels (bit -1: level 8 or more), rows of (w + 7) / 8 bytes.
Bytes planeOf(const std::vector<std::uint8_t>& levels, int w, int h, int bit)
{
    const size_t rowBytes = static_cast<size_t>((w + 7) / 8);
    Bytes plane(rowBytes * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t l = levels[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
            if (bit < 0 ? l >= kBlackFrom : (l >> bit) & 1)
                plane[static_cast<size_t>(y) * rowBytes + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    return plane;
}

void put16(Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

// GS 8 L with the four-byte length of m fn and data.
Bytes largeGraphics(std::uint8_t fn, const Bytes& data)
{
    const size_t n = data.size() + 2;
    const std::uint8_t head[] = {GS,
                                 '8',
                                 'L',
                                 static_cast<std::uint8_t>(n),
                                 static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n >> 16),
                                 static_cast<std::uint8_t>(n >> 24),
                                 0x30,
                                 fn};
    Bytes b(sizeof head + data.size());
    std::memcpy(b.data(), head, sizeof head);
    if (!data.empty()) std::memcpy(b.data() + sizeof head, data.data(), data.size());
    return b;
}

bool isKeyCode(std::int32_t k) { return k >= 0x20 && k <= 0x7E; }

std::optional<Bytes> convert(const std::optional<plat::gdi::Dib>& dib, std::int32_t tones,
                             const std::int32_t* params, std::int32_t mode, std::int32_t* error)
{
    *error = RTL_ERR_ARGUMENT;
    if (!params || (tones != 16 && tones != 2) || (mode != 0 && mode != 2)) return std::nullopt;
    const std::int32_t form = params[0];
    if (form == RTL_FORM_DEFINE_BY_KEY && !(isKeyCode(params[1]) && isKeyCode(params[2])))
        return std::nullopt;
    if (form == RTL_FORM_STORE_AND_PRINT &&
        !((params[1] == 1 || params[1] == 2) && (params[2] == 1 || params[2] == 2)))
        return std::nullopt;
    if (form != RTL_FORM_DEFINE_BY_KEY && form != RTL_FORM_STORE_AND_PRINT) return std::nullopt;
    *error = RTL_ERR_IMAGE;
    if (!dib || dib->width > RTL_MAX_SIDE || dib->height > RTL_MAX_SIDE) return std::nullopt;
    const int w = dib->width, h = dib->height;
    std::vector<std::uint8_t> levels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            levels[static_cast<size_t>(y) * static_cast<size_t>(w) + x] = levelOf(dib->pixel(x, y));
    const int planes = tones == 16 ? 4 : 1;
    Bytes out;
    if (form == RTL_FORM_DEFINE_BY_KEY) {
        Bytes data{0x30, static_cast<std::uint8_t>(params[1]), static_cast<std::uint8_t>(params[2]),
                   static_cast<std::uint8_t>(planes)};
        put16(data, w);
        put16(data, h);
        for (int p = 0; p < planes; ++p) {
            data.push_back(static_cast<std::uint8_t>(kFirstPlane + p));
            Bytes plane = planeOf(levels, w, h, planes == 1 ? -1 : p);
            data.insert(data.end(), plane.begin(), plane.end());
        }
        out = largeGraphics(0x43, data);
    } else {
        for (int p = 0; p < planes; ++p) {
            Bytes data{planes == 1 ? kMonochrome : kMultiTone, static_cast<std::uint8_t>(params[1]),
                       static_cast<std::uint8_t>(params[2]), static_cast<std::uint8_t>(kFirstPlane + p)};
            put16(data, w);
            put16(data, h);
            Bytes plane = planeOf(levels, w, h, planes == 1 ? -1 : p);
            data.insert(data.end(), plane.begin(), plane.end());
            Bytes command = largeGraphics(0x70, data);
            out.insert(out.end(), command.begin(), command.end());
        }
        out.insert(out.end(), {GS, '(', 'L', 2, 0, 0x30, 0x32});
    }
    *error = RTL_OK;
    return out;
}

std::int32_t deliver(const std::optional<Bytes>& bytes, std::int32_t error, std::uint8_t* out,
                     std::int32_t* count)
{
    if (!bytes) return error;
    if (bytes->size() > 0x7FFFFFFF) return RTL_ERR_IMAGE;
    const auto need = static_cast<std::int32_t>(bytes->size());
    if (!out) {
        *count = need;
        return RTL_OK;
    }
    if (*count < need) return RTL_ERR_SHORT;
    std::memcpy(out, bytes->data(), bytes->size());
    *count = need;
    return RTL_OK;
}

}   // namespace

RTL_API std::int32_t BmpFileToRaster(const char16_t* bmpPath, std::int32_t tones, std::uint8_t* out,
                                     std::int32_t* count, const std::int32_t* params, std::int32_t mode)
{
    if (!bmpPath || !count) return RTL_ERR_ARGUMENT;
    std::int32_t error = RTL_OK;
    auto bytes = convert(plat::gdi::loadBmp(plat::toUtf8(bmpPath)), tones, params, mode, &error);
    return deliver(bytes, error, out, count);
}

RTL_API std::int32_t RasterToneLib(const std::uint8_t* image, std::int32_t length, std::int32_t levels,
                                   std::uint8_t* out, std::int32_t* outLen, const std::int32_t* params,
                                   std::int32_t mode)
{
    return rastertone::toneRaster(image, length, levels, out, outLen, params, mode);
}
