/*
 * Keeps converted bitmaps under consecutive numbers from 1, together with the rectangles where
 * they are placed, and builds the commands to download and show them. Loading runs a temporary
 * CDispBmpDownload, and store trims its output into m_records. m_memory is the sum of the record
 * sizes and feeds both the capacity check and the download length. m_rects and m_numbers are
 * parallel lists and must change together. BuildRegion cuts the rectangles to a clip area and
 * writes a show command for what remains of them.
 */
#include "linedisplay/output/CDispBmpInfo.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr LONG kBadNumber = 300002;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
// Low byte first, and only the low 16 bits: 300 becomes 2C 01.
void put16(CStringEx& out, LONG v) { out.insert(out.end(), {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)}); }
// The caller must know that both bytes exist.
LONG le16(const CStringEx& b, size_t at) { return b[at] | (b[at + 1] << 8); }

}   // namespace

// A number may replace a bitmap or be the next free one, so no gaps arise: with three stored, 4
// appends and 5 is refused.
LONG CDispBmpInfo::LoadBitmap(const std::string& fileName, LONG number, LONG& extended)
{
    extended = 0;
    if (number < 1 || static_cast<size_t>(number) > m_records.size() + 1) {
        extended = kBadNumber;
        return OPOS_E_ILLEGAL;
    }
    // A local converter, so a file that fails to load leaves the stored bitmaps as they were.
    CDispBmpDownload converter;
    if (const LONG rc = converter.Load(fileName, extended); rc != OPOS_SUCCESS) return rc;
    return store(converter, number, extended);
}

LONG CDispBmpInfo::LoadBitmapData(const std::vector<BYTE>& file, LONG number, LONG& extended)
{
    extended = 0;
    if (number < 1 || static_cast<size_t>(number) > m_records.size() + 1) {
        extended = kBadNumber;
        return OPOS_E_ILLEGAL;
    }
    CDispBmpDownload converter;
    if (const LONG rc = converter.LoadData(file, extended); rc != OPOS_SUCCESS) return rc;
    return store(converter, number, extended);
}

// Expects a checked number and a loaded converter; without a load the output would be empty and
// the head could not be skipped.
LONG CDispBmpInfo::store(CDispBmpDownload& converter, LONG number, LONG& extended)
{
    CStringEx output;
    converter.GetData(output);
    CStringEx record;
    // The head is left out because BuildDownloadCommand writes a single one for the whole set.
    record.insert(record.end(), output.begin() + CDispBmpDownload::kHeadBytes, output.end());
    // The converter filled the last column byte group to whole bytes across: the filler goes.
    const LONG width = converter.GetWidth();
    // A 10 x 12 bitmap has 6 filler columns of 2 bytes, so its record shrinks from 36 to 24 bytes.
    // GetHeight is already rounded up, so dividing by 8 gives the bytes per column.
    if (width % 8 != 0) {
        const size_t filler = static_cast<size_t>(8 - width % 8) * static_cast<size_t>(converter.GetHeight() / 8);
        record.resize(record.size() - filler);
    }
    const size_t index = static_cast<size_t>(number - 1);
    const bool replacing = index < m_records.size();
    // The total as it would be afterwards, without the record being replaced. It is tested before
    // anything changes, so a refusal leaves the records and m_memory intact.
    const size_t memory = m_memory - (replacing ? m_records[index].size() : 0) + record.size();
    if (memory > kMemoryBytes || (!replacing && m_records.size() >= kMostBitmaps)) {
        extended = bmperr::kTooLarge;
        return OPOS_E_ILLEGAL;
    }
    if (replacing) m_records[index] = std::move(record);
    else m_records.push_back(std::move(record));
    m_memory = memory;
    return OPOS_SUCCESS;
}

// Later bitmaps move down one number: once 2 is removed, the former 3 answers to 2.
LONG CDispBmpInfo::RemoveBitmap(LONG number)
{
    if (number < 1 || static_cast<size_t>(number) > m_records.size()) return OPOS_E_ILLEGAL;
    const size_t index = static_cast<size_t>(number - 1);
    m_memory -= std::min(m_memory, m_records[index].size());
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    return OPOS_SUCCESS;
}

// Reads the size from the record's first four bytes, which hold the height in dots, not rounded
// up. On a bad number width and height are left untouched.
LONG CDispBmpInfo::GetBitmapSize(LONG number, LONG& width, LONG& height) const
{
    if (number < 1 || static_cast<size_t>(number) > m_records.size()) return OPOS_E_ILLEGAL;
    const CStringEx& r = m_records[static_cast<size_t>(number - 1)];
    width = le16(r, 0);
    height = le16(r, 2);
    return OPOS_SUCCESS;
}

// Right and bottom are exclusive: a 10 x 12 bitmap at row 16, column 8 covers 8 to 18 across and
// 16 to 28 down. The size is fixed at this moment.
LONG CDispBmpInfo::AddRect(LONG number, LONG row, LONG column)
{
    LONG width = 0, height = 0;
    if (GetBitmapSize(number, width, height) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
    m_rects.push_back({column, row, column + width, row + height});
    m_numbers.push_back(number);
    return OPOS_SUCCESS;
}

// Directions 1 to 4 move up, down, left and right; limit counts only for down and right. A partly
// shifted-out rectangle stays, possibly with negative edges, which BuildRegion clips.
void CDispBmpInfo::ShiftRects(LONG direction, LONG count, LONG limit)
{
    // Goes backwards so that erasing an entry does not make the loop skip one.
    for (size_t i = m_rects.size(); i-- > 0;) {
        Rect& r = m_rects[i];
        bool gone = false;
        switch (direction) {
        // The bottom is exclusive: at 1, row 0 is still covered; at 0, nothing is left.
        case 1: r.top -= count; r.bottom -= count; gone = r.bottom < 1; break;
        case 2: r.top += count; r.bottom += count; gone = r.top >= limit; break;
        case 3: r.left -= count; r.right -= count; gone = r.right < 1; break;
        case 4: r.left += count; r.right += count; gone = r.left >= limit; break;
        default: break;
        }
        if (gone) {
            m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i));
            m_numbers.erase(m_numbers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CDispBmpInfo::ClearRects()
{
    m_rects.clear();
    m_numbers.clear();
}

LONG CDispBmpInfo::BuildDownloadCommand(CStringEx& out) const
{
    out.clear();
    if (m_records.empty()) return OPOS_SUCCESS;
    out.insert(out.end(), {0x1F, 0x28, 0x46});
    // The length includes the two bytes written next: records of 24 and 100 bytes give 126.
    put16(out, static_cast<LONG>(m_memory + 2));
    out.push_back(0x02);
    out.push_back(static_cast<BYTE>(m_records.size()));
    for (const CStringEx& r : m_records) append(out, r);
    return OPOS_SUCCESS;
}

// Appends two position commands and then the show command, so the bitmap's place is set before it
// is drawn. Both failures return before out is touched.
LONG CDispBmpInfo::BuildShowPart(CStringEx& out, LONG number, LONG x, LONG y, LONG sourceX, LONG sourceY, LONG width,
                                 LONG height, LONG& extended) const
{
    LONG bw = 0, bh = 0;
    if (GetBitmapSize(number, bw, bh) != OPOS_SUCCESS) {
        extended = kBadNumber;
        return OPOS_E_ILLEGAL;
    }
    // The part must end inside the bitmap. extended 0 tells this failure from a bad number.
    if (bw < sourceX + width || bh < sourceY + height) {
        extended = 0;
        return OPOS_E_ILLEGAL;
    }
    out.insert(out.end(), {0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x30});
    put16(out, x);
    out.insert(out.end(), {0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x31});
    put16(out, y);
    out.insert(out.end(), {0x1F, 0x28, 0x46, 0x0C, 0x00, 0x03, static_cast<BYTE>(number), 0x01, 0x01});
    for (LONG v : {sourceX, sourceY, width, height}) put16(out, v);
    return OPOS_SUCCESS;
}

// Zero source and size pass the fit check for any stored bitmap and stand for the whole of it.
LONG CDispBmpInfo::BuildShow(CStringEx& out, LONG number, LONG x, LONG y, LONG& extended) const
{
    return BuildShowPart(out, number, x, y, 0, 0, 0, 0, extended);
}

// Appends to out in the order the rectangles were added. Positions are written relative to origin.
LONG CDispBmpInfo::BuildRegion(CStringEx& out, const Rect& origin, const Rect& clip) const
{
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const Rect& r = m_rects[i];
        // A 10 x 12 rectangle with its left edge at -3, clipped at 0, is cut to 0 to 7 and shows 7
        // columns from source column 3.
        const Rect cut{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                       std::min(r.bottom, clip.bottom)};
        // Rectangles that merely touch the clip edge have no overlap and are passed over.
        if (cut.left >= cut.right || cut.top >= cut.bottom) continue;
        LONG ext = 0;
        CStringEx part;
        const bool whole = cut.left == r.left && cut.top == r.top && cut.right == r.right && cut.bottom == r.bottom;
        const LONG rc = whole ? BuildShow(part, m_numbers[i], r.left - origin.left, r.top - origin.top, ext)
                              : BuildShowPart(part, m_numbers[i], cut.left - origin.left, cut.top - origin.top,
                                              cut.left - r.left, cut.top - r.top, cut.right - cut.left,
                                              cut.bottom - cut.top, ext);
        // A rectangle whose bitmap no longer fits shows nothing.
        if (rc == OPOS_SUCCESS) append(out, part);
    }
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
