// Images in memory and in files: the packed device-independent form, BMP and PNG files, quarter and
// half turns, and the bridges between bitmaps, window surfaces and the presentation.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gdi {

// Bytes of one row: bitCount * width bits rounded up to 4 bytes. 0 when it would overflow.
std::size_t dibStride(int width, int bitCount);

// A device-independent image: rows of dibStride(width, bitCount) bytes, the first row the top
// one when topDown, else the bottom one (as in a BMP file). palette has 2, 16 or 256 entries (or
// fewer, as a file gave them) for 1, 4 and 8 bits and is empty above.
struct Dib {
    int width = 0;
    int height = 0;     // always positive; topDown gives the order
    int bitCount = 0;   // 1, 4, 8, 16 (5-5-5), 24, 32
    bool topDown = false;
    std::vector<RGBQUAD> palette;
    std::vector<BYTE> bits;

    std::size_t stride() const { return dibStride(width, bitCount); }
    // Row y counted from the top of the picture.
    BYTE* row(int y)
    {
        return bits.data() + stride() * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    }
    const BYTE* row(int y) const
    {
        return bits.data() + stride() * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    }
    // Colour of (x, y), y from the top; no range check.
    COLORREF pixel(int x, int y) const;
    void setPixel(int x, int y, COLORREF c);   // nearest palette entry for 1/4/8 bits
};

// A blank image (pixels 0), with the default colour table for 1, 4 and 8 bits (black and white,
// the 16 or the 256 colours). Nullopt for a bad size or bit count.
std::optional<Dib> makeDib(int width, int height, int bitCount, bool topDown = false);
// The default colour table for 1, 4 or 8 bits.
std::vector<RGBQUAD> defaultPalette(int bitCount);

// ---- BMP files ----
enum class BmpError {
    None,
    Truncated,     // fewer bytes than the headers, the colour table or the rows need
    NotBmp,        // no "BM"
    BadHeader,     // unknown header size, planes not 1, zero or negative size, offset inside headers
    Unsupported,   // compression or bit count this reader does not take
    TooLarge,      // over the size limits below
};
const char* bmpErrorText(BmpError e);
// Limits for images from files: width and height up to 32768 and at most 256 MiB of rows.
constexpr int kMaxImageSide = 32768;
constexpr std::size_t kMaxImageBytes = std::size_t{256} << 20;

// Reads a whole BMP file image (file header, a 12, 40, 52, 56, 108 or 124 byte info header,
// colour table, rows at the pixel offset). Rows are kept in the file's order.
std::optional<Dib> parseBmp(std::span<const BYTE> file, BmpError* error = nullptr);
std::optional<Dib> loadBmp(std::string_view path, BmpError* error = nullptr);
// A BMP file image with a 40-byte header; 1/4/8-bit images get a full colour table of 2^bits
// entries (missing ones black). Rows in the image's order (topDown writes a negative height).
std::vector<BYTE> encodeBmp(const Dib& dib);
bool saveBmp(const Dib& dib, std::string_view path);   // atomic replace

// ---- PNG files ----
// Writes the picture as 8-bit RGB (any bit count; 32 bits ignore the fourth byte). Atomic replace.
bool savePng(const Dib& dib, std::string_view path);
bool savePng(HBITMAP bitmap, std::string_view path);
// Reads any PNG as a 32-bit top-down image (B, G, R, A).
std::optional<Dib> loadPng(std::string_view path);

// ---- Turns ----
// Pixel (x, y) of a w x h picture (x from the left, y from the top) goes to:
//   Right90 (clockwise)        (h - 1 - y, x)       size h x w
//   Left90 (counter-clockwise) (y, w - 1 - x)       size h x w
//   Half                       (w - 1 - x, h - 1 - y)
enum class Turn { Right90, Left90, Half };
// Any bit count; the result keeps the bit count, palette and row order, rows padded to 4 bytes.
Dib turn(const Dib& dib, Turn how);
// Packed rows (stride dibStride(width, bitCount), bottom-up unless topDown) turned into out; sets
// the new width and height. Returns false for a bad size or bit count.
bool turnRows(const BYTE* bits, int width, int height, int bitCount, bool topDown, Turn how,
              std::vector<BYTE>& out, int* newWidth, int* newHeight);

// ---- Bitmaps and device contexts ----
// A DIB section holding a copy of dib.
HBITMAP createBitmap(const Dib& dib);
// The picture of any bitmap as it stands (a copy, in the bitmap's own format and order).
std::optional<Dib> toDib(HBITMAP bitmap);
std::optional<Dib> loadBitmapFile(std::string_view path);   // BMP, or PNG by its signature
HBITMAP loadBitmapHandle(std::string_view path);            // as above, as a DIB section; null on error

// Direct access to the pixels of a bitmap, for the presentation: valid until the bitmap is deleted
// or its size changes. False for a handle that is not a bitmap.
struct BitmapView {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool topDown = false;
    std::size_t stride = 0;
    BYTE* bits = nullptr;
    const RGBQUAD* palette = nullptr;
    int paletteSize = 0;
};
bool viewBitmap(HBITMAP bitmap, BitmapView* out);

// The device context of a window surface: it draws into `surface` (a bitmap that is kept selected;
// selecting another bitmap fails). The window layer sets the viewport origin and clip for a child
// and the presentation shows the surface. Delete with DeleteDC; the surface stays the caller's.
HDC createSurfaceDC(HBITMAP surface);
// Drops the DC's clip (what SelectClipRgn(hdc, nullptr) does).
void resetClip(HDC hdc);

// Font files: DejaVu Sans found under /usr/share/fonts (or POSSUITE_FONT_DIR when set). Empty when
// no face is found; text calls then draw nothing and measure 0.
enum class FontWeight { Regular, Bold };
enum class FontSlant { Upright, Italic };
enum class FontPitch { Proportional, Fixed };
std::string fontFile(FontWeight weight, FontSlant slant, FontPitch pitch);

}   // namespace plat::gdi
