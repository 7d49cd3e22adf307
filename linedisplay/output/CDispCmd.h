// The customer display's command bytes: cursor position, blink and reverse, character set and the
// graphic-mode font, size and line spacing commands. It keeps only its mode; each builder replaces
// the contents of its output and returns the number of bytes written.
#pragma once

#include "posshared/CStringEx.h"

namespace linedisplay {

using posshared::CStringEx;

// Attribute word of a cell and of the text being parsed.
namespace attr {
constexpr LONG kCharacterSetMask = 0xFFF;
constexpr LONG kBlink = 1 << 20;
constexpr LONG kReverse = 1 << 21;
constexpr LONG kSmallFont = 1 << 22;
inline LONG characterSet(LONG word) { return word & kCharacterSetMask; }
}   // namespace attr

class CDispCmd {
public:
    CDispCmd() = default;
    explicit CDispCmd(LONG graphic) : m_graphic(graphic) {}
    virtual ~CDispCmd() = default;

    // Character mode: US $ (column + 1) (row + 1). Graphic mode: dot column and row, 16 bits each.
    LONG BuildCursorPosition(CStringEx& out, LONG row, LONG column) const;
    LONG BuildBlink(CStringEx& out, LONG on) const;
    LONG BuildReverse(CStringEx& out, LONG on) const;
    // The code table, the international set and both double-byte switches; nothing (0) for a set
    // the display has no table for.
    LONG BuildCharacterSet(CStringEx& out, LONG characterSet) const;
    LONG BuildSizeCommand(CStringEx& out, LONG vertical, LONG horizontal) const;
    // Fonts 10 and 11; any other answers -1 (graphic mode) with nothing written.
    LONG BuildFontCommand(CStringEx& out, LONG font) const;
    LONG BuildLineSpacingCommand(CStringEx& out, LONG dots) const;
    // Blink, reverse and character set of newWord for the parts that differ from oldWord. Scale
    // and font bits are the graphic window's own and give nothing here.
    LONG BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const;
    // Blink and reverse off, where a row or a frame starts from plain cells.
    LONG BuildAttributeReset(CStringEx& out) const;
    // The same two appended to out (the count appended), for builders that fill one buffer.
    LONG AppendAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const;
    LONG AppendAttributeReset(CStringEx& out) const;

    bool isGraphic() const { return m_graphic != 0; }

private:
    LONG m_graphic = 0;
};

}   // namespace linedisplay
