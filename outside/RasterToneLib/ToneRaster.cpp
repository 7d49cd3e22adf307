// Reads the BMP fields itself (only 24-bit BI_RGB is taken), checking each against the length
// handed over before a byte of output is written.
#include "outside/RasterToneLib/ToneRaster.h"

#include "outside/RasterToneLib/RasterToneLib.h"

#include <cstring>

namespace rastertone {

namespace {

constexpr std::uint8_t GS = 0x1D, DLE = 0x10;
// Together these are 54 bytes, the least an image must hold; readPicture reads no field beyond
// offset 33 until that much is known to be there.
constexpr std::size_t kFileHeader = 14, kMinInfoHeader = 40;
// GS 8 L p1 p2 p3 p4 0x30 0x70 0x30 bx by 0x31 xL xH yL yH, then the rows.
constexpr std::size_t kStoreHead = 17;
// The length field of 2 counts the two bytes after it, 0x30 0x02.
constexpr std::uint8_t kPrintBuffer[] = {GS, '8', 'L', 0x02, 0x00, 0x00, 0x00, 0x30, 0x02};

std::uint32_t le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t le32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before the shift, because as an int a value of 0x80 or
    // more moved up 24 bits would not fit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Picture {
    // Points into the caller's image and owns nothing, so a Picture is good only while that image
    // is.
    const std::uint8_t* rows;   // the file's first row
    std::size_t stride;
    int width, height;
    bool topDown;
    const std::uint8_t* row(int y) const
    {
        // Bottom-up files store the last row first: with height 3, row(0) is stored row 2.
        return rows + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    }
};

bool readPicture(const std::uint8_t* f, std::size_t length, Picture& p)
{
    // The length test comes first, so the field reads below stay inside the image.
    if (length < kFileHeader + kMinInfoHeader || f[0] != 'B' || f[1] != 'M') return false;
    const std::uint64_t offBits = le32(f + 10);
    const std::uint64_t headerSize = le32(f + 14);
    // The subtraction is on the length, already known to be 54 or more, so it cannot wrap; adding
    // 14 to a huge 32-bit header size could.
    if (headerSize < kMinInfoHeader || headerSize > length - kFileHeader) return false;
    const auto width = static_cast<std::int32_t>(le32(f + 18));
    const auto height = static_cast<std::int32_t>(le32(f + 22));
    if (le16(f + 26) != 1 || le16(f + 28) != 24 || le32(f + 30) != 0) return false;   // BI_RGB
    // The range is settled before height is negated below, which would overflow for the lowest
    // 32-bit value.
    if (width <= 0 || width > RTL_MAX_IMAGE_SIDE || height == 0 || height < -RTL_MAX_IMAGE_SIDE ||
        height > RTL_MAX_IMAGE_SIDE)
        return false;
    p.width = width;
    p.height = height < 0 ? -height : height;
    p.topDown = height < 0;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to 16.
    p.stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::uint64_t rowBytes = std::uint64_t{p.stride} * static_cast<std::uint64_t>(p.height);
    // offBits > length has to be tested before length - offBits, or the unsigned difference would
    // wrap. The last row's padding counts as needed too.
    if (offBits < kFileHeader + headerSize || offBits > length || rowBytes > length - offBits) return false;
    p.rows = f + offBits;
    return true;
}

std::size_t outputSize(const Picture& p)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) + 7) / 8;
    const std::size_t blocks = (static_cast<std::size_t>(p.height) + kBlockRows - 1) / kBlockRows;
    // For 20 by 300 dots: 2 blocks of 17 + 9 bytes and 300 rows of 3 make 952. toneRaster must
    // write exactly this many.
    return blocks * (kStoreHead + sizeof kPrintBuffer) + rowBytes * static_cast<std::size_t>(p.height);
}

// Dots of rows [y0, y0 + n) into `to`, rows of (width + 7) / 8 bytes, leftmost dot in the high bit.
void ditherRows(const Picture& p, int y0, int n, std::int32_t levels, std::uint8_t* to)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) + 7) / 8;
    const int top = levels - 1;
    // Each grey quantised once: 16 (levels - 1 - q), set against M (levels - 1) at each dot.
    std::uint16_t darkness[256];
    for (int g = 0; g < 256; ++g) {
        // With 16 levels, grey 136 gives (136 * 15 * 2 + 255) / 510 = 8, so its darkness is (15 -
        // 8) * 16 = 112.
        const int q = (g * top * 2 + 255) / 510;   // nearest of the levels, 0 black
        darkness[g] = static_cast<std::uint16_t>((top - q) * 16);
    }
    // The loop below only sets bits, so white dots and the unused low bits of a row's last byte
    // depend on this clearing.
    std::memset(to, 0, rowBytes * static_cast<std::size_t>(n));
    for (int y = y0; y < y0 + n; ++y) {
        const std::uint8_t* src = p.row(y);
        std::uint8_t* dst = to + rowBytes * static_cast<std::size_t>(y - y0);
        // Indexed by the picture's row, not the block's; as 256 is a multiple of 4, the pattern
        // runs on unbroken from block to block.
        const std::uint8_t* m = kDither[y & 3];
        for (int x = 0; x < p.width; ++x, src += 3) {
            // The weights add up to 1000, so white gives exactly 255 and the index stays inside
            // the table.
            const int grey = (114 * src[0] + 587 * src[1] + 299 * src[2]) / 1000;   // B G R
            // Both sides are scaled by top to avoid a division. Darkness 112 at 16 levels exceeds
            // entries 0 to 7 (7 * 15 = 105) and prints 8 dots of 16; white, at 0, does not exceed
            // even entry 0.
            if (darkness[grey] > m[x & 3] * top) dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }
}

}   // namespace

void guardRealTime(std::uint8_t* data, std::size_t size)
{
    // Written as i + 1 < size so that size 0 ends at once instead of wrapping. A DLE in the last
    // byte has no successor here and stays.
    for (std::size_t i = 0; i + 1 < size; ++i)
        if (data[i] == DLE && (data[i + 1] == 0x04 || data[i + 1] == 0x05 || data[i + 1] == 0x14))
            data[i] = 0x30;
}

std::int32_t toneRaster(const std::uint8_t* image, std::int32_t length, std::int32_t levels,
                        std::uint8_t* out, std::int32_t* outLen, const std::int32_t* params,
                        std::int32_t mode)
{
    if (!image || length <= 0 || !outLen || !params) return RTL_ERR_ARGUMENT;
    if (levels < kMinLevels || levels > kMaxLevels || (mode != 0 && mode != 2)) return RTL_ERR_ARGUMENT;
    const auto scale = [](std::int32_t s) { return s == 1 || s == 2; };
    // params[3] and mode are checked for range but do not change the bytes produced.
    if (params[0] != RTL_FORM_STORE_AND_PRINT || !scale(params[1]) || !scale(params[2]) || params[3] < 0 ||
        params[3] > kMaxReserved)
        return RTL_ERR_ARGUMENT;
    Picture p{};
    if (!readPicture(image, static_cast<std::size_t>(length), p)) return RTL_ERR_IMAGE;
    const std::size_t need = outputSize(p);
    if (need > 0x7FFFFFFF) return RTL_ERR_IMAGE;
    // The picture has been checked by now, so a size call reports a bad one just as a fill call
    // does.
    if (!out) {
        *outLen = static_cast<std::int32_t>(need);
        return RTL_OK;
    }
    // A negative room is caught first, since the cast would turn it into a huge size.
    if (*outLen < 0 || static_cast<std::size_t>(*outLen) < need) return RTL_ERR_SHORT;

    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) + 7) / 8;
    std::uint8_t* at = out;
    for (int y0 = 0; y0 < p.height; y0 += kBlockRows) {
        const int n = p.height - y0 < kBlockRows ? p.height - y0 : kBlockRows;
        const std::size_t data = rowBytes * static_cast<std::size_t>(n);
        // The 10 covers what follows the four length bytes in the head, from the first 0x30 to yH.
        const std::size_t size = data + 10;
        const std::uint8_t head[kStoreHead] = {GS,
                                               '8',
                                               'L',
                                               static_cast<std::uint8_t>(size),
                                               static_cast<std::uint8_t>(size >> 8),
                                               static_cast<std::uint8_t>(size >> 16),
                                               static_cast<std::uint8_t>(size >> 24),
                                               0x30,
                                               0x70,
                                               0x30,
                                               static_cast<std::uint8_t>(params[1]),
                                               static_cast<std::uint8_t>(params[2]),
                                               0x31,
                                               static_cast<std::uint8_t>(p.width),
                                               static_cast<std::uint8_t>(p.width >> 8),
                                               static_cast<std::uint8_t>(n),
                                               static_cast<std::uint8_t>(n >> 8)};
        std::memcpy(at, head, sizeof head);
        at += sizeof head;
        ditherRows(p, y0, n, levels, at);
        // Run over the block's rows as one stretch, so a pair split between two rows is found; the
        // command bytes around them are left out.
        guardRealTime(at, data);
        at += data;
        std::memcpy(at, kPrintBuffer, sizeof kPrintBuffer);
        at += sizeof kPrintBuffer;
    }
    *outLen = static_cast<std::int32_t>(at - out);
    return RTL_OK;
}

}   // namespace rastertone
