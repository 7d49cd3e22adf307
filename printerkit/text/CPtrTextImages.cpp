// Registered bitmaps and escape barcodes inside print data.
#include "printerkit/text/CPtrText.h"

#include "printerkit/barcode/CPtrBaseBarcode.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace printerkit {

using namespace plat::opos;

void CPtrText::PlaceImage(CStringEx& out, PTR_DATA_INFO& info, const CStringEx& bytes, LONG width)
{
    FlushMerger(out, info);
    if (info.Control & txf::NothingYet)
        info.Control = txf::ImageFirst;
    else if (!(info.Control & txf::Fresh))
        Emit(out, m_ids.printFeed, info.Station, 1);
    SetLineFresh(info);
    info.Reserved = width;
    out.insert(out.end(), bytes.begin(), bytes.end());
}

LONG CPtrText::PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed)
{
    info.Reserved = 0;
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || number < 1 || number > 20 || P(stid::CapBitmap, s) == 0) return OPOS_E_FAILURE;
    if (info.SecondStation >= 0 && info.SecondStation <= 2 && P(stid::CapBitmap, info.SecondStation) == 0)
        return OPOS_E_FAILURE;
    if (const char16_t* token = RotationListToken(info.Rotation))
        if (!RotationListHas(PS(stid::RecBitmapRotationList, s), token)) return OPOS_E_ILLEGAL;
    // No image is registered under the number: nothing is printed.
    CPtrBaseBmp* bitmap = m_bitmaps ? m_bitmaps->GetBitmap(s, number) : nullptr;
    if (!bitmap) return 0;
    // The image's print leaves the line at the left, as the text expects it.
    CStringEx bytes;
    if (bitmap->MakePrintData(bytes, kBmpLeft, info.Rotation, 0) != 0 || bytes.empty()) return 0;
    PlaceImage(out, info, bytes, bitmap->GetPrintWidth());
    // The image's own print speed goes back to the caller (a rotated page prints at it).
    if (const LONG own = bitmap->GetPrintSpeed(); own != 0) speed = own;
    return 0;
}

LONG CPtrText::PrintRegisteredBitmapPage(CStringEx&, PTR_DATA_INFO& info, LONG number, LONG&)
{
    info.Reserved = 0;
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || number < 1 || number > 20 || P(stid::CapBitmap, s) == 0) return OPOS_E_FAILURE;
    const LONG direction = P(stid::PageModePrintDirection, s);
    if (direction < 1 || direction > 4) return OPOS_E_FAILURE;
    if (!(P(stid::PageModeDescriptor, s) & 0x1)) return OPOS_E_FAILURE;
    return 0;
}

LONG CPtrText::CheckBarcodeStation(const PTR_DATA_INFO& info)
{
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || P(stid::CapBarCode, s) == 0) return OPOS_E_FAILURE;
    if (info.SecondStation >= 0 && info.SecondStation <= 2 && P(stid::CapBarCode, info.SecondStation) == 0)
        return OPOS_E_FAILURE;
    if (const char16_t* token = RotationListToken(info.Rotation))
        if (!RotationListHas(PS(stid::RecBarCodeRotationList, s), token)) return OPOS_E_ILLEGAL;
    return 0;
}

LONG CPtrText::CheckBarcodeStationPage(const PTR_DATA_INFO& info)
{
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || P(stid::CapBarCode, s) == 0) return OPOS_E_FAILURE;
    if (!(P(stid::PageModeDescriptor, s) & 0x2)) return OPOS_E_FAILURE;
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90,
                                            PtrRotation::Rotate180, PtrRotation::Right90};
    const LONG direction = P(stid::PageModePrintDirection, s);
    if (direction < 1 || direction > 4) return OPOS_E_FAILURE;
    if (const char16_t* token = RotationListToken(kByDirection[direction]))
        if (!RotationListHas(PS(stid::RecBarCodeRotationList, s), token)) return OPOS_E_ILLEGAL;
    return 0;
}

LONG CPtrText::IsBarcodeNumber(ByteSpan field)
{
    // Digits, after at most one leading minus sign; a letter is never a number.
    size_t i = !field.empty() && field[0] == '-' ? 1 : 0;
    const size_t digits = field.size() - i;
    if (digits == 0 || digits > 9) return 0;
    for (; i < field.size(); ++i)
        if (field[i] < '0' || field[i] > '9') return 0;
    return 1;
}

LONG CPtrText::ParseBarcodeParameters(ByteSpan text, PTR_BARCODE_ESCAPE_INFO& info)
{
    const std::string t(text.begin(), text.end());
    if (t.size() < 2 || t.front() != 's' || t.back() != 'e') return OPOS_E_ILLEGAL;
    auto field = [&](char from, char to, LONG& value) {
        const size_t a = t.find(from);
        const size_t b = t.find(to);
        if (a == std::string::npos || b == std::string::npos || b <= a + 1) return false;
        const std::string f = t.substr(a + 1, b - a - 1);
        if (!IsBarcodeNumber(ByteSpan(reinterpret_cast<const BYTE*>(f.data()), f.size()))) return false;
        value = std::stol(f);
        return true;
    };
    if (!field('s', 'h', info.Symbology) || !field('h', 'w', info.Height) || !field('w', 'a', info.Width) ||
        !field('a', 't', info.Alignment) || !field('t', 'd', info.TextPosition))
        return OPOS_E_ILLEGAL;
    const size_t d = t.find('d');
    if (d == std::string::npos || d + 1 >= t.size() - 1) return OPOS_E_ILLEGAL;
    info.Data = CStringEx(t.data() + d + 1, static_cast<int>(t.size() - 1 - (d + 1)));
    if (info.Symbology == 133) info.Symbology = 509;
    if (info.Symbology == 134) info.Symbology = 510;
    return 0;
}

namespace {

// A barcode builder as the escape drives it.
class EscapeBarcode : public CPtrEscapeBarcode {
public:
    explicit EscapeBarcode(std::unique_ptr<CPtrBaseBarcode> builder) : m_builder(std::move(builder)) {}
    LONG CheckData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override
    {
        return m_builder->PrepareData(station, RenumberSymbology(symbology), data, ext);
    }
    LONG Build(LONG, const PTR_BARCODE_ESCAPE_INFO& info, LONG& width, LONG rotation, CStringEx& out,
               LONG pageMode) override
    {
        LONG height = info.Height, ext = 0;
        return m_builder->BuildBarcode(out, height, width, info.Alignment, info.TextPosition, rotation, &ext,
                                       pageMode);
    }

private:
    std::unique_ptr<CPtrBaseBarcode> m_builder;
};

}   // namespace

std::unique_ptr<CPtrEscapeBarcode> MakeEscapeBarcode(std::unique_ptr<CPtrBaseBarcode> builder)
{
    if (!builder) return nullptr;
    return std::make_unique<EscapeBarcode>(std::move(builder));
}

std::unique_ptr<CPtrEscapeBarcode> CPtrText::CreateBarcode(LONG station, LONG symbology)
{
    return MakeEscapeBarcode(CreateBarcodeBuilder(RenumberSymbology(symbology), P(stid::DpiX, station),
                                                  m_propertyHolder, m_rcmdHolder,
                                                  m_optionsHolder ? *m_optionsHolder : nullptr));
}

void CPtrText::CountBarcode(LONG width, LONG height, LONG station)
{
    const LONG w = P(stid::DefaultFont2Width, station), h = P(stid::DefaultFont2Height, station);
    if (w != 0 && h != 0) m_stats.Characters += static_cast<LONG>(int64_t{width} * height / (int64_t{w} * h));
    const LONG lines = h != 0 ? height / h : 0;
    m_stats.LineFeeds += lines;
    m_stats.Lines += lines;
}

LONG CPtrText::PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    if (const LONG rc = CheckBarcodeStation(info); rc != 0) return rc;
    PTR_BARCODE_ESCAPE_INFO bar;
    if (ParseBarcodeParameters(attached, bar) != 0) return OPOS_E_ILLEGAL;
    std::unique_ptr<CPtrEscapeBarcode> builder =
        CreateBarcode(info.Station, bar.Symbology == 204 ? 505 : bar.Symbology);
    if (!builder) return OPOS_E_ILLEGAL;
    LONG ext = 0;
    if (const LONG rc = builder->CheckData(info.Station, bar.Symbology, bar.Data, &ext); rc != 0) return rc;
    CStringEx bytes;
    LONG width = bar.Width;
    if (const LONG rc = builder->Build(info.Station, bar, width, info.Rotation, bytes, 0); rc != 0) return rc;
    PlaceImage(out, info, bytes, width);
    CountBarcode(width, bar.Height, info.Station);
    return 0;
}

LONG CPtrText::PrintEscapeBarcodePage(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached)
{
    if (const LONG rc = CheckBarcodeStationPage(info); rc != 0) return rc;
    PTR_BARCODE_ESCAPE_INFO bar;
    if (ParseBarcodeParameters(attached, bar) != 0) return OPOS_E_ILLEGAL;
    std::unique_ptr<CPtrEscapeBarcode> builder =
        CreateBarcode(info.Station, bar.Symbology == 204 ? 505 : bar.Symbology);
    if (!builder) return OPOS_E_ILLEGAL;
    LONG ext = 0;
    if (const LONG rc = builder->CheckData(info.Station, bar.Symbology, bar.Data, &ext); rc != 0) return rc;
    CStringEx bytes;
    LONG width = bar.Width;
    if (const LONG rc = builder->Build(info.Station, bar, width, PtrRotation::Normal, bytes, 1); rc != 0)
        return rc;
    info.Control |= txf::Fresh | txf::ImageFirst;
    info.Reserved = width;
    out.insert(out.end(), bytes.begin(), bytes.end());
    CountBarcode(width, bar.Height, info.Station);
    return 0;
}

}   // namespace printerkit
