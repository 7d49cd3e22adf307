// Pixel formats, colour tables and raster operations.
#include "platform/gdi/GdiInternal.h"

#include <array>
#include <limits>

namespace plat::gdi {

using namespace detail;

// Bytes in one row, rounded up to a multiple of four: 5 pixels of 24 bits are 120 bits, (120 + 31)
// / 32 = 4 words, so 16 bytes. Zero means the arguments are out of range or the row does not fit
// in 32 bits; callers must test for it.
std::size_t dibStride(int width, int bitCount)
{
    if (width <= 0 || bitCount <= 0 || bitCount > 32) return 0;
    std::uint64_t bitsPerRow = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount);
    std::uint64_t bytes = ((bitsPerRow + 31) / 32) * 4;
    if (bytes > std::numeric_limits<std::uint32_t>::max()) return 0;
    return static_cast<std::size_t>(bytes);
}

namespace {

// Takes red, green, blue in reading order, while RGBQUAD stores blue first.
constexpr RGBQUAD q(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

// The 16 colours: dark ones, light grey, grey, then the bright ones ending in white.
constexpr std::array<RGBQUAD, 16> kSixteen = {
    q(0, 0, 0),     q(128, 0, 0),     q(0, 128, 0),     q(128, 128, 0),   q(0, 0, 128), q(128, 0, 128),
    q(0, 128, 128), q(192, 192, 192), q(128, 128, 128), q(255, 0, 0),     q(0, 255, 0), q(255, 255, 0),
    q(0, 0, 255),   q(255, 0, 255),   q(0, 255, 255),   q(255, 255, 255),
};

}   // namespace

std::vector<RGBQUAD> defaultPalette(int bitCount)
{
    // Stays empty for 16 bits and more, where the pixel value holds the colour itself.
    std::vector<RGBQUAD> p;
    switch (bitCount) {
    case 1: p = {q(0, 0, 0), q(255, 255, 255)}; break;
    case 4: p.assign(kSixteen.begin(), kSixteen.end()); break;
    case 8:
        // The eight dark colours, a 6 x 6 x 6 cube, 24 greys, the eight bright colours (255 white),
        // so that index 0 is black and the all-ones index white, as WHITENESS expects.
        p.assign(kSixteen.begin(), kSixteen.begin() + 8);
        // Steps of 51 run from 0 to 255. The colour (r, g, b) in steps lands at index 8 + 36r + 6g
        // + b, so one step of red is index 44. The parts add up to 8 + 216 + 24 + 8 = 256 entries.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back(
                        q(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51)));
        // The greys run from 8 to 238 at indexes 224 to 247, between the cube's black and white.
        for (int i = 0; i < 24; ++i)
            p.push_back(q(static_cast<BYTE>(8 + 10 * i), static_cast<BYTE>(8 + 10 * i),
                          static_cast<BYTE>(8 + 10 * i)));
        p.insert(p.end(), kSixteen.begin() + 8, kSixteen.end());
        break;
    default: break;
    }
    return p;
}

std::optional<Dib> makeDib(int width, int height, int bitCount, bool topDown)
{
    if (!validBitCount(bitCount) || width <= 0 || height <= 0) return std::nullopt;
    std::size_t stride = dibStride(width, bitCount);
    if (stride == 0) return std::nullopt;
    // Multiplied in 64 bits so the limit is tested on the true size. A 24-bit image of 20000 x
    // 20000 needs 60000 * 20000 = 1.2 billion bytes and is refused.
    std::uint64_t total = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    // A bitmap of more than 1 GiB is refused rather than allocated.
    if (total > (std::uint64_t{1} << 30)) return std::nullopt;
    Dib d;
    d.width = width;
    d.height = height;
    d.bitCount = bitCount;
    d.topDown = topDown;
    d.palette = defaultPalette(bitCount);
    // Zeroed pixels read as black at every depth, since index 0 of each default palette is black.
    d.bits.assign(static_cast<std::size_t>(total), 0);
    return d;
}

COLORREF Dib::pixel(int x, int y) const { return valueToColor(*this, readValue(*this, x, y)); }

// The stored colour can differ from the one given: indexed images take the nearest palette entry
// and 16-bit ones keep five bits a channel, so a channel of 200 reads back as 206.
void Dib::setPixel(int x, int y, COLORREF c) { writeValue(*this, x, y, colorToValue(*this, c)); }

namespace detail {

bool validBitCount(int b) { return b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// The bits that carry colour at each depth: 15 for 16-bit pixels (5-5-5) and 24 for 32-bit ones,
// whose fourth byte is not part of the value. Raster operations can set bits above these, as ~0x0F
// does; masked for 8 bits that gives 0xF0.
std::uint32_t valueMask(int bitCount)
{
    switch (bitCount) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: return 0x7FFF;
    default: return 0xFFFFFF;
    }
}

// Returns the raw value, a palette index up to 8 bits and packed colour above. The column is not
// checked here, so the caller must keep x inside the row.
std::uint32_t readValue(const Dib& d, int x, int y)
{
    const BYTE* r = d.row(y);
    switch (d.bitCount) {
    // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 7 - 2 = 5.
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    // Two pixels share a byte, the even column in the high half.
    case 4: return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
    case 8: return r[x];
    case 16: {
        const BYTE* p = r + 2 * x;
        return (p[0] | (p[1] << 8)) & 0x7FFFu;
    }
    case 24: {
        const BYTE* p = r + 3 * x;
        return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    case 32: {
        const BYTE* p = r + 4 * x;
        return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    default: return 0;
    }
}

void writeValue(Dib& d, int x, int y, std::uint32_t v)
{
    BYTE* r = d.row(y);
    switch (d.bitCount) {
    case 1: {
        // Pixels narrower than a byte are written by changing only their own bits, so the
        // neighbours in the same byte survive. For x = 10 the mask is 0x80 >> 2 = 0x20 in byte 1.
        BYTE m = static_cast<BYTE>(0x80 >> (x & 7));
        r[x >> 3] = (v & 1) ? (r[x >> 3] | m) : (r[x >> 3] & ~m);
        break;
    }
    case 4:
        if (x & 1)
            r[x >> 1] = static_cast<BYTE>((r[x >> 1] & 0xF0) | (v & 0x0F));
        else
            r[x >> 1] = static_cast<BYTE>((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    case 8: r[x] = static_cast<BYTE>(v); break;
    case 16:
        r[2 * x] = static_cast<BYTE>(v);
        // The top bit is not part of a 5-5-5 value and is stored as 0.
        r[2 * x + 1] = static_cast<BYTE>((v >> 8) & 0x7F);
        break;
    case 24:
    case 32: {
        BYTE* p = r + (d.bitCount / 8) * x;
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        p[2] = static_cast<BYTE>(v >> 16);
        // Any earlier content of the fourth byte is lost with each write.
        if (d.bitCount == 32) p[3] = 0;
        break;
    }
    default: break;
    }
}

COLORREF valueToColor(const Dib& d, std::uint32_t v)
{
    switch (d.bitCount) {
    case 1:
    case 4:
    case 8:
        // The palette may be shorter than the depth allows; an index past its end shows as black.
        if (v < d.palette.size()) {
            const RGBQUAD& e = d.palette[v];
            return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
        }
        return RGB(0, 0, 0);
    case 16: {
        // Repeats the top bits in the low ones so the range stays full: 31 becomes 248 | 7 = 255,
        // 16 becomes 128 | 4 = 132, and 0 stays 0.
        auto expand = [](std::uint32_t c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
        return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
    }
    default: return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
    }
}

// Searches for the smallest squared distance in red, green and blue. The strict comparison lets
// the first of equal entries win: in the default 8-bit palette white gives 223, the end of the
// cube, and not 255. An empty palette gives 0.
int nearestIndex(const std::vector<RGBQUAD>& palette, COLORREF c)
{
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
        long dist = dr * dr + dg * dg + db * db;
        if (dist < bestDistance) {
            bestDistance = dist;
            best = static_cast<int>(i);
            if (dist == 0) break;
        }
    }
    return best;
}

std::uint32_t colorToValue(const Dib& d, COLORREF c)
{
    switch (d.bitCount) {
    case 1:
    case 4:
    case 8: return static_cast<std::uint32_t>(nearestIndex(d.palette, c));
    // Drops the low three bits of each channel: (255, 128, 0) becomes 31, 16, 0, packed as 0x7E00.
    case 16: return ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
    default: return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
}

// Works bit by bit on raw values, so on indexed images it combines indexes and not colours. The
// listed codes are shortcuts that give the same result as the general loop below.
std::uint32_t applyRop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xAA: return d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    default: break;
    }
    // Bit i of the code is the result for pattern bit (i & 4), source bit (i & 2), destination bit (i & 1).
    std::uint32_t r = 0;
    // Code 0xB8, for example, takes the destination where the source bit is 1 and the pattern
    // where it is 0: p = 0xF0, s = 0x0F, d = 0xAA gives 0xFA.
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

std::uint32_t applyRop2(int rop2, std::uint32_t p, std::uint32_t d)
{
    if (rop2 == R2_COPYPEN) return p;
    // An operation outside the defined range acts like R2_COPYPEN.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return p;
    // Bit i of (rop2 - 1) is the result for pen bit (i & 2) and destination bit (i & 1).
    int code = rop2 - 1;
    std::uint32_t r = 0;
    // R2_XORPEN is 7, so the code is 6, binary 0110: the result is 1 where exactly one of pen and
    // destination is 1.
    for (int i = 0; i < 4; ++i)
        if ((code >> i) & 1) r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    return r;
}

}   // namespace detail
}   // namespace plat::gdi
