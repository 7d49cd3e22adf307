/*
 * Prepares pictures for the printer's non-volatile memory, each stored under a key, and keeps what
 * is needed to recognise them later: file name, size, time and checksums. LoadWithKey notes key,
 * capacity and file stamp, then converts the picture; buildDefinition writes the define data,
 * print data and checksums together. Record and Assign carry that state from one object to another
 * without a new conversion. CPtrBmpSharingNV converts nothing and builds only the print command
 * from a key. The two free plane functions also serve the download graphics.
 */
#include "printerkit/bitmap/CPtrBmpNV.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionPrimary = 16;
constexpr LONG kOptionSecondary = 17;
// As the second colour this value stands for no second plane.
constexpr LONG kWhite = 0xFFFFFF;

LONG bytesFor(LONG dots) { return (dots + 7) / 8; }

}   // namespace

// On failure time and size are left untouched, so they may be used only after a true result.
bool NvFileStamp(const std::string& fileName, FILETIME& time, LONG& size)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return false;
    // A FILETIME counts steps of 100 ns from 1601, and 11644473600 is the number of seconds from
    // then to 1970. A time of 1 s and 500 ns after 1970 gives 11644473601 * 10000000 + 5.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(st.st_mtim.tv_sec) + 11644473600ULL) * 10000000ULL +
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    // Capped at the largest LONG, so a bigger file does not turn into a negative size.
    size = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(st.st_size);
    return true;
}

// Each byte is weighted with its position modulo 256, so swapped bytes usually change the sum: 5,
// 7, 9 give 0 + 7 + 18 = 25. The result is between 0 and 252, and 0 for no bytes. Any change to
// the formula makes new sums differ from those already recorded.
LONG NvChecksum(const BYTE* bytes, std::size_t size)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum = (sum + std::uint64_t{bytes[i]} * (i % 256)) % 253;
    return static_cast<LONG>(sum);
}

LONG NvChecksum(const CStringEx& bytes) { return NvChecksum(bytes.data(), bytes.size()); }

CPtrBmpNV::CPtrBmpNV(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                     CPtrBaseOptions* options)
    : CPtrBmp(station, propertyHolder, rcmdHolder, options)
{}

CPtrBmpNV::~CPtrBmpNV() = default;

// Index 0 gives the key, not a checksum; an index other than 0, 1 and 2 gives 0.
LONG CPtrBmpNV::GetChecksum(LONG index)
{
    return index == 1 ? m_checksum1 : index == 2 ? m_checksum2 : index == 0 ? m_key : 0;
}

LONG CPtrBmpNV::LoadWithKey(const std::string& fileName, LONG alignment, LONG width, LONG capacity, LONG key,
                            LONG& extended, LONG printSpeed)
{
    extended = 0;
    Clear();
    // Key and capacity are set before the conversion because buildDefinition puts the key into the
    // commands and checkedCapacity reads the capacity.
    m_key = key;
    m_fileName = fileName;
    m_capacity = capacity;
    // Tested first, so a missing or unreadable file is reported as not existing and not as a bad
    // format.
    if (::access(fileName.c_str(), R_OK) != 0) return OPOS_E_NOEXIST;
    if (!NvFileStamp(fileName, m_fileTime, m_fileSize)) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    const LONG rc = PrintBitmap(fileName, alignment, width, extended, printSpeed);
    if (rc != OPOS_SUCCESS) return rc;
    // A picture that gives no definition cannot be stored: it is not kept as a loaded image
    // that would print nothing.
    if (m_defineData.empty() || m_printData.empty()) {
        Clear();
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}

// Gives the bare print command, without the alignment and rotation handling of MakePrintData.
LONG CPtrBmpNV::GetPrintData(CStringEx& out)
{
    out.clear();
    if (!m_loaded) return OPOS_E_ILLEGAL;
    out = m_printData;
    return OPOS_SUCCESS;
}

// Key, file name, file stamp and checksums keep their values; the loaders set them again.
void CPtrBmpNV::Clear()
{
    CPtrBmp::Clear();
    m_defineData.clear();
    m_printData.clear();
}

LONG CPtrBmpNV::GetDefineData(CStringEx& out)
{
    out.clear();
    if (!m_loaded) return OPOS_E_ILLEGAL;
    out = m_defineData;
    return OPOS_SUCCESS;
}

LONG CPtrBmpNV::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_printData.empty()) return OPOS_E_ILLEGAL;
    // In page mode the two arguments are read as position and direction.
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    return storedPrintData(out, m_printData, alignmentAfter, rotation);
}

LONG CPtrBmpNV::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    return storedPageData(out, m_printData, position, direction);
}

// Gathers the base's own placement values and the fields the derived class lends. Without
// RecordsBitmapNumber::Yes the record keeps its default bitmap number.
NvImageRecord CPtrBmp::nvRecord(LONG method, const NvImageFields& fields, RecordsBitmapNumber number) const
{
    NvImageRecord r;
    r.method = method;
    r.station = m_station;
    r.fileName = fields.fileName;
    r.fileSize = fields.fileSize;
    r.fileTime = fields.fileTime;
    if (number == RecordsBitmapNumber::Yes) r.bitmapNumber = m_bitmapNumber;
    r.alignment = m_alignment;
    r.width = m_printWidth;
    r.height = m_printHeight;
    r.fine = m_fine;
    r.checksum1 = fields.checksum1;
    r.checksum2 = fields.checksum2;
    r.key = fields.key;
    r.defineData = fields.defineData;
    r.printData = fields.printData;
    return r;
}

// The counterpart of nvRecord: a value added to one has to be added to the other, or it is lost in
// a copy. The fields object is const, but the assignments go through it into the members of the
// object being filled. The record's method is not taken over, so the object keeps the method its
// own class set.
void CPtrBmp::assignNv(const NvImageRecord& r, const NvImageFields& fields, RecordsBitmapNumber number)
{
    m_station = r.station;
    fields.fileName = r.fileName;
    fields.fileSize = r.fileSize;
    fields.fileTime = r.fileTime;
    if (number == RecordsBitmapNumber::Yes) m_bitmapNumber = r.bitmapNumber;
    m_alignment = r.alignment;
    m_printWidth = r.width;
    m_printHeight = r.height;
    m_fine = r.fine;
    fields.checksum1 = r.checksum1;
    fields.checksum2 = r.checksum2;
    fields.key = r.key;
    fields.defineData = r.defineData;
    fields.printData = r.printData;
    // The stored strings are complete, so the object counts as loaded without reading the picture
    // file.
    m_loaded = 1;
}

NvImageRecord CPtrBmpNV::Record() { return nvRecord(GetPrintMethod(), nvFields(), RecordsBitmapNumber::Yes); }

void CPtrBmpNV::Assign(const NvImageRecord& r) { assignNv(r, nvFields(), RecordsBitmapNumber::Yes); }

// Above one bit a pixel the picture may need two planes, so each may take half: a capacity of
// 10001 leaves 5000.
LONG CPtrBmpNV::checkedCapacity() { return m_converter.GetBitCount() > 1 ? m_capacity / 2 : m_capacity; }

// An unsupported primary colour becomes 0 and an unsupported secondary becomes 0x0000FF. The
// comparison comes after this replacement: a primary of 0x123456 with a secondary of 0 ends as two
// equal colours, so colour2 becomes white and one plane remains.
void GraphicsPlaneColours(LONG primary, LONG secondary, bool secondColourAllowed, LONG& colour1,
                          LONG& colour2)
{
    colour1 = primary;
    if (colour1 != 0 && colour1 != 0x0000FF && colour1 != 0x00FF00 && colour1 != 0xFF0000) colour1 = 0;
    colour2 = secondary;
    if (colour2 != 0 && colour2 != 0x0000FF && colour2 != 0x00FF00 && colour2 != 0xFF0000 &&
        colour2 != kWhite)
        colour2 = 0x0000FF;
    if (!secondColourAllowed || colour2 == colour1) colour2 = kWhite;
}

// colour2 is both input and output: callers must count the planes after this call, not before. A
// false result can leave plane1 already filled.
bool ConvertGraphicsPlanes(CPtrTransBitmap& converter, bool raster, LONG blockHeight, LONG colour1,
                           LONG& colour2, CStringEx& plane1, CStringEx& plane2)
{
    const LONG bits = converter.GetBitCount();
    const bool perColour = bits == 4 || bits == 8;
    // A plane must come out as exactly one band, so a picture higher than blockHeight, or one that
    // gives no band, is refused. The block height is in dots for raster and in bytes for columns,
    // so 48 dots are passed as 6.
    auto one = [&](LONG colour, CStringEx& plane) {
        std::vector<CStringEx> bands;
        if (raster)
            converter.TransToRaster(bands, blockHeight, colour);
        else
            converter.TransToColumn(bands, blockHeight / 8, 0, 0, colour);
        if (bands.size() != 1) return false;
        plane = bands.front();
        return true;
    };
    if (!perColour) {
        // A two-tone picture has one ink: it is defined as one plane whatever the second colour.
        colour2 = kWhite;
        return one(-1, plane1);
    }
    if (!one(colour1, plane1)) return false;
    // The second plane is converted only if a second colour is left.
    return colour2 == kWhite || one(colour2, plane2);
}

void CPtrBmpNV::planeColours(bool secondColourAllowed, LONG& colour1, LONG& colour2) const
{
    GraphicsPlaneColours(option(kOptionPrimary), option(kOptionSecondary), secondColourAllowed, colour1,
                         colour2);
}

bool CPtrBmpNV::convertPlanes(bool raster, LONG blockHeight, LONG colour1, LONG& colour2, CStringEx& plane1,
                              CStringEx& plane2)
{
    return ConvertGraphicsPlanes(m_converter, raster, blockHeight, colour1, colour2, plane1, plane2);
}

void CPtrBmpNV::buildDefinition(GraphicsLayout layout, LONG blockHeight, SecondColour secondColour)
{
    const bool raster = layout == GraphicsLayout::Raster;
    const bool secondColourAllowed = secondColour == SecondColour::Allowed;
    m_defineData.clear();
    m_printData.clear();
    // Everything is reset before the first return, so a failed build cannot pair old checksums or
    // commands with a new picture. LoadWithKey sees the empty strings and fails.
    m_checksum1 = m_checksum2 = 0;
    LONG colour1 = 0, colour2 = 0;
    planeColours(secondColourAllowed, colour1, colour2);
    CStringEx plane1, plane2;
    if (!convertPlanes(raster, blockHeight, colour1, colour2, plane1, plane2)) return;
    CPtrCommonRcmd* r = rcmd();
    if (!r) return;
    // Read after convertPlanes, which sets colour2 to white for pictures that are not 4 or 8 bits
    // deep.
    const LONG planes = colour2 == kWhite ? 1 : 2;
    const LONG w = m_converter.GetWidth(), h = std::labs(m_converter.GetHeight());
    // Only the raster form deletes the key's old graphic first. Its full order with two planes is
    // delete, header, '1', plane 1, '2', plane 2.
    CStringEx define = raster ? r->GetCommand(m_ids->deleteNv, m_station, m_key) : CStringEx();
    const CStringEx header = r->GetCommand(m_ids->defineNv, m_station, m_key, planes, w, h);
    // The raster form needs both commands; if either is empty nothing is stored.
    if (header.empty() || (raster && define.empty())) return;
    define.Append(header);
    define.push_back('1');
    define.Append(plane1);
    if (planes == 2) {
        define.push_back('2');
        define.Append(plane2);
    }
    m_defineData = define;
    m_printData = r->GetCommand(m_ids->printNv, m_station, m_key);
    // Taken over the plane bytes alone, without commands or plane numbers. With one plane the
    // second checksum stays 0.
    m_checksum1 = NvChecksum(plane1);
    if (planes == 2) m_checksum2 = NvChecksum(plane2);
}

CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(LONG station, CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpNV(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kNvMethodColumn;
}

// Takes over another object's stored image in column form, with the define data as it stands and
// no conversion.
CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(CPtrBmpNV& source)
    : CPtrBmpColumnGraphicsNV(source.Record(), source.PropertyHolder(), source.RcmdHolder(), source.Options())
{
    // The record does not carry the command table or the rules, so they are taken from the source.
    // Only their addresses are kept, so both must outlive this object.
    m_ids = &source.CommandIds();
    m_rules = &source.Rules();
}

CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(const NvImageRecord& record,
                                                 CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpColumnGraphicsNV(record.station, propertyHolder, rcmdHolder, options)
{
    // Runs after the delegated constructor, so the record's values replace the initial ones.
    Assign(record);
}

CPtrBmpColumnGraphicsNV::~CPtrBmpColumnGraphicsNV() = default;

LONG CPtrBmpColumnGraphicsNV::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    // In column form each dot of width takes the height in whole bytes: 100 by 50 dots need 100 *
    // 7 = 700 bytes. The product is formed in 64 bits.
    if (property(stid::GraphicsNVY) >= imageHeight && property(stid::GraphicsNVX) >= imageWidth &&
        std::int64_t{checkedCapacity()} >= std::int64_t{imageWidth} * bytesFor(imageHeight))
        return OPOS_SUCCESS;
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

void CPtrBmpColumnGraphicsNV::MakeRows()
{
    // The block is as high as the largest graphic allowed, so a picture that passed CheckWidth is
    // meant to come out as one band.
    buildDefinition(GraphicsLayout::Column, property(stid::GraphicsNVY), SecondColour::Allowed);
}

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(LONG station, CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpNV(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kNvMethodRaster;
}

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(CPtrBmpNV& source)
    : CPtrBmpRasterGraphicsNV(source.Record(), source.PropertyHolder(), source.RcmdHolder(), source.Options())
{
    // As in the column class, these pointers are borrowed from the source and not part of the
    // record.
    m_ids = &source.CommandIds();
    m_rules = &source.Rules();
}

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(const NvImageRecord& record,
                                                 CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpRasterGraphicsNV(record.station, propertyHolder, rcmdHolder, options)
{
    Assign(record);
}

CPtrBmpRasterGraphicsNV::~CPtrBmpRasterGraphicsNV() = default;

LONG CPtrBmpRasterGraphicsNV::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    // In raster form the width is padded instead: 100 by 50 dots need 50 * 13 = 650 bytes.
    if (property(stid::GraphicsNVY) >= imageHeight && property(stid::GraphicsNVX) >= imageWidth &&
        std::int64_t{checkedCapacity()} >= std::int64_t{imageHeight} * bytesFor(imageWidth))
        return OPOS_SUCCESS;
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

CPtrBmpSharingNV::CPtrBmpSharingNV(LONG station, CPtrBaseProperty** propertyHolder,
                                   CPtrCommonRcmd** rcmdHolder, CPtrBaseOptions* options)
    : CPtrBmpNV(station, propertyHolder, rcmdHolder, options)
{
    const LONG flags = property(stid::Bitmap);
    // Raster wins if the station's flags contain both forms; with neither, only the NV and
    // graphics bits are reported.
    m_printMethod = kBmpMethodNv | kBmpMethodGraphics |
        ((flags & kBmpMethodRaster)       ? kBmpMethodRaster
             : (flags & kBmpMethodColumn) ? kBmpMethodColumn
                                          : 0);
}

CPtrBmpSharingNV::~CPtrBmpSharingNV() = default;

// Describes an image by its key and size without opening the file, so the name is only recorded.
// The unnamed arguments are ignored, and height comes before width in the list.
LONG CPtrBmpSharingNV::SetSharedImage(const std::string& fileName, LONG alignment, LONG, LONG, LONG, LONG key,
                                      LONG height, LONG width, LONG& extended, LONG printSpeed)
{
    extended = 0;
    // Comes before the assignments, so that it cannot wipe the new values.
    Clear();
    m_fileName = fileName;
    m_alignment = alignment;
    m_key = key;
    m_printHeight = height;
    m_printWidth = width;
    m_fine = property(stid::LetterQuality) != 0 ? 1 : 0;
    SetPrintSpeed(printSpeed);
    m_loaded = 1;
    MakeRows();
    return OPOS_SUCCESS;
}

// Makes no define data, so after SetSharedImage GetDefineData succeeds with an empty string.
void CPtrBmpSharingNV::MakeRows() { m_printData = command(m_ids->printNv, m_key); }

void CPtrBmpRasterGraphicsNV::MakeRows()
{
    // Without two-colour support the second colour is refused, and the definition has one plane.
    buildDefinition(GraphicsLayout::Raster, property(stid::GraphicsNVY),
                    property(stid::Cap2Color) != 0 ? SecondColour::Allowed : SecondColour::Refused);
}

}   // namespace printerkit
