// The bitmaps kept in the printer's non-volatile memory as NV graphics under a key number. Loading
// converts the picture once into the define data (sent once, when the image is stored) and the
// print data (the short command that prints the stored graphic); printing copies stored bytes.
//
// Key numbers run 0..8836; the printer's key codes are kc1 = 32 + key / 94, kc2 = 32 + key % 94.
// The bookkeeping (CPtrNVInfo) keeps the images it has stored, builds them again from its file
// (the record constructor) and hands out copies of listed images (the copy constructor); a copy
// prints and redefines but has no picture to rebuild from.
#pragma once

#include "platform/registry/Registry.h"
#include "printerkit/bitmap/CPtrBmp.h"

#include <string>

namespace printerkit {

// The weighted byte sum modulo 253 the bookkeeping compares images by: sum of b[i] * (i mod 256).
LONG NvChecksum(const CStringEx& bytes);
LONG NvChecksum(const BYTE* bytes, std::size_t size);
// A file's last write (100-ns intervals since 1601) and length (at most 0x7FFFFFFF); false when
// the file cannot be looked at.
bool NvFileStamp(const std::string& fileName, FILETIME& time, LONG& size);

// The inks of the graphics classes (NV and download): colour 1 from option 16, colour 2 from
// option 17 (0xFFFFFF when there is one plane), each brought to a value the printer knows.
void GraphicsPlaneColours(LONG primary, LONG secondary, bool secondColourAllowed, LONG& colour1,
                          LONG& colour2);
// The planes as one band each; false when the conversion does not give exactly that. colour2
// becomes 0xFFFFFF for a two-tone picture (one plane).
bool ConvertGraphicsPlanes(CPtrTransBitmap& converter, bool raster, LONG blockHeight, LONG colour1,
                           LONG& colour2, CStringEx& plane1, CStringEx& plane2);

constexpr LONG kNvKeyLast = 8836;
constexpr LONG kNvMethodColumn = 0x34;
constexpr LONG kNvMethodRaster = 0x32;

// One image as the bookkeeping file holds it.
struct NvImageRecord {
    LONG method = 0;    // 0x34 column, 0x32 raster
    LONG station = 0;   // 0 receipt, 1 slip, 2 journal
    std::string fileName;
    LONG fileSize = 0;
    FILETIME fileTime{0, 0};
    LONG bitmapNumber = 0;
    LONG alignment = 0;
    LONG width = 0;
    LONG height = 0;
    LONG fine = 0;
    LONG checksum1 = 0;
    LONG checksum2 = 0;
    LONG key = 0;
    CStringEx defineData;
    CStringEx printData;
};

// Where an NV class keeps what its record holds besides the picture's values (CPtrBmp's).
struct NvImageFields {
    LONG& key;
    LONG& checksum1;
    LONG& checksum2;
    FILETIME& fileTime;
    LONG& fileSize;
    std::string& fileName;
    CStringEx& defineData;
    CStringEx& printData;
};

class CPtrBaseBmpNV {
public:
    virtual ~CPtrBaseBmpNV() = default;
    virtual LONG GetKey() = 0;
    virtual std::string GetFileName() = 0;
    virtual LONG GetFileSize() = 0;
    virtual void GetFileTime(FILETIME& time) = 0;
    // 1: plane 1, 2: plane 2, 0: the key number.
    virtual LONG GetChecksum(LONG index) = 0;
    virtual LONG GetAlignment() = 0;
    virtual LONG GetFineFlag() = 0;
    virtual LONG GetStation() = 0;
    virtual LONG LoadWithKey(const std::string& fileName, LONG alignment, LONG width, LONG capacity, LONG key,
                             LONG& extended, LONG printSpeed) = 0;
    virtual LONG GetPrintData(CStringEx& out) = 0;
};

class CPtrBmpNV : public CPtrBaseBmpNV, public CPtrBmp {
public:
    CPtrBmpNV(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
              CPtrBaseOptions* options);
    ~CPtrBmpNV() override;

    LONG GetKey() override { return m_key; }
    std::string GetFileName() override { return m_fileName; }
    LONG GetFileSize() override { return m_fileSize; }
    void GetFileTime(FILETIME& time) override { time = m_fileTime; }
    LONG GetChecksum(LONG index) override;
    LONG GetAlignment() override { return m_alignment; }
    LONG GetFineFlag() override { return m_fine; }
    LONG GetStation() override { return m_station; }
    LONG LoadWithKey(const std::string& fileName, LONG alignment, LONG width, LONG capacity, LONG key,
                     LONG& extended, LONG printSpeed) override;
    LONG GetPrintData(CStringEx& out) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

    void Clear() override;
    LONG GetDefineData(CStringEx& out) override;
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;

    // The record the bookkeeping file keeps of this image.
    NvImageRecord Record();
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrBaseOptions* Options() const { return m_options; }

protected:
    // Takes the fields of a listed image or of a file record; the object is loaded.
    void Assign(const NvImageRecord& record);
    NvImageFields nvFields()
    {
        return {m_key,      m_checksum1, m_checksum2,  m_fileTime,
                m_fileSize, m_fileName,  m_defineData, m_printData};
    }
    // The free capacity the size checks compare with (halved for more than 1 bit per pixel).
    LONG checkedCapacity();
    // Colours and planes of the conversion: colour 2 is 0xFFFFFF when there is one plane.
    void planeColours(bool secondColourAllowed, LONG& colour1, LONG& colour2) const;
    // The planes as one band each; false when the conversion does not give exactly that. colour2
    // becomes 0xFFFFFF for a two-tone picture (one plane).
    bool convertPlanes(bool raster, LONG blockHeight, LONG colour1, LONG& colour2, CStringEx& plane1,
                       CStringEx& plane2);
    void buildDefinition(GraphicsLayout layout, LONG blockHeight, SecondColour secondColour);

    LONG m_key = 0;
    LONG m_checksum1 = 0;
    LONG m_checksum2 = 0;
    FILETIME m_fileTime{0, 0};
    LONG m_fileSize = 0;
    std::string m_fileName;
    CStringEx m_printData;
    CStringEx m_defineData;
    LONG m_capacity = 0;
};

class CPtrBmpColumnGraphicsNV : public CPtrBmpNV {
public:
    CPtrBmpColumnGraphicsNV(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                            CPtrBaseOptions* options);
    // A copy of a listed image.
    explicit CPtrBmpColumnGraphicsNV(CPtrBmpNV& source);
    // From a record of the bookkeeping file, with the bookkeeping's references.
    CPtrBmpColumnGraphicsNV(const NvImageRecord& record, CPtrBaseProperty** propertyHolder,
                            CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options);
    ~CPtrBmpColumnGraphicsNV() override;

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
};

class CPtrBmpRasterGraphicsNV : public CPtrBmpNV {
public:
    CPtrBmpRasterGraphicsNV(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                            CPtrBaseOptions* options);
    explicit CPtrBmpRasterGraphicsNV(CPtrBmpNV& source);
    CPtrBmpRasterGraphicsNV(const NvImageRecord& record, CPtrBaseProperty** propertyHolder,
                            CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options);
    ~CPtrBmpRasterGraphicsNV() override;

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
};

class CPtrBaseBmpSharingNV {
public:
    virtual ~CPtrBaseBmpSharingNV() = default;
    virtual LONG SetSharedImage(const std::string& fileName, LONG alignment, LONG bitmapNumber, LONG kc1,
                                LONG kc2, LONG key, LONG height, LONG width, LONG& extended,
                                LONG printSpeed) = 0;
};

// An NV graphic another program stored under a known key: only printed, never defined. The
// number and key codes given are not used; the key number names the graphic.
class CPtrBmpSharingNV : public CPtrBaseBmpSharingNV, public CPtrBmpNV {
public:
    CPtrBmpSharingNV(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                     CPtrBaseOptions* options);
    ~CPtrBmpSharingNV() override;

    LONG SetSharedImage(const std::string& fileName, LONG alignment, LONG bitmapNumber, LONG kc1, LONG kc2,
                        LONG key, LONG height, LONG width, LONG& extended, LONG printSpeed) override;

protected:
    void MakeRows() override;
};

}   // namespace printerkit
