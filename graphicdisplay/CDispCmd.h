// Every byte string the graphic display service sends for text, windows, character sets and
// colours. Stateless: each builder replaces the contents of its output with one command and returns
// the new length; nothing here talks to the device.
#pragma once

#include "graphicdisplay/CDispFont.h"
#include "posshared/CStringEx.h"

namespace graphicdisplay {

// How a window is defined and deleted: the display's own numbered windows, or device window 1
// redefined around each block.
enum class WindowForm { Standard, Fixed };

class CDispCmd {
public:
    virtual ~CDispCmd() = default;

    // US $ x y, 1-based.
    LONG MakeCursorPosition(CStringEx& out, LONG row, LONG column) const;
    // ESC t n ESC R m and, with doubleByte, the two double-byte switches; nothing for a character
    // set the display has no code table for.
    LONG MakeCodeTable(CStringEx& out, LONG characterSet, bool doubleByte) const;
    // Display select ends: printer select, then the process-id request "KD" and two hex digits.
    LONG MakeProcessIdRequest(CStringEx& out, LONG number) const;
    LONG MakeCharacterGrid(CStringEx& out, LONG rows, LONG columns) const;
    LONG MakeOnOffCommand(CStringEx& out, bool on) const;
    LONG MakeRowPatternColor(CStringEx& out, DWORD colour, LONG pattern) const;
    LONG MakeRowColor(CStringEx& out, DWORD colour, LONG row) const;
    LONG MakeCharacterColor(CStringEx& out, DWORD colour) const;
    // right and bottom are exclusive (left + width, top + height).
    LONG MakeDefineWindow(CStringEx& out, LONG window, LONG left, LONG top, LONG right, LONG bottom,
                          WindowForm form) const;
    LONG MakeDeleteWindow(CStringEx& out, LONG window, WindowForm form) const;
    LONG MakeSelectWindow(CStringEx& out, LONG window) const;
    // 0: nothing; 997: UTF-8 text and the font order; any other: code-page text and its table.
    LONG MakeCharset(CStringEx& out, LONG characterSet, bool doubleByte, const CDispFont& fonts) const;
    // MakeCharset for the low 12 bits of word when they differ from those of previous.
    LONG MakeCharsetChange(CStringEx& out, LONG word, LONG previous, bool doubleByte,
                           const CDispFont& fonts) const;
};

}   // namespace graphicdisplay
