// The bitmaps this service keeps in the printer's non-volatile (NV) graphics memory under a key
// number 0..8836 (the printer's key is the two characters 32 + key / 94 and 32 + key % 94). Loading
// builds, once, the define bytes (sent when the image is stored) and the print bytes (the short
// command that prints the stored image); printing frames the print bytes only.
//
// How SetBitmap stores an image in NV memory with these pieces:
//   1. key = CPtrNVInfo::NewKeyCode() (-1: every key is in use, no NV object can be made);
//   2. the bitmap: NewNvBitmap(station, ...) (null when the station's Bitmap value 0x4000E has
//      neither the raster 0x02 nor the column 0x04 bit), then LoadFileNV(file, alignment, width,
//      capacity, key, ext, speed) and GetStoredData(define bytes); an image equal to one stored
//      already: CPtrNVInfo::FindRegistered(bitmap) gives a new copy of it (its key in GetKeyCode);
//   3. the definition: CPtrCommonCtl::StoreNvBitmap(stationIndex, bitmap, ext) compares the
//      printer's key list, deletes an extra key it reports, sends the define bytes and, on success,
//      hands the bitmap to the NV information (which writes its file); on failure the bitmap stays
//      the caller's.
//
// Both faces are kept: CPtrBaseBmp (through CPtrBmp) is the one lists and printing use, this
// CPtrBaseBmpNV the one the NV information compares and saves.
#pragma once

#include "posprinterlegacy/graphics/CPtrBmp.h"
#include "printerkit/bitmap/CPtrBmpNV.h"

#include <string>

namespace posprinterlegacy {

// One image as the NV information file keeps it (the SetBitmap number is not kept).
using PTR_NVIMAGE_INFO = printerkit::NvImageRecord;

// The kinds of the NV classes: raster and column NV graphics.
constexpr LONG kKindRasterGraphicsNV = 0x32;
constexpr LONG kKindColumnGraphicsNV = 0x34;
constexpr LONG kKindNV = 0x10;
constexpr LONG kLastNvKey = 8836;

class CPtrBaseBmpNV {
public:
    virtual ~CPtrBaseBmpNV() = default;
    virtual LONG GetKeyCode() = 0;
    virtual std::string GetFileName() = 0;
    virtual LONG GetFileLength() = 0;
    virtual FILETIME GetFileTime() = 0;
    // 1: the first plane's, 2: the second plane's (0 without one); other indexes 0.
    virtual LONG GetChecksum(LONG index) = 0;
    virtual LONG GetAlignment() = 0;
    virtual LONG GetLetterQuality() = 0;
    virtual LONG GetStation() = 0;
    // A missing or unreadable file: 109; its length and time not readable: 114 with 207; then the
    // load of CPtrBmp::LoadFile. A picture that gives no define bytes is not kept: 111.
    virtual LONG LoadFileNV(const std::string& fileName, LONG alignment, LONG width, LONG nvLimit, LONG keyCode,
                            LONG& extended, LONG printSpeed) = 0;
    // The print bytes; 106 when not loaded.
    virtual LONG GetNvData(CStringEx& out) = 0;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction) = 0;
};

// The kit's NV face too, so that the kit's bitmap creator loads it (LoadWithKey) and takes its
// define bytes (GetDefineData) as it does its own NV bitmaps.
class CPtrBmpNV : public CPtrBaseBmpNV, public printerkit::CPtrBaseBmpNV, public CPtrBmpPrintBuffered {
public:
    CPtrBmpNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
              printerkit::CPtrBaseOptions* options);
    ~CPtrBmpNV() override;

    LONG GetKeyCode() override { return m_keyCode; }
    std::string GetFileName() override { return m_fileName; }
    LONG GetFileLength() override { return m_fileLength; }
    FILETIME GetFileTime() override { return m_fileTime; }
    LONG GetChecksum(LONG index) override;
    LONG GetAlignment() override { return m_alignment; }
    LONG GetLetterQuality() override { return m_fine; }
    LONG GetStation() override { return m_station; }
    LONG LoadFileNV(const std::string& fileName, LONG alignment, LONG width, LONG nvLimit, LONG keyCode,
                    LONG& extended, LONG printSpeed) override;
    LONG GetNvData(CStringEx& out) override;
    // The kit's face: LoadFileNV, GetNvData, the key, the file's length and time, the quality.
    LONG GetKey() override { return m_keyCode; }
    LONG GetFileSize() override { return m_fileLength; }
    void GetFileTime(FILETIME& time) override { time = m_fileTime; }
    LONG GetFineFlag() override { return m_fine; }
    LONG LoadWithKey(const std::string& fileName, LONG alignment, LONG width, LONG capacity, LONG key,
                     LONG& extended, LONG printSpeed) override
    {
        return LoadFileNV(fileName, alignment, width, capacity, key, extended, printSpeed);
    }
    LONG GetPrintData(CStringEx& out) override { return GetNvData(out); }
    LONG GetDefineData(CStringEx& out) override { return GetStoredData(out); }
    // The plain load, not the print-buffered one: the rows are this class's define and print
    // bytes (BuildImageData).
    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override
    {
        return CPtrBmp::PrintBitmap(fileName, alignment, width, extended, printSpeed);
    }
    // The page-area check, the horizontal start (centred, right, the given or the page's
    // position, or the stored one in dots), the feed below the page's top offset 0x40029, then
    // the print bytes.
    LONG MakePageModeData(CStringEx& out, LONG position, LONG direction) override;

    void Clear() override;
    // The define bytes; 106 when not loaded.
    LONG GetStoredData(CStringEx& out) override;
    // Station selection, print speed, the stored placement, the print bytes and the justification
    // asked for after; turned a quarter, the print bytes alone (after the feed below 0x40029).
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;

    // The weighted sum modulo 253 of a plane (weights 0..255 repeating), kept as checksum 1 or 2;
    // other indexes keep nothing.
    void StoreChecksum(const CStringEx& bytes, LONG index);
    // The record the NV information file keeps of this image.
    PTR_NVIMAGE_INFO Record();
    printerkit::CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    printerkit::CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    printerkit::CPtrBaseOptions* Options() const { return m_options; }

protected:
    // Takes the values of a record: the object is loaded.
    void Assign(const PTR_NVIMAGE_INFO& record);
    printerkit::NvImageFields nvFields()
    {
        return {m_keyCode,    m_checksum1, m_checksum2,   m_fileTime,
                m_fileLength, m_fileName,  m_defineBytes, m_printBytes};
    }
    void BuildBufferedData(std::vector<CStringEx>&, printerkit::CPtrTransBitmap&) override {}
    // The free capacity the size checks compare with: halved for a picture of more than 1 bit a
    // pixel (it may need two planes).
    LONG checkedCapacity();
    // The define bytes, the print bytes and the checksums of the loaded picture (raster or column
    // form); nothing when a plane does not convert into exactly one block.
    void buildDefinition(printerkit::GraphicsLayout layout, printerkit::SecondColour secondColour);

    LONG m_keyCode = 0;
    LONG m_checksum1 = 0;
    LONG m_checksum2 = 0;
    FILETIME m_fileTime{0, 0};
    LONG m_fileLength = 0;
    std::string m_fileName;
    CStringEx m_printBytes;
    CStringEx m_defineBytes;
    LONG m_nvLimit = 0;
};

// The NV object of the station's printing method: raster NV graphics when its Bitmap value
// (0x4000E) has 0x02, column when it has 0x04; null otherwise. Owned by the caller.
CPtrBmpNV* NewNvBitmap(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                       printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);

}   // namespace posprinterlegacy
