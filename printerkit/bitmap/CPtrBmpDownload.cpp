/*
 * Turns a picture into two byte strings, one that defines it in the printer and one that prints
 * it, so that later calls only hand out stored bytes. LoadWithCapacity drops the old strings,
 * notes the capacity and starts the conversion; the CheckWidth overrides hold the size limits and
 * the MakeRows overrides fill m_defineData and m_printData. A builder that cannot finish leaves
 * both strings empty, and the load turns that into a failure. The column and raster classes differ
 * from the bit image in those two overrides and in the method they report, and share checkGraphics
 * and buildGraphics.
 */
#include "printerkit/bitmap/CPtrBmpDownload.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionPrimary = 16;
constexpr LONG kOptionSecondary = 17;
// As the second colour this value means that there is no second plane.
constexpr LONG kWhite = 0xFFFFFF;

// Rounds up to whole bytes: 8 dots give 1, 9 dots give (9 + 7) / 8 = 2, and 0 gives 0.
LONG bytesFor(LONG dots) { return (dots + 7) / 8; }

LONG tooBig(LONG& extended)
{
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

}   // namespace

CPtrBmpDownload::CPtrBmpDownload(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                 CPtrBaseOptions* options)
    : CPtrBmp(station, propertyHolder, rcmdHolder, options)
{
    // The graphics classes run this constructor first and then overwrite the method with their
    // own.
    m_printMethod = kDownloadMethodBitImage;
}

CPtrBmpDownload::~CPtrBmpDownload() = default;

LONG CPtrBmpDownload::LoadWithCapacity(const std::string& fileName, LONG alignment, LONG width, LONG capacity,
                                       LONG& extended, LONG printSpeed)
{
    extended = 0;
    Clear();
    // CheckWidth compares the picture with this value, so it has to be set before the conversion
    // starts.
    m_capacity = capacity;
    const LONG rc = PrintBitmap(fileName, alignment, width, extended, printSpeed);
    if (rc != OPOS_SUCCESS) return rc;
    // A picture that gives no definition cannot be stored: it is not kept as a loaded image that
    // would print nothing.
    if (m_defineData.empty() || m_printData.empty()) {
        Clear();
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}

// m_capacity keeps its value; only the picture's state and its two strings go.
void CPtrBmpDownload::Clear()
{
    CPtrBmp::Clear();
    m_defineData.clear();
    m_printData.clear();
}

LONG CPtrBmpDownload::GetDefineData(CStringEx& out)
{
    // Emptied before the state is checked, so a refused call never leaves the caller with old
    // bytes.
    out.clear();
    if (!m_loaded) return OPOS_E_ILLEGAL;
    out = m_defineData;
    return OPOS_SUCCESS;
}

LONG CPtrBmpDownload::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_printData.empty()) return OPOS_E_ILLEGAL;
    // In page mode the same two arguments are read as a position and a direction.
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    return storedPrintData(out, m_printData, alignmentAfter, rotation);
}

LONG CPtrBmpDownload::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return storedPageData(out, m_printData, position, direction);
}

LONG CPtrBmpDownload::GetPrintHeight()
{
    if (!m_loaded) return 0;
    // With units of 8 a height of 20 becomes 27 / 8 * 8 = 24; with units of 16 it becomes 35 / 16
    // * 16 = 32.
    const LONG unit = m_fine == 0 && property(stid::DpiY) / 2 == property(stid::DBmpSpeedDpiY) ? 16 : 8;
    return (m_printHeight + unit - 1) / unit * unit;
}

LONG CPtrBmpDownload::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    // Area and bytes are counted on the rounded size, in 64 bits so that the product cannot
    // overflow. A picture of 100 by 50 dots counts as 104 by 56: 5824 dots of area and 728 bytes
    // of capacity. The separate width and height limits use the unrounded size.
    const std::int64_t w8 = std::int64_t{bytesFor(imageWidth)} * 8,
                       h8 = std::int64_t{bytesFor(imageHeight)} * 8;
    if (property(stid::BmpDownloadY) >= imageHeight && property(stid::BmpDownloadX) >= imageWidth &&
        property(stid::BmpDownloadXY) >= w8 * h8 && m_capacity >= w8 * h8 / 8)
        return OPOS_SUCCESS;
    return tooBig(extended);
}

void CPtrBmpDownload::MakeRows()
{
    m_defineData.clear();
    m_printData.clear();
    // The converter's height can be negative, as in bitmaps stored top down; the command needs the
    // plain number of dots.
    const LONG w = m_converter.GetWidth(), h = std::labs(m_converter.GetHeight());
    std::vector<CStringEx> bands;
    // The band is as high as the station's largest bit image, so a picture that passed CheckWidth
    // fits in the first band, the only one used below. The width is padded to whole bytes, 100
    // dots to 104.
    m_converter.TransToColumn(bands, bytesFor(property(stid::BmpDownloadY)), bytesFor(w) * 8, 0, -1);
    if (bands.empty()) return;
    const CStringEx define = command(m_ids->defineBitImage, w, h);
    // Both strings are still empty here, which makes the load fail instead of keeping a picture
    // with no definition.
    if (define.empty()) return;
    m_printData = command(m_ids->printBitImage, property(pid::LetterQuality));
    m_defineData = command(m_ids->selectStation) + define + bands.front();
}

LONG CPtrBmpDownload::checkGraphics(LONG imageWidth, LONG imageHeight, bool raster, LONG& extended)
{
    // Pictures of more than one bit a pixel may need two planes: half the room is theirs.
    const LONG capacity = m_converter.GetBitCount() > 1 ? m_capacity / 2 : m_capacity;
    // The bytes of one plane: 100 by 50 dots need 50 * 13 = 650 in raster form and 100 * 7 = 700
    // in column form, because each form pads the other side to whole bytes.
    const std::int64_t need = raster ? std::int64_t{imageHeight} * bytesFor(imageWidth)
                                     : std::int64_t{imageWidth} * bytesFor(imageHeight);
    if (property(stid::GraphicsDownloadY) >= imageHeight && property(stid::GraphicsDownloadX) >= imageWidth &&
        capacity >= need)
        return OPOS_SUCCESS;
    return tooBig(extended);
}

void CPtrBmpDownload::buildGraphics(GraphicsLayout layout, SecondColour secondColour)
{
    const bool raster = layout == GraphicsLayout::Raster;
    const bool secondColourAllowed = secondColour == SecondColour::Allowed;
    // Cleared first, so each early return below leaves the empty strings that LoadWithCapacity
    // reports as a failure.
    m_defineData.clear();
    m_printData.clear();
    LONG colour1 = 0, colour2 = 0;
    GraphicsPlaneColours(option(kOptionPrimary), option(kOptionSecondary), secondColourAllowed, colour1,
                         colour2);
    CStringEx plane1, plane2;
    if (!ConvertGraphicsPlanes(m_converter, raster, property(stid::GraphicsDownloadY), colour1, colour2,
                               plane1, plane2))
        return;
    // Counted only after the conversion, which may itself set colour2 to white.
    const LONG planes = colour2 == kWhite ? 1 : 2;
    const LONG w = m_converter.GetWidth(), h = std::labs(m_converter.GetHeight());
    const LONG key = downloadKey();
    CPtrCommonRcmd* r = rcmd();
    if (!r) return;
    const CStringEx header = r->GetCommand(m_ids->defineDownload, m_station, key, planes, w, h);
    if (header.empty()) return;
    // The column form of one plane overwrites the key's graphic without deleting it first.
    CStringEx define = raster || planes == 2 ? command(m_ids->deleteDownload, key) : CStringEx();
    define.Append(header);
    // Each plane is preceded by its number as a character, '1' or '2', not as a byte of value 1 or
    // 2.
    define.push_back('1');
    define.Append(plane1);
    if (planes == 2) {
        define.push_back('2');
        define.Append(plane2);
    }
    m_defineData = define;
    m_printData = command(m_ids->printDownload, key);
}

CPtrBmpColumnGraphicsD::CPtrBmpColumnGraphicsD(LONG station, CPtrBaseProperty** propertyHolder,
                                               CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpDownload(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kDownloadMethodColumn;
}

CPtrBmpColumnGraphicsD::~CPtrBmpColumnGraphicsD() = default;

LONG CPtrBmpColumnGraphicsD::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    // Calls the base check directly, passing over CPtrBmpDownload's, because the bit image's size
    // limits do not apply to download graphics.
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    return checkGraphics(imageWidth, imageHeight, false, extended);
}

void CPtrBmpColumnGraphicsD::MakeRows() { buildGraphics(GraphicsLayout::Column, SecondColour::Allowed); }

CPtrBmpRasterGraphicsD::CPtrBmpRasterGraphicsD(LONG station, CPtrBaseProperty** propertyHolder,
                                               CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpDownload(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kDownloadMethodRaster;
}

CPtrBmpRasterGraphicsD::~CPtrBmpRasterGraphicsD() = default;

LONG CPtrBmpRasterGraphicsD::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    return checkGraphics(imageWidth, imageHeight, true, extended);
}

void CPtrBmpRasterGraphicsD::MakeRows()
{
    // Without two-colour support the second colour is refused, so buildGraphics defines a single
    // plane.
    buildGraphics(GraphicsLayout::Raster,
                  property(stid::Cap2Color) != 0 ? SecondColour::Allowed : SecondColour::Refused);
}

}   // namespace printerkit
