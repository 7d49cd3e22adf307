// A printable bitmap: one picture turned into the printer's command bytes for one station. The
// bitmap factory makes one object per request, of the class of the printing method the station
// offers; the printer control loads it from a file or from memory, asks it for the command bytes,
// and prints and deletes it or hands it to the stored bitmaps.
//
// Results are OPOS result codes; an operation with an extended code sets it to 0 first and fills
// it on failure.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <string>

namespace printerkit {

using posshared::CStringEx;

class CPtrBaseBmp {
public:
    virtual ~CPtrBaseBmp() = default;
    virtual void Clear() = 0;
    virtual LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                             LONG printSpeed) = 0;
    // data: the bytes of the application's data string; type is not used (the factory has
    // recognised the data already).
    virtual LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width,
                                   LONG& extended, LONG printSpeed) = 0;
    virtual LONG GetDefineData(CStringEx& out) = 0;
    // pageMode 0: alignmentAfter and rotation; pageMode 1: the horizontal position and the print
    // direction.
    virtual LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) = 0;
    virtual LONG GetPrintMethod() = 0;
    virtual LONG GetPrintWidth() = 0;
    virtual LONG GetPrintHeight() = 0;
    virtual LONG GetPrintSpeed() = 0;
    virtual void SetPrintSpeed(LONG speed) = 0;
    virtual LONG GetRowSize() = 0;
    virtual LONG PrintToneBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                                 LONG rotation, LONG printSpeed) = 0;
    virtual void SetBitmapNumber(LONG number) = 0;
    virtual LONG GetBitmapNumber() = 0;
};

// The print-method bits of the station's bitmap-method flags.
constexpr LONG kBmpMethodLine = 0x01;
constexpr LONG kBmpMethodRaster = 0x02;
constexpr LONG kBmpMethodColumn = 0x04;
constexpr LONG kBmpMethodDownload = 0x08;
constexpr LONG kBmpMethodNv = 0x10;
constexpr LONG kBmpMethodGraphics = 0x20;

// Alignment values besides a left offset in dots.
constexpr LONG kBmpLeft = -1;
constexpr LONG kBmpCenter = -2;
constexpr LONG kBmpRight = -3;
constexpr LONG kBmpAsIs = -11;   // the requested width "as the picture is"

// Rotation values of MakePrintData.
constexpr LONG kBmpRotateNormal = 1;
constexpr LONG kBmpRotateRight90 = 257;
constexpr LONG kBmpRotateLeft90 = 258;
constexpr LONG kBmpRotate180 = 259;

}   // namespace printerkit
