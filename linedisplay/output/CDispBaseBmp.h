// A bitmap the display keeps in its download memory: the face every bitmap class shows.
#pragma once

#include "posshared/CStringEx.h"

#include <string>

namespace linedisplay {

using posshared::CStringEx;

class CDispBaseBmp {
public:
    virtual ~CDispBaseBmp() = default;
    virtual void Reset() = 0;
    // Loads and converts a file's bytes; 0, or an OPOS result with its extended code.
    virtual LONG Load(const std::string& fileName, LONG& extended) = 0;
    virtual LONG GetData(CStringEx& out) const = 0;
    virtual LONG GetShowCommand(CStringEx& out) const = 0;
    virtual LONG GetState() const = 0;
    virtual LONG GetWidth() const = 0;
    virtual LONG GetHeight() const = 0;
};

}   // namespace linedisplay
