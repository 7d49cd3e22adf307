// Joins a picture file and a symbol image (a whole BMP file image in memory, as the QR builder
// draws it) side by side on one white canvas and gives the result as one BMP file image in the
// picture's bit count and colour table. The picture goes through the BMP converter and, unless it
// is 1 bit a pixel or the halftone option asks for scaling alone, through the image-conversion
// unit, at its printed pixel size. Nothing is printed here.
//
// One object per composition, on the caller's thread: SetFirstImage, SetSecondImage, Unite.
// Drawing is platform/gdi: a 32-bit canvas (copy and AND act on colours), white fill, each image
// drawn 1:1, read back through a DIB section of the picture's format (nearest colour entry).
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/image/CPtrTransBitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace printerkit {

// Composition flags of Unite.
enum : LONG {
    kUniteAndSymbol = 0x001,   // the symbol image is ANDed onto the canvas; else copied over a white margin
    kUniteTop = 0x100,
    kUniteMiddle = 0x200,
    kUniteBottom = 0x400,
};

class CPtrUniteData {
public:
    CPtrUniteData(LONG station, CPtrBaseProperty** propertyHolder, CPtrBaseOptions** optionsHolder);
    virtual ~CPtrUniteData();
    CPtrUniteData(const CPtrUniteData&) = delete;
    CPtrUniteData& operator=(const CPtrUniteData&) = delete;

    // width in MapMode units or -11 (as it is); alignment -1, -2, -3 or a position in MapMode
    // units. On failure the loader keeps the picture it held before.
    virtual LONG SetFirstImage(const std::string& fileName, LONG width, LONG alignment, LONG& extended);
    // A whole BMP file image of `size` bytes; every offset and size is checked against them. A
    // refused image leaves the second image empty, and Unite then fails.
    virtual void SetSecondImage(const BYTE* image, LONG size, LONG spacing, LONG alignment);
    // out: the whole BMP file image; origin: the canvas's left edge on the paper in dots (a
    // multiple of 8). 106 without a picture, 111 without a usable symbol image or canvas.
    virtual LONG Unite(LONG flags, std::vector<BYTE>& out, LONG& origin, LONG& extended);

protected:
    // Of an information block (a 12-byte core header or one of 40 bytes and more).
    virtual LONG GetHeaderBitCount(const CStringEx& info);
    virtual LONG GetColorEntrySize(const CStringEx& info);
    // The picture's colour table as table entries (2^bits of them for 1, 4 and 8 bits).
    virtual std::vector<RGBQUAD> CopyColorTable(const CStringEx& info);
    virtual LONG PrepareCanvas();
    virtual void DrawImage(const plat::gdi::Dib& image, LONG place, LONG andMode, LONG margin);
    // False, with the three parts empty, unless the bytes hold a BMP file image platform/gdi reads.
    virtual bool SplitImage(const BYTE* image, LONG size, CStringEx& fileHeader, CStringEx& info,
                            CStringEx& pixels);
    // Both places in dots on the paper; sets the canvas size and the origin.
    virtual void ComputeLayout(LONG& firstPlace, LONG& secondPlace);
    virtual LONG ConvertImage(const std::string& fileName, LONG pixelWidth, LONG pixelHeight);
    virtual LONG CheckWidth(LONG width, LONG& extended);
    // The printed size (width, height in dots) and the picture's pixel size (pw, ph) from the
    // station's head and image resolutions.
    virtual void ComputeSize(LONG w, LONG h, LONG& width, LONG& height, LONG& pw, LONG& ph);
    virtual LONG CheckPosition(LONG alignment, LONG width, LONG& extended);

    LONG property(LONG id) const;
    LONG option(LONG id) const;   // -1 when absent

    LONG m_station;
    LONG m_flags = 0;
    CPtrBaseProperty* m_property;
    CStringEx m_secondPixels, m_secondInfo, m_secondFileHeader;
    CStringEx m_firstPixels, m_firstInfo, m_firstFileHeader;
    LONG m_secondSize = 0;
    LONG m_spacing = 0;
    LONG m_secondAlignment = 0;
    LONG m_firstAlignment = 0;
    LONG m_canvasHeight = 0;
    LONG m_canvasWidth = 0;
    HBITMAP m_canvas = nullptr;
    HDC m_reference = nullptr;
    HDC m_drawing = nullptr;
    HGDIOBJ m_drawingDefault = nullptr;
    CPtrTransBitmap m_loader;
    CPtrBaseOptions* m_options;
    LONG m_origin = 0;

private:
    // The image a split file header, info and pixels make, read by platform/gdi.
    static std::optional<plat::gdi::Dib> readImage(const CStringEx& fileHeader, const CStringEx& info,
                                                   const CStringEx& pixels);
};

}   // namespace printerkit
