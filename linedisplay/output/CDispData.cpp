/*
 * Fills a cell with its bytes and derives its dot size and scales from the attribute word, so the
 * measures always follow the attribute.
 */
#include "linedisplay/output/CDispData.h"

namespace linedisplay {

void CDispData::Set(BYTE byte, LONG attribute)
{
    m_first = byte;
    m_second = 0;
    SetAttribute(attribute);
}

void CDispData::Set(const BYTE* bytes, size_t count, LONG attribute)
{
    m_first = 0;
    m_second = 0;
    if (count == 1 || count == 2) {
        m_first = bytes[0];
        m_second = count == 2 ? bytes[1] : 0;
    }
    SetAttribute(attribute);
}

void CDispData::SetAttribute(LONG attribute)
{
    m_attribute = attribute;
    const bool small = (attribute & attr::kSmallFont) != 0;
    m_cellWidth = small ? 6 : 8;
    m_cellHeight = small ? 8 : 16;
    // Scales are stored less one: 0x21000 gives vertical 3 and horizontal 2.
    m_verticalScale = ((attribute >> 16) & 0xF) + 1;
    m_horizontalScale = ((attribute >> 12) & 0xF) + 1;
}

}   // namespace linedisplay
