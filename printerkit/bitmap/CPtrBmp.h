// The common body of the printable bitmaps: argument checks, the printed size from the station's
// head and image resolutions, loading through the BMP converter, and the conversion of colour and
// multi-level pictures to the station's inks through the image-conversion unit. The printing-method
// classes build the rows (MakeRows) and the print data (MakePrintData).
//
// Every property is read through the property holder with (id, station, 1); device-wide ones with
// station -1. A failed load leaves the converter as it was and the object not loaded.
#pragma once

#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/image/CPtrTransBitmap.h"
#include "printerkit/image/ImgConvert.h"

#include <array>
#include <functional>
#include <vector>

namespace printerkit {

// How a stored graphic's image goes to the printer, and whether it may carry a second colour.
enum class GraphicsLayout { Column, Raster };
enum class SecondColour { Refused, Allowed };

class CPtrCommonRcmd;
struct NvImageFields;
struct NvImageRecord;

// Whether an NV image's record carries the SetBitmap number (one service's file has no room for it).
enum class RecordsBitmapNumber { No, Yes };

// The pictures a bitmap takes, as its refusals name them: an uncompressed BMP file (Windows or
// OS/2 header) of 1, 2, 4, 8, 16 or 32 bits per pixel; the multi-tone bitmap takes 24 bits alone.
enum class PictureDepths { TwoLevel, MultiTone };
// Why a picture was refused (rc and extended as the load answered; bits the depth read, 0 when
// none was), traced as the call's reason.
void ExplainRefusedPicture(const std::string& fileName, LONG rc, LONG extended, long bits, PictureDepths taken);

// Where the services' bitmaps differ besides their command ids.
struct BitmapRules {
    // A graphic kept in the printer with a left offset takes, in a page, the offset passed through
    // the map-mode conversion once more (the first service) or the offset in dots as kept.
    bool pageOffsetConverted;
    // The kind the multi-tone bitmap reports (its print method bits).
    LONG toneKind;
};

constexpr BitmapRules kServiceABitmapRules = {true, 0};
// The second service's multi-tone data is raster graphics stored in the print buffer.
constexpr BitmapRules kServiceBBitmapRules = {false, kBmpMethodGraphics | kBmpMethodRaster};

class CPtrBmp : public CPtrBaseBmp {
public:
    CPtrBmp(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
            CPtrBaseOptions* options);
    ~CPtrBmp() override;
    CPtrBmp(const CPtrBmp&) = delete;
    CPtrBmp& operator=(const CPtrBmp&) = delete;

    void Clear() override;
    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override;
    LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                           LONG printSpeed) override;
    LONG GetDefineData(CStringEx& out) override;
    LONG GetPrintMethod() override;
    LONG GetPrintWidth() override;
    LONG GetPrintHeight() override;
    LONG GetPrintSpeed() override;
    void SetPrintSpeed(LONG speed) override;
    LONG GetRowSize() override;
    LONG PrintToneBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                         LONG rotation, LONG printSpeed) override;
    void SetBitmapNumber(LONG number) override;
    LONG GetBitmapNumber() override;

    // The conversion record and the ink colours it points to.
    struct ConversionParams {
        ImgConvertParams record;
        std::array<LONG, 2> inks{};
        ConversionParams() = default;
        ConversionParams(const ConversionParams&) = delete;
        ConversionParams& operator=(const ConversionParams&) = delete;
    };

    // The command ids and rules of the service the bitmap prints for (the first service's unless
    // set); set before the bitmap is loaded.
    void SetCommandIds(const BitmapCommandIds& ids) { m_ids = &ids; }
    const BitmapCommandIds& CommandIds() const { return *m_ids; }
    virtual void SetRules(const BitmapRules& rules) { m_rules = &rules; }
    const BitmapRules& Rules() const { return *m_rules; }

    // The rows as built (tests and the stored bitmaps look at them).
    const std::vector<CStringEx>& Rows() const { return m_rows; }
    CPtrTransBitmap& Converter() { return m_converter; }

protected:
    virtual LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended);
    virtual void CalcPrintSize(LONG imageWidth, LONG imageHeight, LONG& width, LONG& height,
                               LONG& targetWidth, LONG& targetHeight);
    virtual LONG CheckPosition(LONG alignment, LONG printWidth, LONG& extended);
    virtual void MakeRows() = 0;
    virtual LONG ConvertImageFile(const std::string& fileName, LONG targetWidth, LONG targetHeight,
                                  LONG printSpeed);
    virtual LONG CheckPageArea(LONG position, LONG direction);
    virtual LONG CheckWidthArgument(LONG width, LONG& extended);
    virtual LONG CheckAlignmentArgument(LONG alignment, LONG& extended);
    virtual LONG ConvertImageMemory(const CStringEx& image, LONG targetWidth, LONG targetHeight,
                                    LONG printSpeed);
    virtual LONG MakeConversionParams(ConversionParams& params, LONG targetWidth, LONG targetHeight,
                                      LONG printSpeed);

    // The two loads; `buffered` selects the print-buffered forms (no file-size test for memory
    // images), `convert` brings the loaded picture to the target size and `build` makes the rows.
    LONG loadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended, LONG printSpeed,
                  const std::function<LONG(LONG, LONG)>& convert, const std::function<void()>& build);
    LONG loadMemory(const std::string& data, LONG alignment, LONG width, LONG& extended, LONG printSpeed,
                    bool buffered, const std::function<void()>& build);
    // MakeConversionParams for any converter (the scaling-only cases scale that one).
    LONG MakeConversionParamsFor(CPtrTransBitmap& converter, ConversionParams& params, LONG targetWidth,
                                 LONG targetHeight, LONG printSpeed);
    // ConvertImageFile for any converter.
    LONG convertFileInto(CPtrTransBitmap& converter, const std::string& fileName, LONG targetWidth,
                         LONG targetHeight, LONG printSpeed);
    // CalcPrintSize at the fine (letter-quality) or the fast image resolutions.
    void calcPrintSizeAt(bool fine, LONG imageWidth, LONG imageHeight, LONG& width, LONG& height,
                         LONG& targetWidth, LONG& targetHeight);
    // The alignment test with `illegal` as the extended code of a value below -3.
    LONG alignmentTest(LONG alignment, LONG illegal, LONG& extended);
    // The print of a graphic the printer keeps (NV or download memory) by its print command:
    // alignment and margin around it, the print speed, the station selection; sideways only the
    // feed that makes room for it. A half turn is not applied: the graphic prints as defined.
    LONG storedPrintData(CStringEx& out, const CStringEx& printData, LONG alignmentAfter, LONG rotation);
    // The same in a page: the feed, the absolute position by alignment, the print command.
    LONG storedPageData(CStringEx& out, const CStringEx& printData, LONG position, LONG direction);
    // The record of an NV image: its method, this picture's station, file, placement, size and
    // quality, and the NV class's own fields.
    NvImageRecord nvRecord(LONG method, const NvImageFields& fields, RecordsBitmapNumber number) const;
    // The picture and the NV class's fields take a record's values; the object is loaded.
    void assignNv(const NvImageRecord& record, const NvImageFields& fields, RecordsBitmapNumber number);

    LONG property(LONG id) const;         // of the bitmap's station
    LONG deviceProperty(LONG id) const;   // station -1
    LONG option(LONG id) const;           // -1 when absent
    CPtrCommonRcmd* rcmd() const { return m_rcmdHolder ? *m_rcmdHolder : nullptr; }
    CStringEx command(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1) const;
    // 1 when the fine resolution is used: the device's override 0x10402 is 1, or letter quality.
    LONG fineFlag() const;

    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrBaseOptions* m_options;
    LONG m_printWidth = 0;
    LONG m_printHeight = 0;
    LONG m_loaded = 0;
    LONG m_station;
    LONG m_alignment = 0;
    LONG m_fine = 0;
    LONG m_printMethod = 0;
    CPtrTransBitmap m_converter;
    std::vector<CStringEx> m_rows;
    LONG m_printSpeed = 0;
    LONG m_bitmapNumber = 0;
    const BitmapCommandIds* m_ids = &kServiceABitmapIds;
    const BitmapRules* m_rules = &kServiceABitmapRules;
};

// The methods whose rows are built at load and held until printing, with a second row list for
// printing the picture turned by a half turn.
class CPtrBmpPrintBuffered : public CPtrBmp {
public:
    using CPtrBmp::CPtrBmp;

    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override;
    LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                           LONG printSpeed) override;

    const std::vector<CStringEx>& RotatedRows() const { return m_rotatedRows; }

    // A copy of a 1-, 4- or 8-bit BMP file turned by a half turn, written to "OPOSTEMP.bmp" in the
    // kit's OposDir folder. The file is created new: an existing file or link of that name is
    // refused (111), never written through.
    virtual LONG WriteHalfTurnCopy(const std::string& fileName, LONG& extended);
    // The same under the second service's name.
    LONG WriteTurnedTemporaryFile(const std::string& fileName, LONG& extended)
    {
        return WriteHalfTurnCopy(fileName, extended);
    }

protected:
    virtual LONG ConvertImageFileInto(const std::string& fileName, LONG targetWidth, LONG targetHeight,
                                      CPtrTransBitmap& converter, LONG printSpeed);
    virtual void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) = 0;

    // A load that made no band leaves the object unloaded and fails (111): such a picture would
    // never print.
    LONG refuseWithoutRows(LONG rc);

    // The print data of the stored bands. bandValue is the station value giving the band height
    // in image dots (band-command form); the raster form (GS v 0 blocks) takes its block height
    // from the station's raster values.
    enum class Form { Bands, Raster };
    LONG bufferedPrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, Form form, LONG bandValue);
    LONG bufferedPageData(CStringEx& out, LONG position, LONG direction, Form form, LONG bandValue);
    // The rows, each after its feed (command 30 with `selector`) and `position`, for the sideways
    // and page-mode frames.
    void bufferedFeeds(CStringEx& out, Form form, LONG bandValue, LONG selector, const CStringEx& position);

    // The band builders: column bands of `band` / 8 bytes a column, or raster blocks of `band`
    // rows, for each colour of `colours` (-1: every printing pixel) a plane; `wrap` makes a band's
    // command from its planes' data and its height in dots. Both lists get one element per band,
    // or none when the converter gives no bands or the planes differ in their count.
    using BandWrap = std::function<CStringEx(const std::vector<const CStringEx*>& planes, LONG height)>;
    void columnBands(std::vector<CStringEx>& rows, CPtrTransBitmap& converter, LONG band,
                     const std::vector<long>& colours, const BandWrap& wrap);
    void rasterBands(std::vector<CStringEx>& rows, CPtrTransBitmap& converter, LONG band,
                     const std::vector<long>& colours, const BandWrap& wrap);

    std::vector<CStringEx> m_rotatedRows;
};

// Whether the loaded picture has a size to print (low 16 bits of its width and height not 0); a
// picture without is refused as a bad format (114 with 207).
bool HasPixels(CPtrTransBitmap& converter);

// The half-turned pixels of a bottom-up picture (1, 4 or 8 bits; other depths give zeros). rowBytes
// is the stored row size; pixels holds `rows` rows of it.
CStringEx BmpHalfTurnPixels(const CStringEx& pixels, LONG width, LONG rows, LONG rowBytes, LONG bits);

}   // namespace printerkit
