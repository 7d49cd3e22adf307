// The common body of this service's bitmaps, over the kit's bitmap base: the argument checks, the
// load through the BMP converter (restored on every failure), the conversion of colour pictures
// and the kept rows are the kit's; this service's own are the face (`CPtrBaseBmp`), the printed
// size from the station's resolutions (`CalcPrintSize`), the letter quality of the station (8007)
// kept at load, and the framing of the print-buffered methods with this builder's command ids.
//
//   CPtrBmp               the face and the printed size; a method builds its rows in BuildImageData
//   CPtrBmpPrintBuffered  the rows and their half turn built once at load (BuildBufferedData), the
//                         framing of normal, upside-down, sideways and page-mode printing, and the
//                         upside-down copy of a BMP file (MakeUpsideDownFile)
#pragma once

#include "posprinterlegacy/graphics/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrBmp.h"

#include <functional>
#include <vector>

namespace posprinterlegacy {

// The printed size of CPtrBmp::CalcPrintSize for any bitmap of this service: property reads the
// bitmap's station, lineMethod selects the line method's image resolutions.
void PrintSizeAt(const std::function<LONG(LONG)>& property, bool lineMethod, LONG srcWidth, LONG srcHeight,
                 LONG& width, LONG& height, LONG& dotsX, LONG& dotsY);

class CPtrBmp : public CPtrBaseBmp, public printerkit::CPtrBmpPrintBuffered {
public:
    CPtrBmp(LONG station, printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
            printerkit::CPtrBaseOptions* options);
    ~CPtrBmp() override;

    void Clear() override;
    LONG LoadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                  LONG printSpeed) override;
    LONG LoadMemory(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                    LONG printSpeed) override;
    // The kit's loads (the bitmap creator's), keeping the station's letter quality.
    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override;
    LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                           LONG printSpeed) override;
    LONG GetStoredData(CStringEx& out) override;
    LONG GetKind() override;
    LONG GetWidth() override;
    LONG GetHeight() override;
    LONG GetPrintSpeed() override;
    void SetPrintSpeed(LONG speed) override;
    LONG GetFirstRowLength() override;

    // The stored placement: -1, -2, -3, or a position in dots (converted once, at load).
    LONG GetAlignment() const { return m_alignment; }
    // The station's letter quality when the picture was loaded.
    LONG GetLetterQuality() const { return m_fine; }

    // Printed size: kind 1 takes the line method's image resolutions (0x4001C to 0x4001F), the
    // others 0x40020 to 0x40023, fine or fast by the station's letter quality; the head's are DpiX
    // and DpiY. Width -11 prints the picture's pixels at those resolutions; a width in dots scales
    // the height alike and rounds both down to whole dots of the image grid. The source sizes are
    // 16-bit values; with a resolution or the source width 0 nothing is computed.
    void CalcPrintSize(LONG srcWidth, LONG srcHeight, LONG& width, LONG& height, LONG& dotsX,
                       LONG& dotsY) override;

protected:
    virtual void BuildImageData() = 0;
    void MakeRows() override { BuildImageData(); }
    void MakeBufferedRows(std::vector<CStringEx>&, printerkit::CPtrTransBitmap&) override {}
    // The letter quality kept is the station's, after a successful load.
    LONG keepQuality(LONG rc);
};

class CPtrBmpPrintBuffered : public CPtrBmp {
public:
    using CPtrBmp::CPtrBmp;
    ~CPtrBmpPrintBuffered() override;

    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override;
    LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                           LONG printSpeed) override;

    // The picture file turned by a half turn, written new as "OPOSTEMP.bmp" in the kit's OposDir
    // (an existing file or link of that name is refused, never written through).
    LONG MakeUpsideDownFile(const std::string& fileName, LONG& extended);

protected:
    void BuildImageData() override {}
    virtual void BuildBufferedData(std::vector<CStringEx>& rows, printerkit::CPtrTransBitmap& image) = 0;
    void MakeBufferedRows(std::vector<CStringEx>& rows, printerkit::CPtrTransBitmap& image) override
    {
        BuildBufferedData(rows, image);
    }

    // Normal and upside-down printing: the station selection, the print speed around the
    // justification and margin, the blocks (the turned ones for 259) and the justification left
    // behind. Quarter turns are the method's own.
    LONG framedPrintData(CStringEx& out, LONG alignmentAfter, LONG rotation);
    // The horizontal start of a page-mode picture and its position command; 111 for an alignment
    // below -3. axis: 1 for directions 1 and 3, else 0.
    LONG pagePosition(LONG position, LONG direction, CStringEx& positionCommand, LONG& axis);

    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1) const { return command(id, p1, p2, p3); }
    LONG value(LONG id) const { return property(id); }
};

}   // namespace posprinterlegacy
