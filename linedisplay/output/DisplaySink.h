// Where a window's bytes go: the service's output object implements it; tests record.
#pragma once

#include "posshared/CStringEx.h"

namespace linedisplay {

class DisplaySink {
public:
    virtual ~DisplaySink() = default;
    // One block for output id windowNumber; 0 or an OPOS result code, with its extended code.
    virtual LONG Output(const posshared::CStringEx& bytes, LONG windowNumber, LONG& extended) = 0;
    // Attribute 0 to 3 becomes the display's blink mode; any other answers -1.
    virtual LONG SetBlinkState(LONG attribute, LONG force) = 0;
    // The character set number every text output starts from.
    virtual LONG CharacterSet() const = 0;
    // A character window's marquee area: its viewport's cells while a marquee type 1 to 4 is set,
    // else 0. Windows 1 to 4 keep one; other numbers are ignored.
    virtual void RegisterMarqueeArea(LONG windowNumber, LONG cells) = 0;
    // The shortest wait between marquee steps that the display's load allows (ms).
    virtual LONG MinimumMarqueeWait() const = 0;
};

}   // namespace linedisplay
