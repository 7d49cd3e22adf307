#include "linedisplay/output/CDispBmp.h"

#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kShortestFile = 15;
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

LONG CDispBmp::unusable(LONG& extended) const
{
    extended = bmperr::kUnusableFile;
    return OPOS_E_EXTENDED;
}

LONG CDispBmp::GetData(CStringEx& out) const
{
    out.clear();
    return m_loaded ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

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

LONG CDispBmp::SplitFile(LONG& extended)
{
    const size_t size = m_file.size();
    if (size < kShortestFile || size < kFileHeaderBytes + 4) return unusable(extended);
    const size_t infoSize = u32(kFileHeaderBytes);
    if (infoSize != kCoreHeader && infoSize < kShortestInfoHeader) return unusable(extended);
    const size_t pixelOffset = u32(10);
    // The info header lies before the pixels, the pixels inside the file, and there are some.
    if (pixelOffset < kShortestFile || pixelOffset > size || kFileHeaderBytes + infoSize > pixelOffset)
        return unusable(extended);
    m_parts = {kFileHeaderBytes, infoSize, pixelOffset, size - pixelOffset};
    if (m_parts.pixelSize == 0) return unusable(extended);
    return OPOS_SUCCESS;
}

LONG CDispBmp::CheckFileHeader(LONG& extended) const
{
    if (m_file[0] != 'B' || m_file[1] != 'M' || u32(2) != m_file.size()) return unusable(extended);
    return OPOS_SUCCESS;
}

LONG CDispBmp::CheckCompression(LONG& extended) const
{
    // The 12-byte header has no compression field.
    if (m_parts.infoSize >= 20 && u32(m_parts.infoOffset + 16) != 0) return unusable(extended);
    return OPOS_SUCCESS;
}

LONG CDispBmp::GetBitCount() const
{
    return u16(m_parts.infoOffset + (m_parts.infoSize == kCoreHeader ? 10 : 14));
}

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

LONG CDispBmp::Load(const std::string& fileName, LONG& extended)
{
    Reset();
    extended = 0;
    if (const LONG rc = ReadFile(fileName, extended); rc != OPOS_SUCCESS) return rc;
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
    m_width = width;
    m_height = height;
    m_loaded = true;
    m_file.clear();
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
