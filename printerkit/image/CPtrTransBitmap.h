// One BMP image (file header, information header with colour table, pixel rows as stored) and its
// conversions into what the printer's bit-image commands take: column bands, raster blocks, one
// colour plane of a palette image, or the whole image handed to a multi-tone converter. It also
// scales the image and turns it, through platform/gdi.
//
// The class is part of the service modules' face: exported under its own name.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"
#include "posshared/CStringEx.h"

#include <vector>

#define POSPRINTER_IMAGE_EXPORT __attribute__((visibility("default")))

namespace printerkit {

using posshared::CStringEx;

// A multi-tone converter: image is a whole BMP file image in memory; 0 means out holds the
// printer's command bytes for it.
class POSPRINTER_IMAGE_EXPORT CPtrBaseGradation {
public:
    virtual ~CPtrBaseGradation();
    virtual long Convert(CStringEx& out, CStringEx image, long length) = 0;
};

class POSPRINTER_IMAGE_EXPORT CPtrTransBitmap {
public:
    CPtrTransBitmap();
    CPtrTransBitmap(const CPtrTransBitmap&);
    CPtrTransBitmap& operator=(const CPtrTransBitmap&);
    virtual ~CPtrTransBitmap();

    // The whole file; 109 when it cannot be opened, 114 with 207 when it cannot be read whole.
    long SetBitmap(const char* fileName, long& extended);
    // 114 with 207 for bytes that are no image this class takes; the image before stays then.
    long SetBitmap(CStringEx data, long length, long& extended);
    long GetWidth();
    long GetHeight();   // keeps its sign
    long GetBitCount();
    // Copies in the one scratch buffer: an address stays valid until the next call of either.
    BITMAPFILEHEADER* GetFileHeader();
    BITMAPINFO* GetInfo();
    CStringEx GetBitData();
    // Scales an image with (StretchData) or without (StretchDataForNoColorTable) colour table.
    long StretchData(long width, long height, int halftone);
    long StretchDataForNoColorTable(long width, long height, int halftone);
    // 1 as it is, 257 a quarter turn clockwise, 258 counter-clockwise, 259 a half turn.
    long RotateBitmap(long rotation, int halftone);
    // Column bands of 8 x bytesPerColumn dots; colour -1 every printing pixel, else one plane.
    long TransToColumn(std::vector<CStringEx>& rows, long bytesPerColumn, long columns, int fullLastBand,
                       long colour);
    long TransToRaster(std::vector<CStringEx>& rows, long rowsPerBlock, long colour);
    long TransToGradation(std::vector<CStringEx>& rows, CPtrBaseGradation* converter);

    virtual void CheckRealtimeHeader(CStringEx& row);

protected:
    long CheckFileHeader(CStringEx header, long length);
    long CheckInfo(CStringEx info);
    long ReadFile(const char* fileName, CStringEx& data, long& extended);
    long SeparateData(CStringEx data, long length, CStringEx& header, CStringEx& info, CStringEx& bits);
    long GetRGBStructSize();
    long GetColorTable(char* table);
    long TransToColumnMono(std::vector<CStringEx>& rows, long bytesPerColumn, long columns, int fullLastBand);
    long TransToColumnColor(std::vector<CStringEx>& rows, long bytesPerColumn, long columns, int fullLastBand,
                            long colour);
    long TransToRasterMono(std::vector<CStringEx>& rows, long rowsPerBlock);
    long TransToRasterColor(std::vector<CStringEx>& rows, long rowsPerBlock, long colour);

private:
    long stretch(long width, long height, int halftone, bool withTable);

    CStringEx m_fileHeader;
    CStringEx m_info;
    CStringEx m_bitData;
    std::vector<BYTE> m_scratch;
};

}   // namespace printerkit
