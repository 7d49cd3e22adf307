/*
 * Measures teletype characters in dots and steps over the control bytes that stand in front of the
 * next one to type. SkipCommands walks the bytes from a start index, keeps the cursor position it
 * meets on the way and returns how far it went. It then takes over the character set and attribute
 * of the entry at the front of the queue. Empty queues leave those two as they were.
 */
#include "linedisplay/output/CGTeletypeInfo.h"

#include "posshared/display/DoubleByte.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

namespace {

constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, US = 0x1F;

bool startsWith(const CStringEx& b, size_t i, std::initializer_list<BYTE> head)
{
    if (i + head.size() > b.size()) return false;
    return std::equal(head.begin(), head.end(), b.begin() + static_cast<std::ptrdiff_t>(i));
}

// Low byte first: 0x2C, 0x01 gives 0x012C, or 300. The caller must have checked that i + 1 lies
// inside the buffer.
LONG word16(const CStringEx& b, size_t i) { return b[i] | (b[i + 1] << 8); }

}   // namespace

LONG CGTeletypeInfo::BuildCursor(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd(1).BuildCursorPosition(out, row, column);
}

LONG CGTeletypeInfo::CharacterWidth(const CDispData& cell) const
{
    // The small font bit is ignored for double-byte characters. A small character at horizontal
    // scale 2 is 6 * 2 = 12 dots wide, a double-byte one at the same scale 8 * 2 * 2 = 32.
    const bool small = (cell.attribute() & attr::kSmallFont) != 0 && !cell.isDoubleByte();
    return (small ? 6 : 8) * cell.horizontalScale() * (cell.isDoubleByte() ? 2 : 1);
}

LONG CGTeletypeInfo::CharacterHeight(const CDispData& cell) const
{
    const bool small = (cell.attribute() & attr::kSmallFont) != 0 && !cell.isDoubleByte();
    return (small ? 8 : 16) * cell.verticalScale();
}

LONG CGTeletypeInfo::SkipCommands(const CStringEx& b, LONG start)
{
    m_scrolled = false;
    size_t i = static_cast<size_t>(std::max(start, LONG{0}));
    const size_t n = b.size();
    while (i < n) {
        const BYTE x = b[i];
        if (x == LF || x == CR) {
            ++i;
        } else if (x == ESC) {
            // Without its parameter byte the sequence is not skipped whole: the index passes ESC
            // alone, and the next byte is judged by itself.
            i += i + 2 < n && (b[i + 1] == 0x52 || b[i + 1] == 0x74) ? 3 : 1;
        } else if (x == US && i + 1 < n && b[i + 1] == 0x28) {
            // Seven fixed bytes and a 16-bit value make nine, so the last index read is i + 8.
            if (startsWith(b, i, {US, 0x28, 0x44, 0x04, 0x00, 0x06, 0x30}) && i + 8 < n) {
                m_cursorColumn = word16(b, i + 7);
                i += 9;
            } else if (startsWith(b, i, {US, 0x28, 0x44, 0x04, 0x00, 0x06, 0x31}) && i + 8 < n) {
                m_cursorRow = word16(b, i + 7);
                i += 9;
            } else if (startsWith(b, i, {US, 0x28, 0x47, 0x03, 0x00, 0x20}) && i + 7 < n) {
                i += 8;
            } else if ((startsWith(b, i, {US, 0x28, 0x47, 0x02, 0x00}) && i + 6 < n &&
                        (b[i + 5] == 0x40 || b[i + 5] == 0x21 || b[i + 5] == 0x22 || b[i + 5] == 0x60 ||
                         b[i + 5] == 0x61)) ||
                       (startsWith(b, i, {US, 0x28, 0x48, 0x02, 0x00, 0x20}) && i + 6 < n)) {
                i += 7;
            } else {
                break;   // a US ( of no listed form is the character
            }
        } else if (x == US && i + 1 < n && (b[i + 1] == 0x01 || b[i + 1] == 0x02)) {
            i += 2;
        } else if (x == US && i + 2 < n && b[i + 1] == 0x72) {
            i += 3;
        } else if (x == US) {
            ++i;
        } else {
            break;
        }
    }
    if (!m_queue.empty()) {
        m_characterSet = m_queue.front().characterSet;
        m_currentAttribute = m_queue.front().attribute;
        m_doubleByte = posshared::display::isDoubleByteCodePage(m_characterSet) ? 1 : 0;
    }
    return static_cast<LONG>(i) - start;
}

}   // namespace linedisplay
