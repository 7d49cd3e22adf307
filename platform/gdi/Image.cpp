// BMP and PNG files, and quarter and half turns.
#include "platform/gdi/GdiInternal.h"
#include "platform/base/Path.h"

#include <png.h>

#include <cstring>
#include <limits>

using namespace plat::gdi;
using namespace plat::gdi::detail;

namespace {

// Reads two bytes with the low one first, so 0x42 0x4D gives 0x4D42, the value of BMP_SIGNATURE.
// There is no bounds check here or in le32: the caller must have shown that the bytes exist.
std::uint32_t le16(std::span<const BYTE> f, std::size_t at) { return f[at] | (f[at + 1] << 8); }
std::uint32_t le32(std::span<const BYTE> f, std::size_t at)
{
    // Only the top byte needs the cast. BYTE promotes to int, and a top byte of 0x80 or more
    // shifted by 24 would reach the sign bit; the other three stay below 2^24.
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

void put16(std::vector<BYTE>& o, std::uint32_t v)
{
    o.push_back(static_cast<BYTE>(v));
    o.push_back(static_cast<BYTE>(v >> 8));
}
// Low half first, then high half, each low byte first: 0x00000436 is stored as 36 04 00 00.
void put32(std::vector<BYTE>& o, std::uint32_t v)
{
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}

bool isPng(std::span<const BYTE> f)
{
    // The eight signature bytes that open every PNG file. The size test runs first, so memcmp
    // never reads past a short file.
    static const BYTE sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return f.size() >= 8 && std::memcmp(f.data(), sig, 8) == 0;
}

// Decodes through libpng's simplified API: begin_read takes in the header and fills in the size,
// then finish_read converts the pixels. The returned Dib has 32 bits whatever the file's own depth
// or palette.
std::optional<Dib> parsePng(std::span<const BYTE> f)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, f.data(), f.size())) return std::nullopt;
    // The limits are tested on the header, before any pixel memory is allocated. The product is
    // taken in 64 bits so that it cannot wrap. From here on, each early return has to release the
    // reader state that begin_read created.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxImageSide) ||
        image.height > static_cast<png_uint_32>(kMaxImageSide) ||
        static_cast<std::uint64_t>(image.width) * image.height * 4 > kMaxImageBytes) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after begin_read, which stores the file's own format in this field. BGRA matches the
    // byte order of RGBQUAD, with alpha landing in the fourth byte.
    image.format = PNG_FORMAT_BGRA;
    auto dib = makeDib(static_cast<int>(image.width), static_cast<int>(image.height), 32, true);
    if (!dib) {
        png_image_free(&image);
        return std::nullopt;
    }
    // A positive stride tells libpng to put the top row first in memory. A successful read
    // releases the reader state itself, so the success path has no png_image_free.
    if (!png_image_finish_read(&image, nullptr, dib->bits.data(), static_cast<png_int_32>(dib->stride()),
                               nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return dib;
}

}   // namespace

const char* plat::gdi::bmpErrorText(BmpError e)
{
    // There is no default case, so a compiler can warn when a new enumerator lacks a text. The
    // return after the switch serves values outside the enumeration. The texts are literals, so
    // callers must not free them.
    switch (e) {
    case BmpError::None: return "no error";
    case BmpError::Truncated: return "the file ends before its headers, colour table or rows";
    case BmpError::NotBmp: return "the file does not start with \"BM\"";
    case BmpError::BadHeader: return "the header has an impossible size, plane count, dimension or offset";
    case BmpError::Unsupported: return "the compression or bit count is not supported";
    case BmpError::TooLarge: return "the image is larger than the limits";
    }
    return "unknown error";
}

// Checks everything before building the Dib: signature, header size, dimensions, compression,
// colour table, then pixel offset. Each check makes the reads and arithmetic after it valid, so
// their order matters. error may be null; otherwise it is set on every path, to None on success.
std::optional<Dib> plat::gdi::parseBmp(std::span<const BYTE> f, BmpError* error)
{
    auto fail = [&](BmpError e) -> std::optional<Dib> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = BmpError::None;
    // Two bytes are enough to tell a foreign file from a cut one: ten bytes of plain text give
    // NotBmp, while a lone "B" gives Truncated. The 18 bytes asked for next cover the pixel offset
    // at 10 and the header size at 14.
    if (f.size() < 2) return fail(BmpError::Truncated);
    if (le16(f, 0) != BMP_SIGNATURE) return fail(BmpError::NotBmp);
    if (f.size() < 18) return fail(BmpError::Truncated);
    const std::uint64_t offBits = le32(f, 10);
    const std::uint32_t headerSize = le32(f, 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return fail(BmpError::BadHeader);
    // With the whole header present, the fixed reads below need no checks of their own. The
    // furthest end at byte 26 for the 12-byte header and at byte 50 for the larger ones.
    if (f.size() < 14 + static_cast<std::size_t>(headerSize)) return fail(BmpError::Truncated);

    // 64 bits wide, so that negating the most negative 32-bit height cannot overflow; it becomes
    // 2147483648 and fails the size limit.
    std::int64_t width, height;
    std::uint32_t planes, bitCount, compression = BI_RGB, colorsUsed = 0, entrySize;
    if (headerSize == 12) {
        width = le16(f, 18);
        height = le16(f, 20);
        planes = le16(f, 22);
        bitCount = le16(f, 24);
        // Colour table entries are RGBTRIPLE after the 12-byte header and RGBQUAD after the
        // others.
        entrySize = 3;
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
            return fail(BmpError::Unsupported);
    } else {
        // Read as signed: a negative height marks top-down rows, and a negative width is refused
        // below.
        width = static_cast<std::int32_t>(le32(f, 18));
        height = static_cast<std::int32_t>(le32(f, 22));
        planes = le16(f, 26);
        bitCount = le16(f, 28);
        compression = le32(f, 30);
        colorsUsed = le32(f, 46);
        entrySize = 4;
        if (!validBitCount(static_cast<int>(bitCount))) return fail(BmpError::Unsupported);
    }
    if (planes != 1 || width <= 0 || height == 0) return fail(BmpError::BadHeader);
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width > kMaxImageSide || height > kMaxImageSide) return fail(BmpError::TooLarge);

    std::uint64_t tableStart = 14 + static_cast<std::uint64_t>(headerSize);
    if (compression == BI_BITFIELDS) {
        if (bitCount != 16 && bitCount != 32) return fail(BmpError::Unsupported);
        // The masks sit at byte 54 in either layout: right after a 40-byte header, or inside a
        // larger one. Only in the first case do they push the colour table back, from 54 to 66.
        std::size_t masksAt = 14 + 40;
        if (headerSize == 40) tableStart += 12;
        if (f.size() < masksAt + 12) return fail(BmpError::Truncated);
        std::uint32_t r = le32(f, masksAt), g = le32(f, masksAt + 4), b = le32(f, masksAt + 8);
        // Only the layouts that the pixel helpers use are accepted, 5-5-5 and 8-8-8, so the masks
        // need not be kept in the Dib.
        bool standard = bitCount == 16 ? (r == 0x7C00 && g == 0x03E0 && b == 0x001F)
                                       : (r == 0xFF0000 && g == 0xFF00 && b == 0xFF);
        if (!standard) return fail(BmpError::Unsupported);
    } else if (compression != BI_RGB) {
        return fail(BmpError::Unsupported);
    }

    const std::size_t stride = dibStride(static_cast<int>(width), static_cast<int>(bitCount));
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (stride == 0 || rowBytes > kMaxImageBytes) return fail(BmpError::TooLarge);

    std::uint64_t colors = 0;
    if (bitCount <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bitCount;
        // A count of zero means a full table, 2^bitCount entries. A larger count than that is
        // refused, which also bounds the table at 256 entries.
        if (colorsUsed > full) return fail(BmpError::BadHeader);
        colors = colorsUsed ? colorsUsed : full;
    }
    const std::uint64_t tableEnd = tableStart + colors * entrySize;
    if (tableEnd > f.size()) return fail(BmpError::Truncated);
    // The pixels may start later than the table ends, since a gap is allowed, but they may not
    // overlap the headers or the table.
    if (offBits < tableEnd) return fail(BmpError::BadHeader);
    // The first test must come first: it keeps the unsigned subtraction in the second from
    // wrapping.
    if (offBits > f.size() || rowBytes > f.size() - offBits) return fail(BmpError::Truncated);

    Dib d;
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height);
    d.bitCount = static_cast<int>(bitCount);
    d.topDown = topDown;
    d.palette.resize(static_cast<std::size_t>(colors));
    for (std::size_t i = 0; i < d.palette.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(tableStart) + i * entrySize;
        d.palette[i] = RGBQUAD{f[at], f[at + 1], f[at + 2], 0};
    }
    // Rows are copied as stored, padding included; topDown records their order instead of
    // reordering them. Bytes after the last row are ignored.
    d.bits.assign(f.begin() + static_cast<std::ptrdiff_t>(offBits),
                  f.begin() + static_cast<std::ptrdiff_t>(offBits + rowBytes));
    return d;
}

std::optional<Dib> plat::gdi::loadBmp(std::string_view path, BmpError* error)
{
    auto bytes = plat::readFile(path);
    if (!bytes) {
        // A file that cannot be read is reported as Truncated too, so callers cannot tell the two
        // apart by the code.
        if (error) *error = BmpError::Truncated;
        return std::nullopt;
    }
    return parseBmp(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size()),
                    error);
}

// Writes a 40-byte-header BMP. An empty vector means failure: no pixels, too few bytes for the
// rows, an unsupported bit count, or a file size that does not fit the 32-bit size field.
std::vector<BYTE> plat::gdi::encodeBmp(const Dib& dib)
{
    std::vector<BYTE> o;
    const std::size_t stride = dib.stride();
    const std::size_t rows = stride * static_cast<std::size_t>(dib.height);
    if (stride == 0 || dib.height <= 0 || dib.bits.size() < rows || !validBitCount(dib.bitCount)) return o;
    const std::size_t colors = dib.bitCount <= 8 ? (std::size_t{1} << dib.bitCount) : 0;
    // For 8 bits this is 14 + 40 + 256 * 4 = 1078; for 24 bits there is no table and it is 54.
    const std::size_t offBits = 14 + 40 + colors * 4;
    const std::uint64_t fileSize = offBits + rows;
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) return o;
    o.reserve(static_cast<std::size_t>(fileSize));
    put16(o, BMP_SIGNATURE);
    put32(o, static_cast<std::uint32_t>(fileSize));
    put32(o, 0);
    put32(o, static_cast<std::uint32_t>(offBits));
    put32(o, 40);
    put32(o, static_cast<std::uint32_t>(dib.width));
    // A negative height tells readers that the rows run top-down, which lets the rows below go out
    // unchanged. The cast keeps the two's complement bits.
    put32(o, static_cast<std::uint32_t>(dib.topDown ? -dib.height : dib.height));
    put16(o, 1);
    put16(o, static_cast<std::uint32_t>(dib.bitCount));
    put32(o, BI_RGB);
    put32(o, static_cast<std::uint32_t>(rows));
    // Two resolution fields, then colours used and important colours. Zero colours used stands for
    // a full table, so the loop below must write all the entries.
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    put32(o, 0);
    for (std::size_t i = 0; i < colors; ++i) {
        // A short palette is filled up with black, because offBits already counts the full table.
        RGBQUAD q = i < dib.palette.size() ? dib.palette[i] : RGBQUAD{0, 0, 0, 0};
        o.insert(o.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    }
    o.insert(o.end(), dib.bits.begin(), dib.bits.begin() + static_cast<std::ptrdiff_t>(rows));
    return o;
}

bool plat::gdi::saveBmp(const Dib& dib, std::string_view path)
{
    std::vector<BYTE> bytes = encodeBmp(dib);
    if (bytes.empty()) return false;
    return plat::writeFileAtomic(path,
                                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes 24-bit colour whatever the bit count of dib; palette indexes are resolved by pixel() and
// a fourth byte is not kept.
bool plat::gdi::savePng(const Dib& dib, std::string_view path)
{
    if (dib.width <= 0 || dib.height <= 0 ||
        dib.bits.size() < dib.stride() * static_cast<std::size_t>(dib.height))
        return false;
    // Rows are packed without padding, and the same figure is handed to libpng as the row stride.
    const std::size_t rowBytes = static_cast<std::size_t>(dib.width) * 3;
    std::vector<BYTE> rgb(rowBytes * static_cast<std::size_t>(dib.height));
    for (int y = 0; y < dib.height; ++y) {
        BYTE* out = rgb.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < dib.width; ++x) {
            COLORREF c = dib.pixel(x, y);
            out[3 * x] = GetBValue(c);
            out[3 * x + 1] = GetGValue(c);
            out[3 * x + 2] = GetRValue(c);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(dib.width);
    image.height = static_cast<png_uint_32>(dib.height);
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the memory needed in size. The second call does the
    // writing and sets size to the bytes used, hence the resize after it.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), static_cast<png_int_32>(rowBytes),
                                   nullptr))
        return false;
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(),
                                   static_cast<png_int_32>(rowBytes), nullptr))
        return false;
    bytes.resize(size);
    return plat::writeFileAtomic(path, bytes);
}

bool plat::gdi::savePng(HBITMAP bitmap, std::string_view path)
{
    auto dib = toDib(bitmap);
    return dib && savePng(*dib, path);
}

std::optional<Dib> plat::gdi::loadPng(std::string_view path)
{
    auto bytes = plat::readFile(path);
    if (!bytes) return std::nullopt;
    return parsePng(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size()));
}

std::optional<Dib> plat::gdi::loadBitmapFile(std::string_view path)
{
    auto bytes = plat::readFile(path);
    if (!bytes) return std::nullopt;
    std::span<const BYTE> f(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size());
    // The content decides, not the file name. Whatever lacks the PNG signature goes to the BMP
    // parser, which refuses it if it is not a BMP.
    return isPng(f) ? parsePng(f) : parseBmp(f);
}

HBITMAP plat::gdi::loadBitmapHandle(std::string_view path)
{
    auto dib = loadBitmapFile(path);
    return dib ? createBitmap(*dib) : nullptr;
}

// Moves pixel values without converting them, so bit count, palette and row order carry over. A
// quarter turn swaps width and height.
Dib plat::gdi::turn(const Dib& in, Turn how)
{
    Dib out;
    out.bitCount = in.bitCount;
    out.topDown = in.topDown;
    out.palette = in.palette;
    const bool quarter = how != Turn::Half;
    out.width = quarter ? in.height : in.width;
    out.height = quarter ? in.width : in.height;
    // Must follow the size and bit count, from which the stride comes. The zeros also fill the row
    // padding. If the input holds too few bytes for its size, this zeroed picture is the result.
    out.bits.assign(out.stride() * static_cast<std::size_t>(out.height), 0);
    if (out.bits.empty() || in.bits.size() < in.stride() * static_cast<std::size_t>(in.height)) return out;
    const int w = in.width, h = in.height;
    const int bytesPerPixel = in.bitCount >= 8 ? in.bitCount / 8 : 0;
    for (int y = 0; y < h; ++y) {
        const BYTE* src = in.row(y);
        for (int x = 0; x < w; ++x) {
            int nx, ny;
            switch (how) {
            case Turn::Right90:
                // For a 3 x 2 picture, pixel (0, 0) goes to (1, 0) and (2, 1) to (0, 2). A left
                // turn sends (0, 0) to (0, 2), and a half turn sends it to (2, 1).
                nx = h - 1 - y;
                ny = x;
                break;
            case Turn::Left90:
                nx = y;
                ny = w - 1 - x;
                break;
            default:
                nx = w - 1 - x;
                ny = h - 1 - y;
                break;
            }
            // From 8 bits up, a pixel is a whole number of bytes and is copied as is. At 1 and 4
            // bits, several pixels share a byte, so each index goes through the value helpers.
            if (bytesPerPixel)
                std::memcpy(out.row(ny) + static_cast<std::size_t>(nx) * bytesPerPixel,
                            src + static_cast<std::size_t>(x) * bytesPerPixel,
                            static_cast<std::size_t>(bytesPerPixel));
            else
                writeValue(out, nx, ny, readValue(in, x, y));
        }
    }
    return out;
}

// The same turn for a bare block of rows. bits must hold stride * height bytes, which cannot be
// checked here. On false, out and the sizes are left untouched; newWidth and newHeight may be
// null.
bool plat::gdi::turnRows(const BYTE* bits, int width, int height, int bitCount, bool topDown, Turn how,
                         std::vector<BYTE>& out, int* newWidth, int* newHeight)
{
    if (!bits || width <= 0 || height <= 0 || !validBitCount(bitCount)) return false;
    std::size_t stride = dibStride(width, bitCount);
    std::uint64_t total = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (stride == 0 || total > (std::uint64_t{1} << 30)) return false;
    Dib in;
    in.width = width;
    in.height = height;
    in.bitCount = bitCount;
    in.topDown = topDown;
    // The input is copied before out is replaced, so bits may point into out. The palette stays
    // empty, since turning moves indexes and never looks up colours.
    in.bits.assign(bits, bits + total);
    Dib t = turn(in, how);
    out = std::move(t.bits);
    if (newWidth) *newWidth = t.width;
    if (newHeight) *newHeight = t.height;
    return true;
}
