/*
 * Converts a palette bitmap to one-bit columns behind a download head, and prepares the command
 * that shows it. The base class's load calls the CheckSize and Convert overrides here; Convert
 * fills m_output and m_show. Both getters copy these out once the load has succeeded, and
 * otherwise return an empty buffer with OPOS_E_ILLEGAL.
 */
#include "linedisplay/output/CDispBmpDownload.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr size_t kColumnLimit = 65534;
constexpr size_t kColumnBytesLimit = 0xFFFE00;
// A palette entry is a dot when it is darker than this (3 red + 6 green + blue).
constexpr LONG kDarkLimit = 1280;

// The weights add up to 10, so white is 2550. Grey 127 gives 1270 and is a dot; grey 128 gives
// 1280 and is not.
LONG brightness(BYTE blue, BYTE green, BYTE red) { return 3 * red + 6 * green + blue; }

}   // namespace

// The base load calls this first, so the bytes of an earlier bitmap are gone before a new file is
// read.
void CDispBmpDownload::Reset()
{
    CDispBmp::Reset();
    m_output.clear();
    m_show.clear();
}

LONG CDispBmpDownload::GetData(CStringEx& out) const
{
    if (!m_loaded) {
        out.clear();
        return OPOS_E_ILLEGAL;
    }
    out = m_output;
    return OPOS_SUCCESS;
}

LONG CDispBmpDownload::GetShowCommand(CStringEx& out) const
{
    if (!m_loaded) {
        out.clear();
        return OPOS_E_ILLEGAL;
    }
    out = m_show;
    return OPOS_SUCCESS;
}

LONG CDispBmpDownload::CheckSize(LONG width, LONG height, LONG& extended) const
{
    if (const LONG rc = CDispBmp::CheckSize(width, height, extended); rc != OPOS_SUCCESS) return rc;
    const size_t down = (static_cast<size_t>(height) + 7) / 8, across = (static_cast<size_t>(width) + 7) / 8;
    if (down > kColumnLimit || across > kColumnLimit || down * across > kColumnBytesLimit) {
        extended = bmperr::kTooLarge;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

LONG CDispBmpDownload::Convert(LONG width, LONG height, LONG& extended)
{
    const LONG bits = GetBitCount();
    const size_t entrySize = m_parts.infoSize == 12 ? 3 : 4;
    const size_t paletteStart = m_parts.infoOffset + m_parts.infoSize;
    // SplitFile has made sure that the pixels start no earlier than the palette, so the
    // subtraction cannot wrap.
    const size_t entries = (m_parts.pixelOffset - paletteStart) / entrySize;
    // Which palette entries are dots; an index past the palette is a fault of the file.
    std::vector<BYTE> dot;
    if (bits == 1 || bits == 4 || bits == 8) {
        const size_t used = std::min(entries, size_t{1} << bits);
        for (size_t i = 0; i < used; ++i) {
            const BYTE* e = m_file.data() + paletteStart + i * entrySize;
            dot.push_back(brightness(e[0], e[1], e[2]) < kDarkLimit ? 1 : 0);
        }
        // Two colours are compared with each other instead of the limit, so one is a dot and the
        // other not even when both are dark. On a tie, index 1 is the dot.
        if (bits == 1) {
            if (used < 2) return unusable(extended);
            const BYTE* e0 = m_file.data() + paletteStart;
            const BYTE* e1 = e0 + entrySize;
            const bool oneIsDot = brightness(e1[0], e1[1], e1[2]) <= brightness(e0[0], e0[1], e0[2]);
            dot = {static_cast<BYTE>(oneIsDot ? 0 : 1), static_cast<BYTE>(oneIsDot ? 1 : 0)};
        }
    }
    const size_t down = (static_cast<size_t>(height) + 7) / 8;
    // Rounded up to eight columns: 10 x 12 dots give 16 columns of 2 bytes, a record of 4 + 32 =
    // 36 bytes.
    const size_t columns = (static_cast<size_t>(width) + 7) / 8 * 8;
    const size_t recordBytes = 4 + columns * down;
    m_output.assign(kHeadBytes + recordBytes, 0);
    // Counts the two bytes after the length field as well as the record: 38 for that bitmap.
    const size_t length = std::min<size_t>(recordBytes + 2, 0xFFFF);
    const BYTE head[] = {0x1F, 0x28, 0x46, static_cast<BYTE>(length), static_cast<BYTE>(length >> 8), 0x02, 0x01,
                         static_cast<BYTE>(width), static_cast<BYTE>(width >> 8), static_cast<BYTE>(height),
                         static_cast<BYTE>(height >> 8)};
    std::copy(std::begin(head), std::end(head), m_output.begin());
    BYTE* out = m_output.data() + kHeadBytes + 4;
    if (!dot.empty()) {
        const size_t rowStride = stride(width, bits);
        for (LONG i = 0; i < height; ++i) {
            // Rows are stored bottom-up.
            const BYTE* row = m_file.data() + m_parts.pixelOffset + static_cast<size_t>(height - 1 - i) * rowStride;
            for (LONG k = 0; k < width; ++k) {
                size_t index = 0;
                if (bits == 1) index = (row[k / 8] >> (7 - k % 8)) & 1;
                else if (bits == 4) index = (row[k / 2] >> (k % 2 ? 0 : 4)) & 0xF;
                else index = row[k];
                // The half-filled output is dropped before the load fails, as with index 5 in a
                // palette of three.
                if (index >= dot.size()) {
                    m_output.clear();
                    return unusable(extended);
                }
                if (dot[index])
                    out[static_cast<size_t>(k) * down + static_cast<size_t>(i) / 8] |= static_cast<BYTE>(0x80 >> (i % 8));
            }
        }
    }
    // 0x0C counts the twelve bytes after the length field; the last eight are source position and
    // size, zero for the whole bitmap.
    m_show.assign({0x1F, 0x28, 0x46, 0x0C, 0x00, 0x03, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0});
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
