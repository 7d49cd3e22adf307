// The escapes of the print data that feed, cut, print a registered bitmap or a barcode: this
// service's rules over the kit's handlers.
#include "posprinter2/output/CPtrServiceText.h"

#include "posprinter2/graphics/BarcodeBuilders.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace posprinter2 {

using namespace plat::opos;
namespace ctl = printerkit::ctl;
namespace pid = printerkit::pid;
namespace stid = printerkit::stid;
namespace txf = printerkit::txf;
using printerkit::CPtrBaseBmp;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kFirstBitmap = 1, kLastBitmap = printerkit::CPtrRegisteredBmpList::kCount;
// The printing methods whose images are stored in the printer, and those sent with the data.
constexpr LONG kStoredMethods = printerkit::kBmpMethodDownload | printerkit::kBmpMethodNv;
// NoteBitmap marks images of these methods as column images and records their row size.
constexpr LONG kSentMethods =
    printerkit::kBmpMethodLine | printerkit::kBmpMethodRaster | printerkit::kBmpMethodColumn;

}   // namespace

CPtrServiceText::CPtrServiceText(printerkit::CPtrBaseProperty** propertyHolder,
                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                 printerkit::CPtrRegisteredBmpList* bitmaps,
                                 printerkit::CPtrOptions** optionsHolder)
    : printerkit::CPtrText(propertyHolder, rcmdHolder, bitmaps, optionsHolder, printerkit::kServiceBTextIds)
{}

// Handles the feed-and-cut code here and passes every other code to the kit unchanged.
LONG CPtrServiceText::DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                                      PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode)
{
    if (code != ctl::FeedCut)
        return printerkit::CPtrText::DispatchControl(code, number, out, info, attr, aux, attached, pageMode);
    // The length is kept so that page mode can cut off exactly the bytes this escape added,
    // leaving earlier output intact.
    const size_t before = out.size();
    LONG result = FeedAndCutBy(out, info, number);
    // A page cannot be cut: its bytes are dropped, as for the other cuts.
    if (pageMode && result == 0) {
        out.resize(before);
        result = OPOS_E_ILLEGAL;
    }
    // A fresh line has nothing on it, so the position within the line starts again at 0.
    if (info.Control & txf::Fresh) m_linePosition = 0;
    return result;
}

LONG CPtrServiceText::FeedAndCutBy(CStringEx& out, PTR_DATA_INFO& info, LONG n)
{
    // This must precede the negative test, as -1 stands for the full cut value here: -1 and 150
    // become 100, while -5 falls through and returns success without output.
    if (n == -1 || n > 100) n = 100;
    if (n < 0) return 0;
    const LONG s = info.Station;
    // Text still held back has to reach the output before the feed and the cut, or it would print
    // after them.
    FlushMerger(out, info);
    Emit(out, m_ids.feedDots, s, 0, 1);
    Emit(out, m_ids.feedAndCut, s, n);
    MarkLineFed(info);
    // The feed to the cutter moves paper without line feeds in the data, so the statistics count
    // that distance in lines.
    m_stats.LineFeeds += Divide(P(stid::HeadToCutter, s), stid::DefaultFont2Height, s);
    return 0;
}

LONG CPtrServiceText::FeedReverse(CStringEx& out, PTR_DATA_INFO& info, LONG n)
{
    // A maximum of 0 means that the station cannot feed backwards, which fails even for n equal to
    // 0.
    if (P(stid::ReverseFeedMax, info.Station) == 0) return OPOS_E_FAILURE;
    // With nothing to feed, or in the one-line case, the escape succeeds without output and leaves
    // the held-back text unflushed.
    if (OneLine(info) || n == 0) return 0;
    FlushMerger(out, info);
    // Any negative count is taken as one unit: -1 and -7 both send 1.
    Emit(out, m_ids.reverseFeed, info.Station, n < 0 ? 1 : n);
    MarkLineFed(info);
    return 0;
}

// Checks that the page's print direction is among the rotations in the given list property. A
// direction outside 1 to 4 is a failure, a direction missing from the list is illegal, and a
// rotation without a list token is accepted.
LONG CPtrServiceText::CheckPageDirection(LONG rotationList) const
{
    // Directions count from 1, so entry 0 is a filler: direction 2 picks Left90 and direction 4
    // picks Right90.
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90,
                                            PtrRotation::Rotate180, PtrRotation::Right90};
    const LONG direction = P(stid::PageModePrintDirection, kReceipt);
    if (direction < 1 || direction > 4) return OPOS_E_FAILURE;
    if (const char16_t* token = printerkit::RotationListToken(kByDirection[direction]))
        if (!printerkit::RotationListHas(PS(rotationList, kReceipt), token)) return OPOS_E_ILLEGAL;
    return 0;
}

// Success with a null bitmap means that nothing is registered under the number. The callers test
// for this and return 0 without printing.
LONG CPtrServiceText::FindBitmap(LONG number, CPtrBaseBmp*& bitmap) const
{
    bitmap = m_bitmaps ? m_bitmaps->GetBitmap(kReceipt, number) : nullptr;
    if (!bitmap) return 0;
    // Every printing method of the bitmap must be one the receipt offers.
    const LONG kind = bitmap->GetPrintMethod();
    // The mask leaves the methods the receipt lacks: a bitmap with bits 0x3 on a receipt offering
    // 0x1 leaves 0x2 and fails.
    if ((kind & ~P(stid::Bitmap, kReceipt)) != 0) return OPOS_E_FAILURE;
    return 0;
}

// Records what the image did to the line, after its bytes are placed: the image kind in the
// control flags, the width in Reserved, and its size in the statistics.
void CPtrServiceText::NoteBitmap(PTR_DATA_INFO& info, CPtrBaseBmp& bitmap)
{
    const LONG kind = bitmap.GetPrintMethod();
    // Graphics counts as raster only when no stored method is set with it. With one set, the
    // second test decides, and a purely stored image sets neither flag.
    if ((kind & printerkit::kBmpMethodGraphics) && !(kind & kStoredMethods)) {
        info.Control |= txf::RasterImage;
    } else if (kind & kSentMethods) {
        info.Control |= txf::ColumnImage;
        // The largest row size on the line wins: 24 followed by 8 stays 24.
        info.DummySize = std::max(info.DummySize, bitmap.GetRowSize());
    }
    const LONG width = bitmap.GetPrintWidth();
    info.Reserved = width;
    CountBarcode(width, bitmap.GetPrintHeight(), kReceipt);
}

LONG CPtrServiceText::PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed)
{
    // Cleared before the checks, so that an early return does not leave the width of a previous
    // image behind.
    info.Reserved = 0;
    if (info.Station != kReceipt || number < kFirstBitmap || number > kLastBitmap ||
        P(stid::CapBitmap, kReceipt) == 0)
        return OPOS_E_FAILURE;
    // No token for the rotation means there is nothing to look up in the list, and the image goes
    // on.
    if (const char16_t* token = printerkit::RotationListToken(info.Rotation))
        if (!printerkit::RotationListHas(PS(stid::RecBitmapRotationList, kReceipt), token)) return OPOS_E_ILLEGAL;
    CPtrBaseBmp* bitmap = nullptr;
    // Returns both on an error and on an unregistered number; in the second case rc is 0, so the
    // escape counts as done.
    if (const LONG rc = FindBitmap(number, bitmap); rc != 0 || !bitmap) return rc;
    // The bytes are built apart from the output, which therefore stays untouched if building
    // fails.
    CStringEx bytes;
    // A bitmap that cannot build its bytes (too big for the turn, say) prints nothing and fails.
    if (bitmap->MakePrintData(bytes, m_alignment, info.Rotation, 0) != 0) return OPOS_E_FAILURE;
    if (bytes.empty()) return 0;
    PlaceImage(out, info, bytes, bitmap->GetPrintWidth());
    NoteBitmap(info, *bitmap);
    // A rotated page prints at the image's own speed.
    if (const LONG own = bitmap->GetPrintSpeed(); own != 0) speed = own;
    return 0;
}

// Puts an image at the start of a page line. On a page without content the control flags are
// replaced by ImageFirst alone; on a line already begun a feed of 1 comes first; on a fresh line
// neither is needed.
void CPtrServiceText::PlaceInPage(CStringEx& out, PTR_DATA_INFO& info, const CStringEx& bytes)
{
    if (info.Control & txf::NothingYet)
        info.Control = txf::ImageFirst;
    else if (!(info.Control & txf::Fresh))
        Emit(out, m_ids.printFeed, kReceipt, 1);
    SetLineFresh(info);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The page form leaves the speed argument unnamed and unchanged, and takes the direction from the
// page properties instead of info.Rotation.
LONG CPtrServiceText::PrintRegisteredBitmapPage(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG&)
{
    info.Reserved = 0;
    // Besides the conditions of the ordinary form, bit 0x1 of the page descriptor must allow
    // bitmaps; barcodes need bit 0x2.
    if (info.Station != kReceipt || number < kFirstBitmap || number > kLastBitmap ||
        P(stid::CapBitmap, kReceipt) == 0 || !(P(stid::PageModeDescriptor, kReceipt) & 0x1))
        return OPOS_E_FAILURE;
    if (const LONG rc = CheckPageDirection(stid::RecBitmapRotationList); rc != 0) return rc;
    CPtrBaseBmp* bitmap = nullptr;
    if (const LONG rc = FindBitmap(number, bitmap); rc != 0 || !bitmap) return rc;
    // While PageNoPosition is set the stored horizontal position does not apply, and the image is
    // built for position 0.
    const LONG position = (info.Control & txf::PageNoPosition) ? 0 : P(stid::PageModeHorizontalPosition, kReceipt);
    CStringEx bytes;
    if (bitmap->MakePrintData(bytes, position, P(stid::PageModePrintDirection, kReceipt), 1) != 0)
        return OPOS_E_FAILURE;
    if (bytes.empty()) return 0;
    // An image begins the line it is on: the page's line starts with it.
    info.Control = (info.Control & ~txf::NothingYet) | txf::Fresh | txf::ImageFirst;
    out.insert(out.end(), bytes.begin(), bytes.end());
    NoteBitmap(info, *bitmap);
    return 0;
}

// Failure means that the receipt prints no barcodes at all, while illegal means that it does not
// print them in this rotation.
LONG CPtrServiceText::CheckBarcodeStation(const PTR_DATA_INFO& info)
{
    if (info.Station != kReceipt || P(stid::CapBarCode, kReceipt) == 0) return OPOS_E_FAILURE;
    if (const char16_t* token = printerkit::RotationListToken(info.Rotation))
        if (!printerkit::RotationListHas(PS(stid::RecBarCodeRotationList, kReceipt), token)) return OPOS_E_ILLEGAL;
    return 0;
}

// The page's own direction is checked, as info.Rotation plays no part in page mode.
LONG CPtrServiceText::CheckBarcodeStationPage(const PTR_DATA_INFO& info)
{
    if (info.Station != kReceipt || P(stid::CapBarCode, kReceipt) == 0 ||
        !(P(stid::PageModeDescriptor, kReceipt) & 0x2))
        return OPOS_E_FAILURE;
    return CheckPageDirection(stid::RecBarCodeRotationList);
}

std::unique_ptr<printerkit::CPtrEscapeBarcode> CPtrServiceText::CreateBarcode(LONG station, LONG symbology)
{
    // The options holder may be null, in which case the builder gets null options instead of a
    // dereferenced null holder.
    const BarcodeParts parts{m_propertyHolder, m_rcmdHolder, m_optionsHolder ? *m_optionsHolder : nullptr};
    return printerkit::MakeEscapeBarcode(CreateBarcodeBuilder(symbology, P(stid::DpiX, station), parts));
}

// Turns the attached parameters into printable bytes for both the line and the page form. The
// steps run in a fixed order: parse, renumber, choose a builder, check the data, build; the first
// failure ends it.
LONG CPtrServiceText::BuildEscapeBarcode(PTR_DATA_INFO& info, ByteSpan attached, LONG rotation, LONG pageMode,
                                         CStringEx& bytes, LONG& width, LONG& height)
{
    printerkit::PTR_BARCODE_ESCAPE_INFO bar;
    if (const LONG rc = ParseBarcodeParameters(attached, bar); rc != 0) return rc;
    // Renumbering comes before the builder is chosen, because the builder and the data check both
    // go by the new number.
    bar.Symbology = printerkit::RenumberSymbology(bar.Symbology);
    std::unique_ptr<printerkit::CPtrEscapeBarcode> builder = CreateBarcode(info.Station, bar.Symbology);
    if (!builder) return OPOS_E_ILLEGAL;
    // The extended code stays local: an escape reports its plain result alone.
    LONG ext = 0;
    if (const LONG rc = builder->CheckData(info.Station, bar.Symbology, bar.Data, &ext); rc != 0) return rc;
    width = bar.Width;
    height = bar.Height;
    return builder->Build(info.Station, bar, width, rotation, bytes, pageMode);
}

LONG CPtrServiceText::PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    info.Reserved = 0;
    if (const LONG rc = CheckBarcodeStation(info); rc != 0) return rc;
    CStringEx bytes;
    LONG width = 0, height = 0;
    if (const LONG rc = BuildEscapeBarcode(info, attached, info.Rotation, 0, bytes, width, height); rc != 0)
        return rc;
    // Reached only with finished bytes, so a refused barcode leaves no part of itself in the
    // output.
    PlaceImage(out, info, bytes, width);
    CountBarcode(width, height, kReceipt);
    return 0;
}

LONG CPtrServiceText::PrintEscapeBarcodePage(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    info.Reserved = 0;
    if (const LONG rc = CheckBarcodeStationPage(info); rc != 0) return rc;
    CStringEx bytes;
    LONG width = 0, height = 0;
    // Page mode passes the page's direction where the line form passes the rotation, and 1 as the
    // page flag.
    if (const LONG rc =
            BuildEscapeBarcode(info, attached, P(stid::PageModePrintDirection, kReceipt), 1, bytes, width, height);
        rc != 0)
        return rc;
    PlaceInPage(out, info, bytes);
    // Set after placing, so the width is reported only for a barcode that is really in the output.
    info.Reserved = width;
    CountBarcode(width, height, kReceipt);
    return 0;
}

// Does not merely test: the data goes on to SetLogoData, whose result is returned. The ext pointer
// may be null here.
LONG CPtrServiceText::CheckLogoEscape(LONG kind, const CStringEx& data, LONG* ext)
{
    if (ext) *ext = 0;
    return SetLogoData(kind, data, ext);
}

}   // namespace posprinter2
