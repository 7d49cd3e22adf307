// A bitmap of this service: one picture turned into the printer's bytes for one station. The
// bitmap creator makes one object per request, of the class of the station's printing method; the
// control loads it (a file or the application's data), asks it for its bytes, and prints and
// deletes it or keeps it among the registered bitmaps. The text part's bitmap escape prints a
// registered one through the same face.
//
// Results are OPOS result codes; the extended code goes through the reference (0 on entry).
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <string>

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrBaseBmp {
public:
    virtual ~CPtrBaseBmp() = default;
    virtual void Clear() = 0;
    virtual LONG LoadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                          LONG printSpeed) = 0;
    // data: the application's string as it came; the second argument is not read.
    virtual LONG LoadMemory(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                            LONG printSpeed) = 0;
    virtual LONG GetStoredData(CStringEx& out) = 0;
    // pageMode 0: the justification to leave behind and the rotation (1, 257, 258, 259);
    // pageMode 1: the horizontal position and the page's print direction (1 to 4).
    virtual LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) = 0;
    virtual LONG GetKind() = 0;
    virtual LONG GetWidth() = 0;
    virtual LONG GetHeight() = 0;
    virtual LONG GetPrintSpeed() = 0;
    virtual void SetPrintSpeed(LONG speed) = 0;
    virtual LONG GetFirstRowLength() = 0;
};

}   // namespace posprinterlegacy
