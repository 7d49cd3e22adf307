/*
 * Takes a BMP file apart into file header, information bytes with the colour table, and pixel
 * rows, and turns the rows into packed one-bit dots for a printer, as column bands or raster
 * blocks, or hands the picture to a gradation converter. SetBitmap replaces the three parts
 * together once the checks have passed. The conversions read these parts afresh, so scaling or
 * turning has to come before them. Both draw through GDI and put the result back in the image's
 * own header form. A top-down picture loads without pixel data, and TransToColumn, TransToRaster
 * and TransToGradation refuse it.
 */
#include "printerkit/image/CPtrTransBitmap.h"
#include "printerkit/image/LittleEndian.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/image/ImgLoad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace printerkit {

using namespace plat::opos;

namespace {

using namespace le;

// Size of the BMP file header; its last four bytes, from place 10, tell where the pixels start.
constexpr std::size_t kFileHeader = 14;
// The old header form: sides of 16 bits, colour entries of 3 bytes instead of 4, and no
// compression or colour count.
constexpr std::uint32_t kCoreHeader = 12;
// A colour is a dot when 3 R + 6 G + B (0..2550) stays below this.
constexpr int kDarkWeight = 1280;

// The fields of the information bytes, read where each header form keeps them.
struct Fields {
    std::uint32_t headerSize = 0;
    bool core = false;
    // Signed and wide enough for both forms. A negative height marks a top-down picture.
    std::int64_t width = 0, height = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

// Fails when the bytes are too short for the fields it reads. It does not promise that the whole
// header or the table is present; SeparateData checks that.
bool readFields(const CStringEx& info, Fields& f)
{
    if (info.size() < 4) return false;
    f.headerSize = u32(info.data());
    f.core = f.headerSize == kCoreHeader;
    if (f.core) {
        if (info.size() < kCoreHeader) return false;
        f.width = u16(info.data() + 4);
        f.height = u16(info.data() + 6);
        f.bits = u16(info.data() + 10);
        return true;
    }
    if (f.headerSize < 16 || info.size() < 20) return false;
    // The cast through a signed 32-bit number keeps the minus sign of a top-down height.
    f.width = static_cast<std::int32_t>(u32(info.data() + 4));
    f.height = static_cast<std::int32_t>(u32(info.data() + 8));
    f.bits = u16(info.data() + 14);
    f.compression = u32(info.data() + 16);
    // The colour count lies at 32 to 35, so both the declared header and the bytes present must
    // reach 36. Otherwise it stays 0, which stands for a table of full size.
    if (f.headerSize >= 36 && info.size() >= 36) f.colorsUsed = u32(info.data() + 32);
    return true;
}

// An 8-bit picture has 256 entries when the count is 0 and 16 when the count says 16. A 24-bit
// picture has none, unless its header declares some.
std::size_t tableEntries(const Fields& f)
{
    if (f.core) return f.bits <= 8 ? std::size_t{1} << f.bits : 0;
    if (f.colorsUsed) return f.colorsUsed;
    return f.bits <= 8 ? std::size_t{1} << f.bits : 0;
}

// Depths that may be loaded. The conversions to dots take fewer: 1, 4 and 8 bits for mono, 4 and 8
// for a single colour.
bool standardBits(unsigned bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Entries are stored blue, green, red. Pure red weighs 765 and prints, pure green weighs 1530 and
// does not; grey 127 gives 1270 and prints, grey 128 gives 1280 and does not.
int weight(const BYTE* entry) { return 3 * entry[2] + 6 * entry[1] + entry[0]; }

// The platform's GDI calls take a 40-byte header with 4-byte colour entries.
std::vector<BYTE> gdiInfo(const CStringEx& info, const Fields& f, std::size_t entries)
{
    // Room for at least one entry, so that the buffer is as large as a BITMAPINFO even without a
    // table.
    std::vector<BYTE> out(40 + 4 * std::max<std::size_t>(entries, 1), 0);
    put32(out.data(), 40);
    put32(out.data() + 4, static_cast<std::uint32_t>(f.width));
    put32(out.data() + 8, static_cast<std::uint32_t>(f.height));
    put16(out.data() + 12, 1);
    put16(out.data() + 14, static_cast<std::uint16_t>(f.bits));
    put32(out.data() + 32, static_cast<std::uint32_t>(entries));
    const std::size_t rgb = f.core ? 3 : 4;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = f.headerSize + rgb * i;
        // Three bytes are copied whatever the entry size, and the fourth stays 0. An entry that
        // lies outside the information bytes stays black.
        if (at + 3 <= info.size()) std::memcpy(out.data() + 40 + 4 * i, info.data() + at, 3);
    }
    return out;
}

// Memory contexts and bitmaps compatible with the screen, released in reverse order.
struct Surface {
    HDC screen = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Surface(HDC screenDc, int width, int height) : screen(screenDc)
    {
        dc = CreateCompatibleDC(screen);
        // Made compatible with the screen and not with the new memory context, which starts with a
        // monochrome bitmap and would give a monochrome surface.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        if (dc && bitmap) old = SelectObject(dc, bitmap);
    }
    ~Surface()
    {
        // The old bitmap goes back first, because GDI does not delete a bitmap that is still
        // selected into a context.
        if (dc && old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    // To be asked before drawing: a handle that could not be made leaves the surface unusable, and
    // the destructor releases whatever was made.
    bool ok() const { return dc && bitmap && old; }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Declared before the surfaces that use it, so that it is released after them. A Surface keeps the
// handle without owning it.
struct ScreenDc {
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    ~ScreenDc()
    {
        if (dc) DeleteDC(dc);
    }
};

// Reckons with 32 bits a pixel whatever the picture's depth, since the surface has the depth of
// the screen. The sides are checked first, so that no negative number reaches the unsigned
// product.
bool targetFits(long width, long height)
{
    return width > 0 && height > 0 && width <= kImgMaxSide && height <= kImgMaxSide &&
        ImgRowBytes(static_cast<std::size_t>(width), 32) * static_cast<std::uint64_t>(height) <=
        kImgMaxFileBytes;
}

// What the conversions read of the loaded image.
struct Geometry {
    long width = 0;
    long rows = 0;   // stored rows; 0 for a top-down image (no bit data)
    unsigned bits = 0;
    std::size_t stride = 0;
    const BYTE* data = nullptr;
    std::vector<const BYTE*> table;   // B, G, R of each entry present
    bool oneBitPrints = true;         // which bit value of a 1-bit image prints

    // The stored row holding picture row y counted from the top.
    const BYTE* rowFromTop(long y) const { return data + stride * static_cast<std::size_t>(rows - 1 - y); }
    // The leftmost pixel sits in the high bits. Pixel 10 of a 1-bit row is bit 5 of byte 1; pixel
    // 3 of a 4-bit row is the low half of byte 1.
    unsigned index(const BYTE* row, long x) const
    {
        switch (bits) {
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4: return (x % 2) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        default: return row[x];
        }
    }
    // A 1-bit picture prints one of its two values however light both are. Other depths go by the
    // fixed limit, and an index beyond the table gives no dot.
    bool prints(unsigned index) const
    {
        if (bits == 1) return (index == 1) == oneBitPrints;
        return index < table.size() && weight(table[index]) < kDarkWeight;
    }
    // The colour has blue in the high byte and red in the low one, so pure red is 255. It must
    // match exactly; near colours do not count.
    bool matches(unsigned index, long colour) const
    {
        if (index >= table.size()) return false;
        const BYTE* e = table[index];
        return (std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2]) ==
            static_cast<std::uint32_t>(colour);
    }
};

Geometry geometryOf(const CStringEx& info, const CStringEx& bits)
{
    Geometry g;
    Fields f;
    // The empty result has 0 bits, which the depth checks of the conversions turn away.
    if (!readFields(info, f) || bits.empty() || f.height <= 0) return g;
    g.width = static_cast<long>(f.width);
    g.rows = static_cast<long>(f.height);
    g.bits = f.bits;
    // The row length follows from the data itself, because exactly `height` stored rows are kept.
    g.stride = bits.size() / static_cast<std::size_t>(f.height);
    g.data = bits.data();
    const std::size_t rgb = f.core ? 3 : 4;
    for (std::size_t i = 0; i < tableEntries(f); ++i) g.table.push_back(info.data() + f.headerSize + rgb * i);
    // The darker of the two entries prints. Black then white weighs 0 and 2550, so the 0 bits
    // print; with equal weights, or without two entries, the 1 bits do.
    if (g.bits == 1 && g.table.size() >= 2) g.oneBitPrints = weight(g.table[0]) >= weight(g.table[1]);
    return g;
}

// The dots of every palette index (256 entries whatever the depth).
template <class Dot> std::array<bool, 256> dotTable(Dot dot)
{
    // The test runs once per index instead of once per pixel, and 256 entries cover whatever byte
    // an 8-bit row holds.
    std::array<bool, 256> t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = dot(i);
    return t;
}

// The first `count` pixels of a row as packed dots by their indexes, eight to a byte without
// branches on the pixels (photographs have no runs to predict).
void packIndexed(const Geometry& g, const BYTE* row, long count, const std::array<bool, 256>& dots, BYTE* out)
{
    for (long x0 = 0; x0 < count; x0 += 8) {
        const long end = std::min(count, x0 + 8);
        unsigned v = 0;
        if (g.bits == 8)
            for (long x = x0; x < end; ++x) v = v << 1 | unsigned{dots[row[x]]};
        else
            for (long x = x0; x < end; ++x) v = v << 1 | unsigned{dots[g.index(row, x)]};
        // Moves a short last group up to the high bits: with 10 pixels the second byte holds two
        // dots, shifted by 6 into bits 7 and 6.
        out[x0 / 8] = static_cast<BYTE>(v << (x0 + 8 - end));
    }
}

// One picture row as packed dots, the leftmost in the high bit: the first `inside` pixels, the rest
// of out left 0 (out holds (inside + 7) / 8 zeroed bytes).
void packRow(const Geometry& g, const BYTE* row, long inside, const std::array<bool, 256>& dots, BYTE* out)
{
    const std::size_t bytes = static_cast<std::size_t>((inside + 7) / 8);
    // A 1-bit row is already packed, so it is copied, and inverted when the 0 bits print. If both
    // values gave the same answer the copy would be wrong, and the general way is taken.
    if (g.bits == 1 && dots[0] != dots[1]) {
        std::memcpy(out, row, bytes);
        if (dots[0])
            for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(~out[i]);
        // Clears the padding bits behind the last pixel, which may hold anything and after the
        // inversion would often print. With 10 pixels the mask is 0xC0.
        if (inside % 8) out[bytes - 1] &= static_cast<BYTE>(0xFF << (8 - inside % 8));
        return;
    }
    packIndexed(g, row, inside, dots, out);
}

// b[j] bit 7 - i := a[i] bit 7 - j: eight packed rows to eight column bytes.
void transpose8(const BYTE* a, std::size_t step, BYTE* b)
{
    std::uint64_t x = 0;
    // Puts the eight rows into one number, the top row in the highest byte. The three steps below
    // then exchange bits across the diagonal in squares of 2, 4 and 8.
    for (int i = 0; i < 8; ++i) x = x << 8 | a[static_cast<std::size_t>(i) * step];
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x = x ^ t ^ (t << 28);
    // The lowest byte is the rightmost column, so the bytes are taken out from the end: a dot at
    // the right edge of the top row (0x01 in a[0]) becomes 0x80 in b[7].
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<BYTE>(x);
        x >>= 8;
    }
}

// Column bands of 8 x a rows from the top, column after column; dot(index) says whether a pixel
// of that palette index is a dot. Eight rows at a time are packed and turned into column bytes.
template <class Dot>
void columnBands(std::vector<CStringEx>& rows, const Geometry& g, long a, long columns, int fullLastBand,
                 Dot dot)
{
    const std::array<bool, 256> dots = dotTable(dot);
    // A `columns` of 0 or less means the picture's own width. A larger number leaves blank columns
    // on the right, a smaller one cuts the picture.
    const long n = columns > 0 ? columns : g.width;
    const long inside = std::min(g.width, n);
    const std::size_t packed = static_cast<std::size_t>((inside + 7) / 8);
    std::vector<BYTE> group(8 * packed);
    const long bandRows = 8 * a;
    for (long top = 0; top < g.rows; top += bandRows) {
        const long left = g.rows - top;
        const bool full = left > bandRows;
        const long count = full ? bandRows : left;
        // Bytes per column in this band. With 50 rows and a = 3 the bands have 24, 24 and 2 rows;
        // the last has 1 byte per column, or 3 when fullLastBand is set.
        const long c = (full || fullLastBand) ? a : (count + 7) / 8;
        const std::size_t cs = static_cast<std::size_t>(c);
        CStringEx band;
        // Column x starts at x * cs. Starting from zeros leaves the parts outside the picture
        // blank.
        band.assign(cs * static_cast<std::size_t>(n), 0);
        for (long r0 = 0; r0 < count; r0 += 8) {
            // The last group may have fewer than 8 rows, and without the clearing it would still
            // hold rows of the group before.
            std::fill(group.begin(), group.end(), 0);
            for (long r = r0; r < std::min(count, r0 + 8); ++r)
                packRow(g, g.rowFromTop(top + r), inside, dots,
                        &group[static_cast<std::size_t>(r - r0) * packed]);
            const std::size_t at = static_cast<std::size_t>(r0 / 8);
            BYTE out[8];
            for (std::size_t xb = 0; xb < packed; ++xb) {
                transpose8(&group[xb], packed, out);
                const std::size_t x0 = 8 * xb;
                // Drops the padding columns of the last packed byte: for 10 columns the second
                // byte gives 2, and writing 8 would run into columns that must stay blank or past
                // the band's end.
                const std::size_t xn = std::min<std::size_t>(8, static_cast<std::size_t>(inside) - x0);
                for (std::size_t j = 0; j < xn; ++j) band[(x0 + j) * cs + at] = out[j];
            }
        }
        rows.push_back(std::move(band));
    }
}

// Raster blocks of at most k rows from the top; fill(row, out) sets one row's bytes.
template <class Fill> void rasterBlocks(std::vector<CStringEx>& rows, const Geometry& g, long k, Fill fill)
{
    const std::size_t rowBytes = static_cast<std::size_t>((g.width + 7) / 8);
    for (long top = 0; top < g.rows; top += k) {
        // The last block has just the rows that are left: 50 rows in blocks of 24 give 24, 24 and
        // 2.
        const long count = std::min(k, g.rows - top);
        CStringEx block;
        block.assign(rowBytes * static_cast<std::size_t>(count), 0);
        for (long r = 0; r < count; ++r)
            fill(g.rowFromTop(top + r), block.data() + rowBytes * static_cast<std::size_t>(r));
        rows.push_back(std::move(block));
    }
}

}   // namespace

CPtrBaseGradation::~CPtrBaseGradation() = default;

CPtrTransBitmap::CPtrTransBitmap() = default;
CPtrTransBitmap::CPtrTransBitmap(const CPtrTransBitmap&) = default;
CPtrTransBitmap& CPtrTransBitmap::operator=(const CPtrTransBitmap&) = default;
CPtrTransBitmap::~CPtrTransBitmap() = default;

// ------------------------------------------------------------------ loading

long CPtrTransBitmap::ReadFile(const char* fileName, CStringEx& data, long& extended)
{
    extended = 0;
    std::ifstream in(fileName ? fileName : "", std::ios::binary);
    struct stat st {};
    // Opening alone is not enough, since a directory can be opened as a stream on some systems; a
    // place that is not a regular file counts as missing.
    if (!fileName || !in || ::stat(fileName, &st) != 0 || !S_ISREG(st.st_mode)) return OPOS_E_NOEXIST;
    // Checked before the buffer is made, so the limit also bounds the memory taken.
    if (static_cast<std::uint64_t>(st.st_size) > kImgMaxFileBytes) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    CStringEx bytes;
    bytes.assign(static_cast<std::size_t>(st.st_size), 0x30);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes than the size reported, for instance because the file shrank in between, is a
    // bad format. `data` is set after this check, so a failed read leaves it alone.
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    data = std::move(bytes);
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::SetBitmap(const char* fileName, long& extended)
{
    CStringEx data;
    const long rc = ReadFile(fileName, data, extended);
    if (rc != OPOS_SUCCESS) return rc;
    // Taken before the call, because the order in which arguments are evaluated is not fixed and
    // the move could empty data first.
    const long length = static_cast<long>(data.size());
    return SetBitmap(std::move(data), length, extended);
}

long CPtrTransBitmap::SetBitmap(CStringEx data, long length, long& extended)
{
    extended = 0;
    // A picture wider or taller than the converter takes is too big, not a bad picture.
    const bool tooBig = ImgBeyondSideLimit(data.data(), std::min<std::size_t>(data.size(), std::max(length, 0L)));
    // The parts go into locals first, and the members change after the three checks. A refused
    // picture therefore leaves the one loaded before as it was.
    CStringEx header, info, bits;
    if (SeparateData(std::move(data), length, header, info, bits) != OPOS_SUCCESS ||
        CheckFileHeader(header, length) != OPOS_SUCCESS || CheckInfo(info) != OPOS_SUCCESS) {
        extended = tooBig ? OPOS_EPTR_TOOBIG : OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    m_fileHeader = std::move(header);
    m_info = std::move(info);
    m_bitData = std::move(bits);
    return OPOS_SUCCESS;
}

// Looks for the letters BM at the start; the length is not used.
long CPtrTransBitmap::CheckFileHeader(CStringEx header, long)
{
    return header.size() >= 2 && header[0] == 0x42 && header[1] == 0x4D ? OPOS_SUCCESS : OPOS_E_EXTENDED;
}

long CPtrTransBitmap::CheckInfo(CStringEx info)
{
    Fields f;
    if (!readFields(info, f)) return OPOS_E_EXTENDED;
    // Uncompressed pixels alone are taken, because the conversions address a pixel by its place in
    // the row.
    return f.compression == 0 ? OPOS_SUCCESS : OPOS_E_EXTENDED;
}

long CPtrTransBitmap::SeparateData(CStringEx data, long length, CStringEx& header, CStringEx& info,
                                   CStringEx& bits)
{
    const std::size_t size =
        std::min<std::size_t>(data.size(), static_cast<std::size_t>(std::max(length, 0L)));
    // Past this point the 14 header bytes exist, so the offset at 10 to 13 can be read.
    if (size <= kFileHeader) return OPOS_E_EXTENDED;
    const std::uint32_t offset = u32(data.data() + 10);
    // The header and its colour table lie before the pixels, inside the data.
    if (offset <= kFileHeader || offset > size) return OPOS_E_EXTENDED;
    CStringEx h(data.data(), static_cast<int>(kFileHeader));
    // Holds everything between the file header and the pixels, so the colour table comes along
    // behind the information header.
    CStringEx i(data.data() + kFileHeader, static_cast<int>(offset - kFileHeader));
    Fields f;
    if (!readFields(i, f) || (!f.core && f.headerSize < 16) || f.headerSize > i.size())
        return OPOS_E_EXTENDED;
    // The sides are bounded before they enter a product, and a height of 0 is refused because
    // geometryOf divides by it.
    if (!standardBits(f.bits) || f.width <= 0 || f.width > kImgMaxSide || f.height == 0 ||
        f.height > kImgMaxSide || f.height < -kImgMaxSide)
        return OPOS_E_EXTENDED;
    // Reckoned in 64 bits, since the count can be any 32-bit number. An 8-bit picture with a
    // 40-byte header needs 40 + 256 * 4 = 1064 bytes here.
    const std::uint64_t table = std::uint64_t(tableEntries(f)) * (f.core ? 3 : 4);
    if (f.headerSize + table > i.size()) return OPOS_E_EXTENDED;
    CStringEx b;
    if (f.height > 0) {
        // Every stored row must be there.
        const std::uint64_t need =
            ImgRowBytes(static_cast<std::size_t>(f.width), f.bits) * std::uint64_t(f.height);
        // The subtraction cannot wrap, as the offset was found to be no greater than the size.
        if (need > size - offset || need > kImgMaxFileBytes) return OPOS_E_EXTENDED;
        // Copies exactly the rows and drops bytes behind them; geometryOf relies on this when it
        // divides the size by the height.
        b.assign(data.begin() + offset, data.begin() + static_cast<std::ptrdiff_t>(offset + need));
    }
    header = std::move(h);
    info = std::move(i);
    bits = std::move(b);
    return OPOS_SUCCESS;
}

// ------------------------------------------------------------------ fields

long CPtrTransBitmap::GetWidth()
{
    Fields f;
    return readFields(m_info, f) ? static_cast<long>(f.width) : 0;
}

// Negative for a top-down picture and 0 when none is loaded.
long CPtrTransBitmap::GetHeight()
{
    Fields f;
    return readFields(m_info, f) ? static_cast<long>(f.height) : 0;
}

long CPtrTransBitmap::GetBitCount()
{
    Fields f;
    return readFields(m_info, f) ? static_cast<long>(f.bits) : 0;
}

// The pointer leads into m_scratch, which GetInfo uses too: the next call of either makes it
// invalid, and changes made through it do not reach the picture.
BITMAPFILEHEADER* CPtrTransBitmap::GetFileHeader()
{
    if (m_fileHeader.empty()) return nullptr;
    m_scratch.assign(m_fileHeader.begin(), m_fileHeader.end());
    return reinterpret_cast<BITMAPFILEHEADER*>(m_scratch.data());
}

BITMAPINFO* CPtrTransBitmap::GetInfo()
{
    if (m_info.empty()) return nullptr;
    m_scratch.assign(m_info.begin(), m_info.end());
    // Filled up with zeros to a whole BITMAPINFO, because the old header form with two colours has
    // just 12 + 2 * 3 = 18 bytes.
    m_scratch.resize(std::max(m_scratch.size(), sizeof(BITMAPINFO)), 0);
    return reinterpret_cast<BITMAPINFO*>(m_scratch.data());
}

CStringEx CPtrTransBitmap::GetBitData() { return m_bitData; }

long CPtrTransBitmap::GetRGBStructSize()
{
    Fields f;
    if (!readFields(m_info, f)) return 0;
    return f.core ? 3 : 4;
}

// With a null pointer it just reports the size, 1024 for 256 entries of 4 bytes, so a caller can
// ask first and then pass a buffer that large.
long CPtrTransBitmap::GetColorTable(char* table)
{
    Fields f;
    if (!readFields(m_info, f)) return 0;
    const std::size_t bytes = tableEntries(f) * (f.core ? 3 : 4);
    if (table && bytes) std::memcpy(table, m_info.data() + f.headerSize, bytes);
    return static_cast<long>(bytes);
}

// ------------------------------------------------------------------ conversions

long CPtrTransBitmap::TransToColumnMono(std::vector<CStringEx>& rows, long a, long columns, int fullLastBand)
{
    const Geometry g = geometryOf(m_info, m_bitData);
    // Other depths add no rows and still answer success, unlike the raster form below.
    if (g.bits != 1 && g.bits != 4 && g.bits != 8) return OPOS_SUCCESS;
    columnBands(rows, g, a, columns, fullLastBand, [&](unsigned i) { return g.prints(i); });
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::TransToColumnColor(std::vector<CStringEx>& rows, long a, long columns, int fullLastBand,
                                         long colour)
{
    const Geometry g = geometryOf(m_info, m_bitData);
    if (g.bits != 4 && g.bits != 8) return OPOS_E_ILLEGAL;
    columnBands(rows, g, a, columns, fullLastBand, [&](unsigned i) { return g.matches(i, colour); });
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::TransToRasterMono(std::vector<CStringEx>& rows, long k)
{
    const Geometry g = geometryOf(m_info, m_bitData);
    if (g.bits != 1 && g.bits != 4 && g.bits != 8) return OPOS_E_ILLEGAL;
    const std::size_t rowBytes = static_cast<std::size_t>((g.width + 7) / 8);
    // Mask for the last byte of a row: 0xC0 at a width of 10, where two bits belong to the
    // picture.
    const BYTE edge = (g.width % 8) ? static_cast<BYTE>(0xFF << (8 - g.width % 8)) : 0xFF;
    const std::array<bool, 256> dots = dotTable([&](unsigned i) { return g.prints(i); });
    rasterBlocks(rows, g, k, [&](const BYTE* row, BYTE* out) {
        // A path of its own and not packRow, which would also clear the row fill when the 1 bits
        // print; here those bytes go out as stored.
        if (g.bits == 1) {
            // Byte for byte; when the 0 bits print, inverted without the row fill.
            std::memcpy(out, row, rowBytes);
            if (!g.oneBitPrints) {
                for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<BYTE>(~out[i]);
                out[rowBytes - 1] &= edge;
            }
            return;
        }
        packRow(g, row, g.width, dots, out);
    });
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::TransToRasterColor(std::vector<CStringEx>& rows, long k, long colour)
{
    const Geometry g = geometryOf(m_info, m_bitData);
    if (g.bits != 4 && g.bits != 8) return OPOS_E_ILLEGAL;
    // Pixels count up to the end of the last output byte (the row fill there takes part), as long
    // as they lie in the stored row.
    const long perRow = static_cast<long>(g.stride) * (g.bits == 4 ? 2 : 1);
    // With 8 bits and a width of 10 the output has 16 places but the stored row 12 bytes, so 12
    // pixels are looked at and the last four places stay 0.
    const long pixels = std::min(8 * ((g.width + 7) / 8), perRow);
    const std::array<bool, 256> dots = dotTable([&](unsigned i) { return g.matches(i, colour); });
    rasterBlocks(rows, g, k, [&](const BYTE* row, BYTE* out) { packIndexed(g, row, pixels, dots, out); });
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::TransToColumn(std::vector<CStringEx>& rows, long bytesPerColumn, long columns,
                                    int fullLastBand, long colour)
{
    rows.clear();
    if (bytesPerColumn <= 0 || m_bitData.empty()) return OPOS_E_ILLEGAL;
    // -1 asks for dark against light, another value for the pixels of exactly that colour. The
    // helpers' answers are not passed on, so a depth they do not take shows as an empty list.
    if (colour == -1)
        TransToColumnMono(rows, bytesPerColumn, columns, fullLastBand);
    else
        TransToColumnColor(rows, bytesPerColumn, columns, fullLastBand, colour);
    for (CStringEx& row : rows) CheckRealtimeHeader(row);
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::TransToRaster(std::vector<CStringEx>& rows, long rowsPerBlock, long colour)
{
    rows.clear();
    if (rowsPerBlock <= 0 || m_bitData.empty()) return OPOS_E_ILLEGAL;
    if (colour == -1)
        TransToRasterMono(rows, rowsPerBlock);
    else
        TransToRasterColor(rows, rowsPerBlock, colour);
    for (CStringEx& row : rows) CheckRealtimeHeader(row);
    return OPOS_SUCCESS;
}

void CPtrTransBitmap::CheckRealtimeHeader(CStringEx& row)
{
    // In ESC/POS the pairs 10 04, 10 05 and 10 14 start real-time commands, which a printer may
    // obey even inside image data. Changing 0x10 to 0x30 adds one dot and breaks the pair, while
    // the length stays as announced.
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        if (row[i] == 0x10 && (row[i + 1] == 0x04 || row[i + 1] == 0x05 || row[i + 1] == 0x14)) row[i] = 0x30;
}

long CPtrTransBitmap::TransToGradation(std::vector<CStringEx>& rows, CPtrBaseGradation* converter)
{
    rows.clear();
    if (m_bitData.empty() || !converter) return OPOS_E_ILLEGAL;
    // Puts the three parts together again as one BMP in memory, in the order of a file, which is
    // the form the converter takes.
    CStringEx image = m_fileHeader;
    image.Append(m_info);
    image.Append(m_bitData);
    CStringEx out;
    // Taken before the image is moved into the call.
    const long length = static_cast<long>(image.size());
    const long rc = converter->Convert(out, std::move(image), length);
    // A failed conversion leaves the list empty and passes its code on. The output is stored as
    // the converter made it, without CheckRealtimeHeader.
    if (rc == OPOS_SUCCESS) rows.push_back(std::move(out));
    return rc;
}

// ------------------------------------------------------------------ scaling and turning

long CPtrTransBitmap::stretch(long width, long height, int halftone, bool withTable)
{
    Fields f;
    if (!readFields(m_info, f) || m_bitData.empty()) return OPOS_E_ILLEGAL;
    // The same size needs no drawing, but with halftone the picture is still drawn again.
    if (width == f.width && height == f.height && !halftone) return OPOS_SUCCESS;
    if (!targetFits(width, height)) return OPOS_E_ILLEGAL;
    const std::size_t oldEntries = tableEntries(f);
    const std::vector<BYTE> source = gdiInfo(m_info, f, oldEntries);
    ScreenDc screen;
    Surface target(screen.dc, static_cast<int>(width), static_cast<int>(height));
    if (!target.ok()) return OPOS_E_ILLEGAL;
    // Has to be set before the drawing call. HALFTONE averages source pixels where the other modes
    // drop or combine lines.
    if (halftone) SetStretchBltMode(target.dc, HALFTONE);
    StretchDIBits(target.dc, 0, 0, static_cast<int>(width), static_cast<int>(height), 0, 0,
                  static_cast<int>(f.width), static_cast<int>(f.height), m_bitData.data(),
                  reinterpret_cast<const BITMAPINFO*>(source.data()), DIB_RGB_COLORS, SRCCOPY);

    // The new header (and a table of 2^bits entries for palette images) in the bit count kept.
    const std::size_t entries = (withTable && f.bits <= 8) ? std::size_t{1} << f.bits : 0;
    std::vector<BYTE> read(40 + 4 * std::max<std::size_t>(entries, 1), 0);
    std::memcpy(read.data(), source.data(), 40);
    put32(read.data() + 4, static_cast<std::uint32_t>(width));
    // A positive height asks GDI for rows from the bottom up, the order rowFromTop expects.
    put32(read.data() + 8, static_cast<std::uint32_t>(height));
    put32(read.data() + 32, 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(read.data());
    GetDIBits(target.dc, target.bitmap, 0, static_cast<UINT>(height), nullptr, info, DIB_RGB_COLORS);
    CStringEx pixels;
    pixels.assign(ImgRowBytes(static_cast<std::size_t>(width), f.bits) * static_cast<std::size_t>(height), 0);
    // Anything but the full number of rows is a failure. The members have not been touched up to
    // here, so the picture stays whole.
    if (GetDIBits(target.dc, target.bitmap, 0, static_cast<UINT>(height), pixels.data(), info,
                  DIB_RGB_COLORS) != height)
        return OPOS_E_ILLEGAL;

    // Back in the image's own header form.
    CStringEx newInfo(m_info.data(), static_cast<int>(f.headerSize));
    if (f.core) {
        put16(newInfo.data() + 4, static_cast<std::uint16_t>(width));
        put16(newInfo.data() + 6, static_cast<std::uint16_t>(height));
    } else {
        put32(newInfo.data() + 4, static_cast<std::uint32_t>(width));
        put32(newInfo.data() + 8, static_cast<std::uint32_t>(height));
        // These two fields exist just in headers long enough to hold them, so a short header is
        // not written past its end.
        if (f.headerSize >= 24) put32(newInfo.data() + 20, static_cast<std::uint32_t>(pixels.size()));
        if (f.headerSize >= 36) put32(newInfo.data() + 32, 0);
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const BYTE* e = read.data() + 40 + 4 * i;
        // GDI's entries have 4 bytes; the old header form keeps the first three, blue, green and
        // red.
        newInfo.insert(newInfo.end(), e, e + (f.core ? 3 : 4));
    }
    const std::uint32_t oldOffset = u32(m_fileHeader.data() + 10);
    m_info = std::move(newInfo);
    m_bitData = std::move(pixels);
    put32(m_fileHeader.data() + 2, static_cast<std::uint32_t>(m_bitData.size() + oldOffset));
    return OPOS_SUCCESS;
}

// Answers success also when stretch refuses. The picture then keeps its size, which GetWidth and
// GetHeight show.
long CPtrTransBitmap::StretchData(long width, long height, int halftone)
{
    stretch(width, height, halftone, true);
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::StretchDataForNoColorTable(long width, long height, int halftone)
{
    stretch(width, height, halftone, false);
    return OPOS_SUCCESS;
}

long CPtrTransBitmap::RotateBitmap(long rotation, int halftone)
{
    if (rotation == 1) return OPOS_SUCCESS;
    // The OPOS rotation values: 257 a quarter turn to the right, 258 one to the left, 259 upside
    // down; 1 above is the normal position.
    if (rotation != 257 && rotation != 258 && rotation != 259) return OPOS_E_ILLEGAL;
    Fields f;
    if (!readFields(m_info, f) || m_bitData.empty()) return OPOS_E_ILLEGAL;
    const int w = static_cast<int>(f.width), h = static_cast<int>(f.height);
    const bool quarter = rotation != 259;
    // A quarter turn exchanges the sides: 200 x 100 becomes 100 x 200.
    const int nw = quarter ? h : w, nh = quarter ? w : h;
    const std::vector<BYTE> source = gdiInfo(m_info, f, tableEntries(f));
    ScreenDc screen;
    Surface picture(screen.dc, w, h);
    Surface turned(screen.dc, nw, nh);
    if (!picture.ok() || !turned.ok()) return OPOS_E_ILLEGAL;
    if (halftone) SetStretchBltMode(picture.dc, HALFTONE);
    StretchDIBits(picture.dc, 0, 0, w, h, 0, 0, w, h, m_bitData.data(),
                  reinterpret_cast<const BITMAPINFO*>(source.data()), DIB_RGB_COLORS, SRCCOPY);
    // Where the source's upper-left, upper-right and lower-left corners go.
    POINT corners[3];
    // PlgBlt derives the fourth corner from these three. For a 200 x 100 picture turned right, the
    // upper-left corner goes to (100, 0), the upper-right to (100, 200) and the lower-left to (0,
    // 0).
    if (rotation == 257) {
        corners[0] = {nw, 0};
        corners[1] = {nw, nh};
        corners[2] = {0, 0};
    } else if (rotation == 258) {
        corners[0] = {0, nh};
        corners[1] = {0, 0};
        corners[2] = {nw, nh};
    } else {
        corners[0] = {nw, nh};
        corners[1] = {0, nh};
        corners[2] = {nw, 0};
    }
    if (!PlgBlt(turned.dc, corners, picture.dc, 0, 0, w, h, nullptr, 0, 0)) return OPOS_SUCCESS;
    std::vector<BYTE> read = source;
    put32(read.data() + 4, static_cast<std::uint32_t>(nw));
    put32(read.data() + 8, static_cast<std::uint32_t>(nh));
    CStringEx pixels;
    // The row length is worked out anew, because the padding depends on the new width.
    pixels.assign(ImgRowBytes(static_cast<std::size_t>(nw), f.bits) * static_cast<std::size_t>(nh), 0);
    if (GetDIBits(turned.dc, turned.bitmap, 0, static_cast<UINT>(nh), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(read.data()), DIB_RGB_COLORS) <= 0)
        return OPOS_E_EXTENDED;
    if (f.core) {
        put16(m_info.data() + 4, static_cast<std::uint16_t>(nw));
        put16(m_info.data() + 6, static_cast<std::uint16_t>(nh));
    } else {
        put32(m_info.data() + 4, static_cast<std::uint32_t>(nw));
        put32(m_info.data() + 8, static_cast<std::uint32_t>(nh));
    }
    m_bitData = std::move(pixels);
    return OPOS_SUCCESS;
}

}   // namespace printerkit
