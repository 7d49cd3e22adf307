/*
 * Loads a picture from a file or from memory and turns it into rows the station can print. A load
 * checks its arguments in the application's units, changes them to dots, gives the picture to the
 * BMP converter, works out the sizes, converts the pixels and lets the printing-method class build
 * the rows. The placement, size and speed fields and the loaded flag are written last, when no
 * step can fail any more. The converter is changed early, so both loads copy it first and put the
 * copy back on failure. Station limits, map mode and quality are read through the property holder
 * at each call, so nothing here caches them.
 */
#include "printerkit/bitmap/CPtrBmp.h"

#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

namespace {

// Ids for option(). An option that is absent reads as -1, and MakeConversionParamsFor turns that
// into a default for each of the four.
constexpr LONG kOptionHalftone = 14;
constexpr LONG kOptionBrightness = 15;
constexpr LONG kOptionPrimary = 16;
constexpr LONG kOptionSecondary = 17;

// Bit of the station's bitmap flags: when set, the conversion is asked for 256 levels, otherwise
// for 2.
constexpr LONG kColourTo256Levels = 0x100;

// Black or a colour with exactly one of its three bytes full. Anything else, the -1 of an absent
// option included, makes the caller use its default ink.
bool isInk(LONG colour)
{
    return colour == 0 || colour == 0x0000FF || colour == 0x00FF00 || colour == 0xFF0000;
}

// The three codes are negative and must not go through the unit conversion; other values are
// offsets, 0 included.
bool isNamedAlignment(LONG a) { return a == kBmpLeft || a == kBmpCenter || a == kBmpRight; }

// The 32-bit little-endian field at `at`, 0 when the bytes end before it.
std::uint32_t field32(const CStringEx& b, std::size_t at)
{
    if (b.size() < at + 4) return 0;
    // Each byte is widened to unsigned 32 bits before its shift; a plain promoted int would run
    // into its sign bit at << 24 for bytes from 0x80 up.
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
        std::uint32_t{b[at + 3]} << 24;
}

}   // namespace

// Only traces; the caller sets the result codes itself. The tests run from the most specific cause
// to the least, and bits of 0 means that the depth is not to blame.
void ExplainRefusedPicture(const std::string& fileName, LONG rc, LONG extended, long bits, PictureDepths taken)
{
    const char* takes = taken == PictureDepths::MultiTone
        ? "the multi-tone bitmap takes an uncompressed BMP of 24 bits per pixel"
        : "a bitmap is an uncompressed BMP of 1, 2, 4, 8, 16 or 32 bits per pixel (not 24)";
    if (rc == OPOS_E_NOEXIST)
        plat::traceFailure("the picture \"%s\" cannot be opened", fileName.c_str());
    else if (extended == OPOS_EPTR_TOOBIG)
        plat::traceFailure("the picture \"%s\" is larger than the printer service converts", fileName.c_str());
    else if (bits != 0)
        plat::traceFailure("the picture \"%s\" has %ld bits per pixel: %s", fileName.c_str(), bits, takes);
    else
        plat::traceFailure("the picture \"%s\" is no uncompressed BMP with pixels (a JPEG, a run-length BMP or "
                           "a broken header): %s",
                           fileName.c_str(), takes);
}

// A width of 65536 is refused just like 0, since its low 16 bits are 0. The height is taken
// without its sign because a top-down BMP stores it as a negative number.
bool HasPixels(CPtrTransBitmap& converter)
{
    // The printed size takes the low 16 bits of the picture's size and divides by its width.
    return (converter.GetWidth() & 0xFFFF) != 0 && (std::labs(converter.GetHeight()) & 0xFFFF) != 0;
}

// The holders are pointers to pointers that are followed at each use, so the objects behind them
// may be set or exchanged after construction. None of them is owned here.
CPtrBmp::CPtrBmp(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                 CPtrBaseOptions* options)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options), m_station(station)
{}

CPtrBmp::~CPtrBmp() = default;

LONG CPtrBmp::property(LONG id) const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    // Without a property object every value reads as 0, so capability bits count as absent and
    // resolutions as missing.
    return p ? p->GetPropertyNumber(id, m_station, 1) : 0;
}

LONG CPtrBmp::deviceProperty(LONG id) const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, -1, 1) : 0;
}

LONG CPtrBmp::option(LONG id) const
{
    // The result of GetOption is not looked at; if it writes nothing, v keeps the -1 that stands
    // for absent.
    LONG v = -1;
    if (m_options) m_options->GetOption(id, &v);
    return v;
}

CStringEx CPtrBmp::command(LONG id, LONG p1, LONG p2, LONG p3) const
{
    CPtrCommonRcmd* r = rcmd();
    // Without a command object the command is empty, so appending it adds nothing to the print
    // data.
    return r ? r->GetCommand(id, m_station, p1, p2, p3) : CStringEx();
}

LONG CPtrBmp::fineFlag() const
{
    // An override of 1 is enough by itself; with any other value the letter quality decides.
    return deviceProperty(pid::FineBitmap) == 1 ? 1 : (property(pid::LetterQuality) != 0 ? 1 : 0);
}

// Alignment, speed, bitmap number and the converter's picture stay. The size and speed getters
// answer 0 from here on because they test m_loaded.
void CPtrBmp::Clear()
{
    m_rows.clear();
    m_printWidth = 0;
    m_printHeight = 0;
    m_loaded = 0;
}

// Left and 0 need no capability, centre and right need bit 0x02, and a positive offset needs bit
// 0x01. A missing capability gives "not supported", while a value such as -4 gives the caller's
// own code; extended is written on failure only.
LONG CPtrBmp::alignmentTest(LONG alignment, LONG illegal, LONG& extended)
{
    if (alignment == 0 || alignment == kBmpLeft) return OPOS_SUCCESS;
    const LONG caps = property(stid::FunctionFlags);
    if (alignment == kBmpCenter || alignment == kBmpRight) {
        if (caps & 0x02) return OPOS_SUCCESS;
        extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (alignment > 0) {
        if (caps & 0x01) return OPOS_SUCCESS;
        extended = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    extended = illegal;
    return OPOS_E_ILLEGAL;
}

LONG CPtrBmp::CheckAlignmentArgument(LONG alignment, LONG& extended)
{
    // The argument number 0 is a placeholder: loadMemory replaces it with the position of the
    // argument in its call.
    return alignmentTest(alignment, badArgument(0), extended);
}

LONG CPtrBmp::CheckWidthArgument(LONG width, LONG& extended)
{
    // The limit is brought into the application's map-mode units, because the width has not been
    // changed to dots yet.
    const LONG limit = CPtrMisc::DotsToUnits(property(stid::LineWidthMax), deviceProperty(pid::MapMode),
                                             property(stid::DpiX));
    if (width > 0 && width <= limit) return OPOS_SUCCESS;
    extended = badArgument(0);
    return OPOS_E_ILLEGAL;
}

LONG CPtrBmp::CheckWidth(LONG printWidth, LONG, LONG, LONG& extended)
{
    if (property(stid::LineWidthMax) >= printWidth) return OPOS_SUCCESS;
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

LONG CPtrBmp::CheckPosition(LONG alignment, LONG printWidth, LONG& extended)
{
    // The offset is in dots here, and the sum is formed in 64 bits so that a huge offset cannot
    // wrap round. With a 512-dot line and a picture of 400 dots, 112 passes and 113 is refused.
    if (alignment <= 0 || std::int64_t{alignment} + printWidth <= property(stid::LineWidthMax))
        return OPOS_SUCCESS;
    extended = badArgument(0);
    return OPOS_E_ILLEGAL;
}

void CPtrBmp::CalcPrintSize(LONG imageWidth, LONG imageHeight, LONG& width, LONG& height, LONG& targetWidth,
                            LONG& targetHeight)
{
    // The same condition as fineFlag(). The two must agree, or m_fine would name another
    // resolution than the one the size was calculated for.
    const bool fine = property(pid::LetterQuality) != 0 || deviceProperty(pid::FineBitmap) == 1;
    calcPrintSizeAt(fine, imageWidth, imageHeight, width, height, targetWidth, targetHeight);
}

// width goes in as the requested width in dots, or kBmpAsIs, and comes out as the printed width.
// Printed sizes count head dots; target sizes count the pixels the picture is scaled to.
void CPtrBmp::calcPrintSizeAt(bool fine, LONG imageWidth, LONG imageHeight, LONG& width, LONG& height,
                              LONG& targetWidth, LONG& targetHeight)
{
    // The line method has its own pair of image resolutions, and the other methods share the
    // second pair. The printing-method class must therefore have set m_printMethod before a load.
    const bool line = m_printMethod == kBmpMethodLine;
    const LONG rx = property(line ? (fine ? stid::BmpQualityDpiX : stid::BmpSpeedDpiX)
                                  : (fine ? stid::DBmpQualityDpiX : stid::DBmpSpeedDpiX));
    const LONG ry = property(line ? (fine ? stid::BmpQualityDpiY : stid::BmpSpeedDpiY)
                                  : (fine ? stid::DBmpQualityDpiY : stid::DBmpSpeedDpiY));
    const LONG dx = property(stid::DpiX), dy = property(stid::DpiY);
    const ImgPrintSize s = ImgCalcPrintSize(imageWidth, imageHeight, width, dx, dy, rx, ry);
    targetWidth = s.targetWidth;
    targetHeight = s.targetHeight;
    if (rx == 0 || ry == 0 || dx == 0 || dy == 0 || s.targetWidth == 0) {
        // A station without image resolutions prints one dot per pixel.
        width = s.targetWidth;
        height = s.targetHeight;
        return;
    }
    width = s.width;
    height = s.height;
}

// convert must leave the converter holding the picture at the target size, and build then makes
// the rows from it. The argument tests come before the file is opened, so a bad argument is
// reported even when the file does not exist.
LONG CPtrBmp::loadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                       LONG printSpeed, const std::function<LONG(LONG, LONG)>& convert,
                       const std::function<void()>& build)
{
    extended = 0;
    const LONG mapMode = deviceProperty(pid::MapMode), dpi = property(stid::DpiX);
    // kBmpAsIs skips both the range test and the unit conversion and reaches CalcPrintSize
    // unchanged.
    if (width != kBmpAsIs) {
        if (width < 1 || width > CPtrMisc::DotsToUnits(property(stid::LineWidthMax), mapMode, dpi)) {
            extended = badArgument(3);
            return OPOS_E_ILLEGAL;
        }
        width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    }
    // Tested in the application's units; the change to dots waits until the picture has been
    // accepted.
    if (LONG rc = alignmentTest(alignment, badArgument(4), extended)) return rc;

    // SetBitmap and the conversion both change m_converter, so each failure below has to put this
    // copy back.
    const CPtrTransBitmap kept = m_converter;
    auto fail = [&](LONG rc, LONG ext) {
        m_converter = kept;
        extended = ext;
        return rc;
    };
    long loadExtended = 0;
    if (LONG rc = static_cast<LONG>(m_converter.SetBitmap(fileName.c_str(), loadExtended))) {
        m_converter = kept;
        extended = static_cast<LONG>(loadExtended);
        ExplainRefusedPicture(fileName, rc, extended, 0, PictureDepths::TwoLevel);
        return rc;
    }
    if (m_converter.GetBitCount() == 24 || !HasPixels(m_converter)) {
        // Must run before fail(), which puts the old picture back: the depth traced is that of the
        // refused one. A picture without pixels passes 0 bits, so that its depth is not blamed.
        ExplainRefusedPicture(fileName, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT,
                              HasPixels(m_converter) ? m_converter.GetBitCount() : 0, PictureDepths::TwoLevel);
        return fail(OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT);
    }
    if (!isNamedAlignment(alignment)) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);

    const LONG imageWidth = m_converter.GetWidth(), imageHeight = std::labs(m_converter.GetHeight());
    LONG height = 0, targetWidth = 0, targetHeight = 0;
    CalcPrintSize(imageWidth, imageHeight, width, height, targetWidth, targetHeight);
    // The pixel limit applies only when the picture must be scaled; one that keeps its own size is
    // not held to it. The product needs 64 bits: 50000 x 50000 is 2,500,000,000, more than a
    // signed 32-bit number holds.
    if ((targetWidth != imageWidth || targetHeight != imageHeight) &&
        std::int64_t{targetWidth} * targetHeight > kImgMaxPrintPixels)
        return fail(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);
    if (LONG rc = CheckWidth(width, targetWidth, targetHeight, extended)) return fail(rc, extended);
    // The placeholder code of CheckPosition is replaced by argument 4, the alignment's place in
    // the OPOS PrintBitmap call.
    if (LONG rc = CheckPosition(alignment, width, extended)) return fail(rc, badArgument(4));
    // The converting step's own code is not passed on; any failure of it becomes a general failure
    // with extended 0.
    if (convert(targetWidth, targetHeight) != OPOS_SUCCESS) return fail(OPOS_E_FAILURE, 0);
    // The fields below still hold the values of an earlier load at this point, so the row builder
    // has to take its sizes from the converter and not from them.
    build();

    m_fine = fineFlag();
    m_printWidth = width;
    m_alignment = alignment;
    m_printHeight = height;
    m_printSpeed = printSpeed;
    m_loaded = 1;
    return OPOS_SUCCESS;
}

// Differs from loadFile in its argument numbers, since the OPOS call has a type argument before
// the width: data is 2, width 4 and alignment 5. The order of the later tests differs too.
LONG CPtrBmp::loadMemory(const std::string& data, LONG alignment, LONG width, LONG& extended, LONG printSpeed,
                         bool buffered, const std::function<void()>& build)
{
    extended = 0;
    if (width != kBmpAsIs) {
        if (LONG rc = CheckWidthArgument(width, extended)) {
            // Only the placeholder is renumbered; another extended code set by an override passes
            // through unchanged.
            if (extended == badArgument(0)) extended = badArgument(4);
            return rc;
        }
    }
    if (LONG rc = CheckAlignmentArgument(alignment, extended)) {
        if (extended == badArgument(0)) extended = badArgument(5);
        return rc;
    }
    const LONG mapMode = deviceProperty(pid::MapMode), dpi = property(stid::DpiX);
    const LONG fine = fineFlag();
    if (width != kBmpAsIs) width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    if (!isNamedAlignment(alignment)) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);

    const CPtrTransBitmap kept = m_converter;
    auto fail = [&](LONG rc, LONG ext) {
        m_converter = kept;
        extended = ext;
        return rc;
    };
    CStringEx bytes;
    // The application's string holds the bytes in the text form chosen by its binary conversion
    // property, so it is decoded before anything looks at the picture.
    if (CPtrMisc::ConvertFromText(deviceProperty(PIDX_BinaryConversion), data.data(),
                                  static_cast<LONG>(data.size()), bytes) != OPOS_SUCCESS)
        return fail(OPOS_E_ILLEGAL, badArgument(2));
    long local = 0;
    if (m_converter.SetBitmap(bytes, static_cast<long>(bytes.size()), local) != OPOS_SUCCESS)
        return fail(OPOS_E_ILLEGAL, badArgument(2));
    if (!HasPixels(m_converter)) return fail(OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT);

    const LONG imageWidth = m_converter.GetWidth(), imageHeight = std::labs(m_converter.GetHeight());
    LONG height = 0, targetWidth = 0, targetHeight = 0;
    CalcPrintSize(imageWidth, imageHeight, width, height, targetWidth, targetHeight);
    // Offset 2 of a BMP file header holds the file's size, which must equal the number of decoded
    // bytes: 36 10 00 00 reads as 0x1036, so 4150 bytes are expected. The print-buffered forms
    // skip this test.
    if (!buffered && field32(bytes, 2) != bytes.size()) return fail(OPOS_E_ILLEGAL, badArgument(2));
    if ((targetWidth != imageWidth || targetHeight != imageHeight) &&
        std::int64_t{targetWidth} * targetHeight > kImgMaxPrintPixels)
        return fail(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);
    // This comes after the pixel limit, so a 24-bit picture that is also too large to scale
    // answers "too big" here, while loadFile refuses the depth first.
    if (m_converter.GetBitCount() == 24) return fail(OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT);
    if (LONG rc = CheckWidth(width, targetWidth, targetHeight, extended)) return fail(rc, extended);
    if (LONG rc = CheckPosition(alignment, width, extended)) return fail(rc, badArgument(5));
    if (LONG rc = ConvertImageMemory(bytes, targetWidth, targetHeight, printSpeed)) return fail(rc, 0);
    build();

    m_printWidth = width;
    m_alignment = alignment;
    m_printHeight = height;
    m_printSpeed = printSpeed;
    m_loaded = 1;
    m_fine = fine;
    return OPOS_SUCCESS;
}

LONG CPtrBmp::PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                          LONG printSpeed)
{
    // Both callbacks go through virtual methods, so a printing-method class can replace the
    // conversion or the row building and keep the checks of loadFile.
    return loadFile(
        fileName, alignment, width, extended, printSpeed,
        [&](LONG tw, LONG th) { return ConvertImageFile(fileName, tw, th, printSpeed); },
        [this] { MakeRows(); });
}

LONG CPtrBmp::PrintMemoryBitmap(const std::string& data, LONG, LONG alignment, LONG width, LONG& extended,
                                LONG printSpeed)
{
    return loadMemory(data, alignment, width, extended, printSpeed, false, [this] { MakeRows(); });
}

LONG CPtrBmp::MakeConversionParams(ConversionParams& params, LONG targetWidth, LONG targetHeight,
                                   LONG printSpeed)
{
    return MakeConversionParamsFor(m_converter, params, targetWidth, targetHeight, printSpeed);
}

// Returns 0 when scaling alone is enough and has already been applied to the converter, and 1 when
// the record is filled and the caller still has to run the conversion.
LONG CPtrBmp::MakeConversionParamsFor(CPtrTransBitmap& converter, ConversionParams& params, LONG targetWidth,
                                      LONG targetHeight, LONG printSpeed)
{
    const LONG halftone = option(kOptionHalftone);
    if (halftone == 3) {
        converter.StretchData(targetWidth, targetHeight, 0);
        return 0;
    }
    // Option 1 gives method 2, option 2 gives method 0, and anything else, -1 included, gives
    // method 1. A print speed other than 0 then forces method 0 whatever the option says.
    LONG method = halftone == 1 ? 2 : halftone == 2 ? 0 : 1;
    if (printSpeed != 0) method = 0;
    // A one-bit picture has no levels to reduce, so it is scaled without looking at the inks or
    // the brightness.
    if (converter.GetBitCount() == 1) {
        converter.StretchData(targetWidth, targetHeight, 0);
        return 0;
    }
    LONG brightness = option(kOptionBrightness);
    if (brightness < 1 || brightness > 5) brightness = 3;
    LONG primary = option(kOptionPrimary), secondary = option(kOptionSecondary);
    if (!isInk(primary)) primary = 0x000000;
    if (!isInk(secondary)) secondary = 0x0000FF;
    params.inks = {primary, secondary};
    ImgConvertParams& r = params.record;
    r.width = targetWidth;
    r.height = targetHeight;
    r.inkCount = property(stid::Cap2Color) != 0 ? 2 : 1;
    // This points into params itself, which is why ConversionParams cannot be copied; it must
    // outlive the conversion that reads the record. Both inks are present even when inkCount is 1.
    r.inks = params.inks.data();
    r.method = method;
    r.brightness = brightness;
    r.levelCount = (property(stid::Bitmap) & kColourTo256Levels) ? 256 : 2;
    r.reserved = 0;
    return 1;
}

LONG CPtrBmp::convertFileInto(CPtrTransBitmap& converter, const std::string& fileName, LONG targetWidth,
                              LONG targetHeight, LONG printSpeed)
{
    // Scaling only: taken here so that the result of StretchData itself reaches the caller.
    if (option(kOptionHalftone) == 3)
        return static_cast<LONG>(converter.StretchData(targetWidth, targetHeight, 0));
    ConversionParams params;
    if (MakeConversionParamsFor(converter, params, targetWidth, targetHeight, printSpeed) == 0)
        return OPOS_SUCCESS;
    // The file is read a second time by name, so it must still be there after the load. The result
    // then replaces the loaded picture in the converter.
    const std::optional<ImgBlock> result = ImgConvertFileToDib(fileName, params.record);
    if (!result) return OPOS_E_FAILURE;
    long local = 0;
    return static_cast<LONG>(converter.SetBitmap(CStringEx(result->data(), static_cast<int>(result->size())),
                                                 static_cast<long>(result->size()), local));
}

LONG CPtrBmp::ConvertImageFile(const std::string& fileName, LONG targetWidth, LONG targetHeight,
                               LONG printSpeed)
{
    return convertFileInto(m_converter, fileName, targetWidth, targetHeight, printSpeed);
}

LONG CPtrBmp::ConvertImageMemory(const CStringEx& image, LONG targetWidth, LONG targetHeight, LONG printSpeed)
{
    ConversionParams params;
    // 0 means that the converter already holds the scaled picture, so the original bytes are not
    // needed.
    if (MakeConversionParams(params, targetWidth, targetHeight, printSpeed) == 0) return OPOS_SUCCESS;
    const std::optional<ImgBlock> result = ImgConvertMemory(image.data(), image.size(), params.record);
    if (!result) return OPOS_E_FAILURE;
    long local = 0;
    if (m_converter.SetBitmap(CStringEx(result->data(), static_cast<int>(result->size())),
                              static_cast<long>(result->size()), local) != OPOS_SUCCESS)
        return OPOS_E_EXTENDED;
    return OPOS_SUCCESS;
}

// The answer is success, OPOS_E_ILLEGAL for an unknown direction, or the extended code
// OPOS_EPTR_TOOBIG itself, so a caller must not treat it as a plain result code. Directions 2 and
// 4 lie across the page and swap the area's sides.
LONG CPtrBmp::CheckPageArea(LONG x, LONG direction)
{
    LONG across = 0, along = 0;
    if (direction == 1 || direction == 3) {
        across = property(stid::PrintAreaWidth);
        along = property(stid::PrintAreaHeight);
    } else if (direction == 2 || direction == 4) {
        across = property(stid::PrintAreaHeight);
        along = property(stid::PrintAreaWidth);
    } else {
        return OPOS_E_ILLEGAL;
    }
    if (along < m_printHeight) return OPOS_EPTR_TOOBIG;
    if (m_alignment == kBmpCenter || m_alignment == kBmpRight)
        return across < m_printWidth ? OPOS_EPTR_TOOBIG : OPOS_SUCCESS;
    if (m_alignment == kBmpLeft) {
        // Only a left-aligned picture uses x: -1 stands for the station's current horizontal
        // position, and lower values are not tested. In an area 512 dots across, a 300-dot picture
        // fits at 212 and is too big at 213.
        if (x < -1) return OPOS_SUCCESS;
        if (x == -1) x = property(stid::PageModeHorizontalPosition);
        return across < std::int64_t{x} + m_printWidth ? OPOS_EPTR_TOOBIG : OPOS_SUCCESS;
    }
    if (m_alignment >= 0)
        return across < std::int64_t{m_alignment} + m_printWidth ? OPOS_EPTR_TOOBIG : OPOS_SUCCESS;
    return OPOS_SUCCESS;
}

LONG CPtrBmp::GetDefineData(CStringEx& out)
{
    // Only a loaded download bitmap has define data, and this body supplies an empty one; in the
    // other cases out is left untouched.
    if (!m_loaded || m_printMethod != kBmpMethodDownload) return OPOS_E_ILLEGAL;
    out.clear();
    return OPOS_SUCCESS;
}

LONG CPtrBmp::GetPrintMethod() { return m_printMethod; }
LONG CPtrBmp::GetPrintWidth() { return m_loaded ? m_printWidth : 0; }
LONG CPtrBmp::GetPrintHeight() { return m_loaded ? m_printHeight : 0; }
LONG CPtrBmp::GetPrintSpeed() { return m_loaded ? m_printSpeed : 0; }

void CPtrBmp::SetPrintSpeed(LONG speed)
{
    // Ignored before a load, which sets the speed from its own argument anyway.
    if (m_loaded) m_printSpeed = speed;
}

LONG CPtrBmp::GetRowSize()
{
    // The length in bytes of the first row alone; later rows may differ.
    return m_loaded && !m_rows.empty() ? static_cast<LONG>(m_rows.front().size()) : 0;
}

// Loads nothing and answers success; the rows, the sizes and the loaded flag stay as they were.
LONG CPtrBmp::PrintToneBitmap(const std::string&, LONG, LONG, LONG& extended, LONG, LONG)
{
    extended = 0;
    return OPOS_SUCCESS;
}

void CPtrBmp::SetBitmapNumber(LONG number) { m_bitmapNumber = number; }
LONG CPtrBmp::GetBitmapNumber() { return m_bitmapNumber; }

}   // namespace printerkit
