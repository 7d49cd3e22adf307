/*
 * Turns print requests into C46x command bytes and creates the family's setting part and line
 * bitmaps. A builder method writes into the caller's out string, reading station capabilities from
 * the property store, and several leave it empty when the model or the argument has no such
 * command. Derived builders override just what differs, so a request runs through the most derived
 * method of the printer's model. The bitmap factory picks a print method from the same store and
 * hands the loaded object to its caller.
 */
#include "posprinter/models/standard/c46x/CPtrC46xParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/TwoColourCommand.h"
#include "posprinter/models/standard/common/CPtrC464MltSetting.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kPaperTypeSetting = 0x200;
constexpr LONG kOptionBmpRaster = 12;
constexpr LONG kBmpLine = 0x1, kBmpRaster = 0x2;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

}   // namespace

// ---- command builders

CPtrC462Rcmd::~CPtrC462Rcmd() = default;

void CPtrC462Rcmd::MakeLineStart(CStringEx& out, LONG p1, LONG p2) { CPtrCommonRcmd::MakeLineStart(out, p1, p2); }

CPtrC462R274Rcmd::~CPtrC462R274Rcmd() = default;

void CPtrC462R274Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    // out is emptied first so that a refused font cannot leave the bytes of an earlier command in
    // the caller's string.
    out.clear();
    if (font != 0 && font != 1) return;
    const BYTE n = static_cast<BYTE>(font);
    set(out, {0x1B, 0x21, n, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, n});
}

void CPtrC462R274Rcmd::MakeBitImage(CStringEx& out, LONG s, LONG fine, LONG width, LONG)
{
    out.clear();
    if (!(P(stid::Bitmap, s) & kBmpLine) || width < 1 || width > 65535) return;
    const LONG dpi = P(stid::DpiY, s);
    // fine 0 or a resolution below 180 dpi gives 0x00. A fine line at 203 dpi gives 0x21; a width
    // of 300 dots then goes low byte first as 44, 1, since 300 = 256 + 44.
    const BYTE m = fine == 0 || dpi < 180 ? 0x00 : dpi < 360 ? 0x21 : 0x51;
    set(out, {0x1B, 0x2A, m, static_cast<BYTE>(width & 0xFF), static_cast<BYTE>((width >> 8) & 0xFF)});
}

CPtrC464Rcmd::~CPtrC464Rcmd() = default;

void CPtrC464Rcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    MakeTwoColourSelect(out, P(stid::CapJrn2Color, s) != 0, colour);
}

void CPtrC464Rcmd::MakeLineStart(CStringEx& out, LONG p1, LONG p2) { CPtrCompactRcmd::MakeLineStart(out, p1, p2); }

void CPtrC464Rcmd::MakeCustomValueRequest(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kPaperTypeSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
}

void CPtrC464Rcmd::MakeCustomValueSet(CStringEx& out, LONG n, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(kPaperTypeSetting) || (n != 0 && n != 1)) return;
    // Enter the user setting mode, customized value 116 := n, leave (the printer restarts).
    set(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    // The value follows its number low byte first, so the fixed 0x01 and n make 1 + 256 * n: 1 for
    // n 0, 257 for n 1.
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, static_cast<BYTE>(n)});
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void CPtrC464Rcmd::MakePrinterInfoRequest(CStringEx& out, LONG) { set(out, {0x1D, 0x49, 0x6F}); }

CPtrC464MltRcmd::~CPtrC464MltRcmd() = default;

void CPtrC464MltRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    // The mode is read at each call, so a switch of it takes effect with the next font selection.
    const bool alternate = P(pid::OnePassThai, -1) == 1;
    const BYTE n = font == 0 ? (alternate ? 97 : 0) : font == 1 ? (alternate ? 98 : 1) : 0;
    set(out, {0x1B, 0x4D, n});
}

void CPtrC464MltRcmd::MakeCustomValueRequest7(CStringEx& out, LONG) { set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}); }

CPtrC464TackpadRcmd::~CPtrC464TackpadRcmd() = default;

void CPtrC464TackpadRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    static constexpr BYTE kFont[3] = {0, 2, 1};
    if (font >= 0 && font <= 2) set(out, {0x1B, 0x4D, kFont[font]});
}

// ---- port parts

CPtrC464IO::~CPtrC464IO() = default;
CPtrC464MltIO::~CPtrC464MltIO() = default;

CPtrBaseSetting* CPtrC464MltIO::CreateSetting()
{
    // A failed allocation gives null instead of an exception, which the caller has to expect.
    return new (std::nothrow) CPtrC464MltSetting(PropertyHolder(), RcmdHolder());
}

// ---- information

CPtrC462Info::~CPtrC462Info() = default;

// ---- bitmaps

CPtrC462R274JpnBitmapCreator::~CPtrC462R274JpnBitmapCreator() = default;

CPtrBaseBmp* CPtrC462R274JpnBitmapCreator::CreatePrintBitmap(LONG station)
{
    CPtrBaseProperty* property = PropertyHolder() ? *PropertyHolder() : nullptr;
    const LONG flags = property ? property->GetPropertyNumber(stid::Bitmap, station, 1) : 0;
    LONG raster = 0;
    if (Options()) Options()->GetOption(kOptionBmpRaster, &raster);
    // Raster is tried first; a station with both bits falls back to line bands unless the option
    // is 1. Without a property store flags stays 0 and no bitmap is made.
    if ((flags & kBmpRaster) && raster == 1)
        return new (std::nothrow) CPtrBmpRasterNotPage(station, PropertyHolder(), RcmdHolder(), Options());
    if (flags & kBmpLine)
        return new (std::nothrow) CPtrC462R274BmpLine(station, PropertyHolder(), RcmdHolder(), Options());
    return nullptr;
}

LONG CPtrC462R274JpnBitmapCreator::CreateLineBitmap(CPtrBaseBmp*& out, LONG station, const std::string& fileName,
                                                    LONG alignment, LONG width, LONG& ext, LONG speed)
{
    out = nullptr;
    ext = 0;
    // The holder frees the bitmap when loading fails; release passes it to the caller only after
    // success.
    std::unique_ptr<CPtrBaseBmp> bitmap(CreatePrintBitmap(station));
    if (!bitmap) return plat::opos::OPOS_E_FAILURE;
    const LONG rc = bitmap->PrintBitmap(fileName, alignment, width, ext, speed);
    if (rc != plat::opos::OPOS_SUCCESS) return rc;
    out = bitmap.release();
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace posprinter
