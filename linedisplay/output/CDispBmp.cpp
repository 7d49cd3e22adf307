/*
 * Reads a BMP, checks its structure and hands the pixels to the subclass's Convert. Load gets the
 * bytes from disk and passes them to LoadData, which splits them into m_parts, checks headers, bit
 * count, size and palette, and then converts. The field readers depend on m_parts, so SplitFile
 * has to come first. After a successful load the file bytes are dropped and only the size and the
 * loaded flag stay here; the converted form is the subclass's to keep. Scale works on m_file, so
 * it needs the bytes still present.
 */
#include "linedisplay/output/CDispBmp.h"

#include "platform/base/Path.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kShortestFile = 15;
// Sixteen bytes reach just past the bit count, which lies at offset 14 of the longer headers.
constexpr size_t kCoreHeader = 12, kShortestInfoHeader = 16;
constexpr LONG kTrueColour = 24;
constexpr LONG kWidestBitmap = 65534, kTallestBitmap = 65535;

}   // namespace

void CDispBmp::Reset()
{
    m_loaded = false;
    m_width = m_height = 0;
    m_file.clear();
    m_parts = Parts{};
}

// The bytes are widened to unsigned before shifting, so a high top byte cannot run into a sign
// bit. 3E 00 00 00 reads as 62.
std::uint32_t CDispBmp::u32(size_t at) const
{
    if (at + 4 > m_file.size()) return 0;
    return m_file[at] | (std::uint32_t{m_file[at + 1]} << 8) | (std::uint32_t{m_file[at + 2]} << 16) |
           (std::uint32_t{m_file[at + 3]} << 24);
}

std::uint16_t CDispBmp::u16(size_t at) const
{
    if (at + 2 > m_file.size()) return 0;
    return static_cast<std::uint16_t>(m_file[at] | (m_file[at + 1] << 8));
}

// Sets the extended code and returns the matching result, so a failing check can leave in one
// statement.
LONG CDispBmp::unusable(LONG& extended) const
{
    extended = bmperr::kUnusableFile;
    return OPOS_E_EXTENDED;
}

// Reports just the loaded state, with no bytes; a subclass that has converted data overrides it.
LONG CDispBmp::GetData(CStringEx& out) const
{
    out.clear();
    return m_loaded ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

// m_file is replaced only after a successful read. A failed read gives extended 0 with
// OPOS_E_NOEXIST.
LONG CDispBmp::ReadFile(const std::string& fileName, LONG& extended)
{
    auto bytes = plat::readFileBytes(fileName);
    if (!bytes) {
        extended = 0;
        return OPOS_E_NOEXIST;
    }
    m_file = std::move(*bytes);
    return OPOS_SUCCESS;
}

// Fills m_parts, on which the later checks and readers depend. An 8 x 8 file of 1 bit with a
// 40-byte header and two colours has its pixels at 14 + 40 + 8 = 62; at 94 bytes in all, 32 are
// pixels.
LONG CDispBmp::SplitFile(LONG& extended)
{
    const size_t size = m_file.size();
    // Eighteen bytes ensure that the info header's size field is really there, since u32 would
    // give 0 past the end.
    if (size < kShortestFile || size < kFileHeaderBytes + 4) return unusable(extended);
    const size_t infoSize = u32(kFileHeaderBytes);
    if (infoSize != kCoreHeader && infoSize < kShortestInfoHeader) return unusable(extended);
    const size_t pixelOffset = u32(10);
    // The info header lies before the pixels, the pixels inside the file, and there are some.
    if (pixelOffset < kShortestFile || pixelOffset > size || kFileHeaderBytes + infoSize > pixelOffset)
        return unusable(extended);
    m_parts = {kFileHeaderBytes, infoSize, pixelOffset, size - pixelOffset};
    // An offset equal to the file size passes the test above and is caught here.
    if (m_parts.pixelSize == 0) return unusable(extended);
    return OPOS_SUCCESS;
}

// Needs SplitFile's length check before it indexes the first bytes. The stored size must match
// exactly, so a cut file and one with extra bytes are both refused.
LONG CDispBmp::CheckFileHeader(LONG& extended) const
{
    if (m_file[0] != 'B' || m_file[1] != 'M' || u32(2) != m_file.size()) return unusable(extended);
    return OPOS_SUCCESS;
}

// The field takes bytes 16 to 19 of the info header, so a header shorter than 20 counts as
// uncompressed.
LONG CDispBmp::CheckCompression(LONG& extended) const
{
    // The 12-byte header has no compression field.
    if (m_parts.infoSize >= 20 && u32(m_parts.infoOffset + 16) != 0) return unusable(extended);
    return OPOS_SUCCESS;
}

// The 12-byte header stores width and height in 16 bits each, which puts the bit count at 10
// instead of 14.
LONG CDispBmp::GetBitCount() const
{
    return u16(m_parts.infoOffset + (m_parts.infoSize == kCoreHeader ? 10 : 14));
}

// The longer headers hold signed 32-bit sizes, so this can be negative; CheckSize refuses that.
LONG CDispBmp::GetBmpWidth() const
{
    if (m_parts.infoSize == kCoreHeader) return u16(m_parts.infoOffset + 4);
    return static_cast<std::int32_t>(u32(m_parts.infoOffset + 4));
}

LONG CDispBmp::GetBmpHeight() const
{
    if (m_parts.infoSize == kCoreHeader) return u16(m_parts.infoOffset + 6);
    return static_cast<std::int32_t>(u32(m_parts.infoOffset + 8));
}

void CDispBmp::GetSize(LONG& width, LONG& height) const
{
    width = GetBmpWidth();
    height = GetBmpHeight();
}

// Tests only the upper limit of the height; LoadData has turned away zero and negative heights
// before the call.
LONG CDispBmp::CheckSize(LONG width, LONG height, LONG& extended) const
{
    if (width <= 0) {
        extended = bmperr::kBadWidth;
        return OPOS_E_ILLEGAL;
    }
    if (width > kWidestBitmap || height > kTallestBitmap) {
        extended = bmperr::kTooLarge;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

// The file's picture as the split found it: the colour table between the info header and the
// pixels (as many entries as fit, at most 2^bits), the rows bottom-up.
std::optional<plat::gdi::Dib> CDispBmp::pixels() const
{
    const LONG bits = GetBitCount(), width = GetBmpWidth(), height = GetBmpHeight();
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return std::nullopt;
    plat::gdi::Dib dib;
    dib.width = width;
    dib.height = height;
    dib.bitCount = bits;
    // The height is known to be positive here; a negative one would become a huge size_t.
    const size_t rows = stride(width, bits) * static_cast<size_t>(height);
    if (rows > m_parts.pixelSize) return std::nullopt;
    if (bits <= 8) {
        // Colour entries take three bytes after the 12-byte header and four after the others, blue
        // first.
        const size_t entry = m_parts.infoSize == kCoreHeader ? 3 : 4;
        const size_t tableStart = m_parts.infoOffset + m_parts.infoSize;
        const size_t entries = std::min<size_t>(size_t{1} << bits, (m_parts.pixelOffset - tableStart) / entry);
        for (size_t i = 0; i < entries; ++i) {
            const BYTE* e = m_file.data() + tableStart + i * entry;
            dib.palette.push_back(RGBQUAD{e[0], e[1], e[2], 0});
        }
    }
    dib.bits.assign(m_file.begin() + static_cast<std::ptrdiff_t>(m_parts.pixelOffset),
                    m_file.begin() + static_cast<std::ptrdiff_t>(m_parts.pixelOffset + rows));
    return dib;
}

// Stretches the picture into a DIB section, encodes the result as a new BMP in m_file and splits
// it again. Until the drawing has succeeded, m_file keeps the old picture.
LONG CDispBmp::Scale(LONG width, LONG height, LONG& extended)
{
    if (width == GetBmpWidth() && height == GetBmpHeight()) return OPOS_SUCCESS;
    if (width <= 0 || height <= 0 || width > kWidestBitmap || height > kTallestBitmap) {
        extended = bmperr::kBadWidth;
        return OPOS_E_ILLEGAL;
    }
    std::optional<plat::gdi::Dib> source = pixels();
    if (!source) return unusable(extended);
    // The source as packed DIB memory: its header, its colour table, its rows.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + source->palette.size() * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = source->width;
    header.biHeight = source->height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(source->bitCount);
    header.biCompression = BI_RGB;
    // Tells GDI how many colours follow the header, as the file may hold fewer than the bit count
    // allows.
    header.biClrUsed = static_cast<DWORD>(source->palette.size());
    std::memcpy(info.data(), &header, sizeof header);
    if (!source->palette.empty())
        std::memcpy(info.data() + sizeof header, source->palette.data(), source->palette.size() * sizeof(RGBQUAD));
    // The target has the same colour table as the source and differs only in width and height.
    std::vector<BYTE> target = info;
    header.biWidth = width;
    header.biHeight = height;
    std::memcpy(target.data(), &header, sizeof header);

    std::optional<plat::gdi::Dib> scaled = plat::gdi::makeDib(width, height, source->bitCount);
    HDC dc = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    HBITMAP section = dc ? CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(target.data()), DIB_RGB_COLORS,
                                            &pixels, nullptr, 0)
                         : nullptr;
    // Stays false when any GDI object or the stretch fails, so each path runs through the same
    // release code below.
    bool drawn = false;
    if (scaled && section && pixels) {
        HGDIOBJ before = SelectObject(dc, section);
        SetStretchBltMode(dc, COLORONCOLOR);
        drawn = StretchDIBits(dc, 0, 0, width, height, 0, 0, source->width, source->height, source->bits.data(),
                              reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY) != 0;
        if (drawn) {
            // Copied out now because the section's memory goes with DeleteObject.
            std::memcpy(scaled->bits.data(), pixels, scaled->bits.size());
            scaled->palette = source->palette;
        }
        // The section must be out of the device context before it is deleted.
        SelectObject(dc, before);
    }
    if (section) DeleteObject(section);
    if (dc) DeleteDC(dc);
    if (!drawn) return unusable(extended);
    m_file = plat::gdi::encodeBmp(*scaled);
    // m_parts still describes the old file until this call.
    return SplitFile(extended);
}

LONG CDispBmp::Load(const std::string& fileName, LONG& extended)
{
    Reset();
    extended = 0;
    if (const LONG rc = ReadFile(fileName, extended); rc != OPOS_SUCCESS) return rc;
    // Moved out of the member because LoadData begins with Reset, which clears m_file.
    std::vector<BYTE> file = std::move(m_file);
    return LoadData(file, extended);
}

LONG CDispBmp::LoadData(const std::vector<BYTE>& file, LONG& extended)
{
    Reset();
    extended = 0;
    m_file = file;
    LONG rc = SplitFile(extended);
    if (rc == OPOS_SUCCESS) rc = CheckFileHeader(extended);
    if (rc == OPOS_SUCCESS) rc = CheckCompression(extended);
    if (rc != OPOS_SUCCESS) return rc;
    const LONG bits = GetBitCount();
    if (bits == kTrueColour) return unusable(extended);
    LONG width = 0, height = 0;
    GetSize(width, height);
    // A top-down file (negative height) and one without rows are not converted.
    if (height <= 0) return unusable(extended);
    if (rc = CheckSize(width, height, extended); rc != OPOS_SUCCESS) return rc;
    // The rows must all be there before any buffer is made for them.
    if ((bits == 1 || bits == 4 || bits == 8) &&
        m_parts.pixelSize / static_cast<size_t>(height) < stride(width, bits))
        return unusable(extended);
    if (rc = CheckPalette(extended); rc != OPOS_SUCCESS) return rc;
    if (rc = Convert(width, height, extended); rc != OPOS_SUCCESS) return rc;
    // Set only after Convert has succeeded, so after a failed load GetWidth and GetHeight give 0.
    m_width = width;
    m_height = height;
    m_loaded = true;
    m_file.clear();
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
