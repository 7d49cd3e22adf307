/*
 * Builds the command bytes of the N576 family and picks the barcode, bitmap and setting classes
 * that use them. The builders answer a request they cannot serve with an empty byte string, so a
 * caller sees no bytes rather than an error code. Station flags in the property store decide what
 * is offered: the Barcode flags admit symbologies and the Bitmap flags admit image commands and
 * select the bitmap class. Barcode escapes in text run through an adapter that first checks the
 * data and then builds from the same builder object.
 */
#include "posprinter/models/impact/n576/CPtrN576Parts.h"

#include "posprinter/models/impact/n576/CPtrN576Barcodes.h"
#include "posprinter/models/impact/n576/CPtrN576Setting.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kFlagLineBitmap = 0x1, kFlagRegisteredImage = 0x200;
constexpr LONG kFlagCode39 = 0x1, kFlagCode128 = 0x2;
constexpr LONG kCode39 = 108, kCode128 = 110, kCode128Parsed = 123;
// These bits are read from the same Bitmap property as kFlagLineBitmap, so 0x1 both selects the
// line class and lets MakeBitImage produce bytes.
constexpr LONG kBmpMethodLine = 0x1, kBmpMethodRaster = 0x2, kBmpMethodColumn = 0x4, kBmpMethodGraphics = 0x20,
               kBmpMethodLineSpeed = 0x80;

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// The pair 0x02 0x00 is the low-byte-first count of the two bytes after it, 0x30 and n, and has to
// change if a parameter is added.
void addControlMode(CStringEx& out, BYTE n) { add(out, {0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, n}); }

}   // namespace

CPtrN576Rcmd::~CPtrN576Rcmd() = default;

CStringEx CPtrN576Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    CStringEx out;
    if (station < 0 || station > 2) return out;
    switch (id) {
    case kPrintControlMode: MakePrintControlMode(out, station, p1); return out;
    // Naming CPtrCompactRcmd here bypasses the N613 builder for these two ids.
    case kMemorySwitch8Request:
    case kMemorySwitch8Set: return CPtrCompactRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    default: return CPtrN613Rcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

void CPtrN576Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) { CPtrCommonRcmd::MakeMemorySwitchSet(out, p1, p2); }

void CPtrN576Rcmd::MakeBitImage(CStringEx& out, LONG s, LONG, LONG width, LONG)
{
    out.clear();
    // The width travels in two bytes, low byte first, hence the upper limit: 300 dots give 0x2C
    // 0x01. Zero or negative widths leave out empty.
    if ((P(stid::Bitmap, s) & kFlagLineBitmap) == 0 || width < 1 || width > 65535) return;
    add(out, {0x1B, 0x2A, 0x21, static_cast<BYTE>(width & 0xFF), static_cast<BYTE>((width >> 8) & 0xFF)});
}

void CPtrN576Rcmd::MakePrintNvBitImage(CStringEx& out, LONG s, LONG number, LONG, LONG)
{
    out.clear();
    if ((P(stid::Bitmap, s) & kFlagRegisteredImage) == 0 || number < 1 || number > 255) return;
    // The mode is a printer state, so it is put back to 0x30 after the image; otherwise it would
    // stay in force for later output. The image number has a single byte, which caps it at 255.
    addControlMode(out, 0x32);
    add(out, {0x1C, 0x70, static_cast<BYTE>(number), 0x00});
    addControlMode(out, 0x30);
}

void CPtrN576Rcmd::MakePrintControlMode(CStringEx& out, LONG, LONG mode)
{
    out.clear();
    // Mode 2 gives 0x32, while 0 or 7 falls back to 0x30, so an out-of-range mode still yields a
    // valid command.
    addControlMode(out, static_cast<BYTE>(mode >= 1 && mode <= 3 ? 0x30 + mode : 0x30));
}

CPtrN576AnkRcmd::~CPtrN576AnkRcmd() = default;

BYTE CPtrN576AnkRcmd::SettingModelByte() const { return 0x01; }

// ---- barcode

CPtrN576BBarcode::~CPtrN576BBarcode() = default;

LONG CPtrN576BBarcode::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    const LONG flags = P(stid::Barcode, station);
    // Parsed Code 128 (123) shares the flag of plain Code 128 (110). With flags 0x1, Code 39
    // passes and both Code 128 forms are refused before the data is touched.
    const bool offered = (symbology == kCode39 && (flags & kFlagCode39) != 0) ||
                         ((symbology == kCode128 || symbology == kCode128Parsed) && (flags & kFlagCode128) != 0);
    if (!offered) {
        if (ext) *ext = plat::opos::OPOS_EX_NOT_SUPPORTED;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    return CPtrBarcode::PrepareData(station, symbology, data, ext);
}

// ---- text

namespace {

// The family's one-dimensional builder as the escape drives it.
class N576EscapeBarcode : public CPtrEscapeBarcode {
public:
    // Takes ownership of the builder. CheckData must run before Build, because Build passes on
    // neither symbology nor data and relies on what PrepareData left in this same builder.
    explicit N576EscapeBarcode(std::unique_ptr<CPtrN576BBarcode> builder) : m_builder(std::move(builder)) {}
    LONG CheckData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override
    {
        return m_builder->PrepareData(station, RenumberSymbology(symbology), data, ext);
    }
    LONG Build(LONG, const PTR_BARCODE_ESCAPE_INFO& info, LONG& width, LONG rotation, CStringEx& out,
               LONG pageMode) override
    {
        // The height is a local copy because info is const and BuildBarcode takes a variable; the
        // extended code stays local too, so the caller gets just the return value and the width.
        LONG height = info.Height, ext = 0;
        return m_builder->BuildBarcode(out, height, width, info.Alignment, info.TextPosition, rotation, &ext,
                                       pageMode);
    }

private:
    std::unique_ptr<CPtrN576BBarcode> m_builder;
};

}   // namespace

CPtrN576Text::~CPtrN576Text() = default;

std::unique_ptr<CPtrEscapeBarcode> CPtrN576Text::CreateBarcode(LONG station, LONG symbology)
{
    // 204 is treated as QR Code model 2 and so joins the QR branch. CreateQrBuilder is virtual,
    // which lets the Ank text part swap the QR builder without overriding this method.
    if (symbology == 204) symbology = plat::opos::PTR_BCS_QRCODE_MODEL2;
    if (symbology == plat::opos::PTR_BCS_UQRCODE || symbology == plat::opos::PTR_BCS_QRCODE_MODEL1 ||
        symbology == plat::opos::PTR_BCS_QRCODE_MODEL2)
        return MakeEscapeBarcode(CreateQrBuilder());
    if (symbology != kCode39 && symbology != kCode128 && symbology != kCode128Parsed)
        return CPtrN613Text::CreateBarcode(station, symbology);
    // The property and command holders are passed on as they are, whereas the options pointer is
    // fetched now; a missing options holder gives a null pointer.
    std::unique_ptr<CPtrN576BBarcode> builder(
        new (std::nothrow) CPtrN576BBarcode(PropertyHolder(), RcmdHolder(), OptionsHolder() ? *OptionsHolder() : nullptr));
    if (!builder) return nullptr;
    return std::make_unique<N576EscapeBarcode>(std::move(builder));
}

std::unique_ptr<CPtrBaseBarcode> CPtrN576Text::CreateQrBuilder()
{
    return std::unique_ptr<CPtrBaseBarcode>(
        new (std::nothrow) CPtrN576BBarcodeQR(PropertyHolder(), RcmdHolder(), OptionsHolder() ? *OptionsHolder() : nullptr));
}

CPtrN576AnkText::~CPtrN576AnkText() = default;

std::unique_ptr<CPtrBaseBarcode> CPtrN576AnkText::CreateQrBuilder()
{
    return std::unique_ptr<CPtrBaseBarcode>(new (std::nothrow) CPtrN576BAnkBarcodeQR(
        PropertyHolder(), RcmdHolder(), OptionsHolder() ? *OptionsHolder() : nullptr));
}

LONG CPtrN576Text::PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    CPtrCommonRcmd* rcmd = RcmdHolder() ? *RcmdHolder() : nullptr;
    const bool bracket = rcmd && P(stid::LetterQuality, info.Station) == 0;
    // With LetterQuality 0 the output becomes quality on, barcode, quality off. With any other
    // value, or without a command builder, no quality command is added.
    if (bracket) out.Append(rcmd->GetCommand(cmd::PrintQuality, info.Station, 1));
    // The quality goes back once the escape was read as a barcode, also when building it failed;
    // an escape the common operation refuses before it reads its parameters, or whose parameters
    // do not read, leaves it as it was put.
    PTR_BARCODE_ESCAPE_INFO parsed;
    // Worked out before the common operation runs, since that receives info by non-const reference
    // and could alter it. The parse goes into a separate structure that serves this test alone.
    const bool read = CheckBarcodeStation(info) == 0 && ParseBarcodeParameters(attached, parsed) == 0;
    const LONG rc = CPtrN613Text::PrintEscapeBarcode(out, info, attached);
    if (bracket && read) out.Append(rcmd->GetCommand(cmd::PrintQuality, info.Station, 0));
    return rc;
}

// ---- bitmaps

CPtrN576BitmapCreator::~CPtrN576BitmapCreator() = default;

CPtrBaseBmp* CPtrN576BitmapCreator::CreatePrintBitmap(LONG station)
{
    CPtrBaseProperty* property = PropertyHolder() ? *PropertyHolder() : nullptr;
    const LONG flags = property ? property->GetPropertyNumber(stid::Bitmap, station, 1) : 0;
    bool ownLine = false;
    // Graphics (0x20) rules out the family's line class. Without it, 0x80 selects that class
    // unless OptionBmpRaster is 1; without 0x80, it takes 0x1 and neither raster nor column. So
    // 0x01 gives the line class, 0x03 the common creator, and 0x80 depends on the option. A
    // missing property store counts as 0 and goes to the common creator.
    if ((flags & kBmpMethodGraphics) == 0 && (flags & kBmpMethodLineSpeed) != 0) {
        LONG raster = 0;
        if (Options()) Options()->GetOption(12, &raster);   // OptionBmpRaster
        ownLine = raster != 1;
    } else if ((flags & (kBmpMethodGraphics | kBmpMethodRaster | kBmpMethodColumn)) == 0) {
        ownLine = (flags & kBmpMethodLine) != 0;
    }
    if (!ownLine) return CPtrBitmapCreator::CreatePrintBitmap(station);
    // The result is null when memory runs out, so it has to be tested before use.
    return new (std::nothrow) CPtrN576BmpLine(station, PropertyHolder(), RcmdHolder(), Options());
}

CPtrN576MltInfo::~CPtrN576MltInfo() = default;

// ---- port

CPtrN576IO::~CPtrN576IO() = default;

CPtrBaseSetting* CPtrN576IO::CreateSetting() { return new CPtrN576Setting(PropertyHolder(), RcmdHolder()); }

}   // namespace posprinter
