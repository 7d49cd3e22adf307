// One character cell of a display window: the character's one or two bytes and its attribute word,
// with the measures the word implies (used by graphic windows; a character window counts cells).
#pragma once

#include "linedisplay/output/CDispCmd.h"

namespace linedisplay {

class CDispData {
public:
    static constexpr BYTE kEmpty = 0x7F;

    CDispData() = default;
    CDispData(BYTE byte, LONG attribute) { Set(byte, attribute); }
    virtual ~CDispData() = default;
    CDispData(const CDispData&) = default;
    CDispData& operator=(const CDispData&) = default;

    // The empty cell: 7F with blink and reverse cleared from attribute.
    static CDispData Empty(LONG attribute) { return CDispData(kEmpty, attribute & ~(attr::kBlink | attr::kReverse)); }

    void Set(BYTE byte, LONG attribute);
    // A one- or two-byte string; any other length leaves both bytes 0.
    void Set(const CStringEx& bytes, LONG attribute) { Set(bytes.data(), bytes.size(), attribute); }
    void Set(const BYTE* bytes, size_t count, LONG attribute);
    void SetAttribute(LONG attribute);

    BYTE first() const { return m_first; }
    BYTE second() const { return m_second; }
    BYTE third() const { return m_third; }
    LONG attribute() const { return m_attribute; }
    LONG cellWidth() const { return m_cellWidth; }
    LONG cellHeight() const { return m_cellHeight; }
    LONG verticalScale() const { return m_verticalScale; }
    LONG horizontalScale() const { return m_horizontalScale; }
    bool isDoubleByte() const { return m_first != 0 && m_second != 0; }
    LONG heightInDots() const { return m_verticalScale * m_cellHeight; }
    LONG widthInDots() const { return m_horizontalScale * m_cellWidth * (isDoubleByte() ? 2 : 1); }
    // Appends the cell's bytes as the display takes them.
    void appendBytesTo(CStringEx& out) const
    {
        if (m_first == 0) return;
        out.push_back(m_first);
        if (m_second != 0) out.push_back(m_second);
    }

    bool operator==(const CDispData& o) const
    {
        return m_first == o.m_first && m_second == o.m_second && m_attribute == o.m_attribute;
    }

private:
    BYTE m_first = 0;
    BYTE m_second = 0;
    BYTE m_third = 0;
    LONG m_attribute = 0;
    LONG m_cellWidth = 0;
    LONG m_cellHeight = 0;
    LONG m_verticalScale = 1;
    LONG m_horizontalScale = 1;
};

}   // namespace linedisplay
