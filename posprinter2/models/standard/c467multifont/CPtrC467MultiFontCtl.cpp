#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/graphics/BarcodeBuilders.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
// The layouts: off, and the joining's flags (the symbol ANDed on (1) or copied beside (2), at the
// top (0x100), the middle (0x200) or the bottom (0x400)).
constexpr LONG kUniteLayouts[] = {0, 257, 258, 513, 514, 1025, 1026};
// The QR Code symbologies after the renumbering, the only symbols the layout holds.
constexpr LONG kQrModel1 = 504, kQrModel2 = 505;
constexpr LONG kRotationFlags = PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag;

using posshared::fail;

}   // namespace

LONG CPtrC467MultiFontCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    if (command != kUniteLayoutCommand) return CompactFactoryCtl::DirectIO(command, data, text, ext);
    *ext = 0;
    if (!data) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    return SetUniteLayout(*data, ext);
}

LONG CPtrC467MultiFontCtl::SetUniteLayout(LONG layout, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != OPOS_SUCCESS) return rc;
    if (std::find(std::begin(kUniteLayouts), std::end(kUniteLayouts), layout) == std::end(kUniteLayouts))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG rotation = m_rotate ? m_rotate->GetRotation() & ~kRotationFlags : PtrRotation::Normal;
    const bool collecting = (m_transaction && m_transaction->IsInTransaction()) ||
        PtrRotation::isSideways(rotation) || rotation == PtrRotation::Rotate180 ||
        (m_pageMode && m_pageMode->IsPageMode());
    if (collecting) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (layout == 0) m_held.reset();
    SetFamilyOutputMode(layout);
    return OPOS_SUCCESS;
}

LONG CPtrC467MultiFontCtl::Release(LONG* ext)
{
    const LONG rc = CompactFactoryCtl::Release(ext);
    // The layout ended with the claim; a symbol of that claim is not joined under a later one.
    if (UniteLayout() == 0) m_held.reset();
    return rc;
}

bool CPtrC467MultiFontCtl::GetKeptBarcodeImage(CStringEx& image, LONG* spacing, LONG* alignment)
{
    if (!m_held) return false;
    image = m_held->image;
    *spacing = m_held->spacing;
    *alignment = m_held->alignment;
    return true;
}

LONG CPtrC467MultiFontCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height,
                                        LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    *ext = 0;
    // The receipt alone: the journal and the slip are bad stations here, not missing ones.
    if (const LONG rc = CheckStation(station, PTR_S_RECEIPT, ext); rc != OPOS_SUCCESS) {
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
        return rc;
    }
    if (UniteLayout() == 0)
        return CompactFactoryCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition,
                                                 ext);
    return HoldBarcodeSymbol(data, symbology, height, width, alignment, textPosition, ext);
}

LONG CPtrC467MultiFontCtl::HoldBarcodeSymbol(const std::string& data, LONG symbology, LONG height, LONG width,
                                             LONG alignment, LONG textPosition, LONG* ext)
{
    if (Property(PIDXPtr_CapRecBarCode, kReceipt) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    CStringEx converted;
    if (const LONG rc = ConvertPrintData(data, converted, ext); rc != OPOS_SUCCESS) return rc;
    symbology = printerkit::RenumberSymbology(symbology);
    std::unique_ptr<printerkit::CPtrBaseBarcode> builder =
        CreateBarcodeBuilder(symbology, Property(stid::DpiX, kReceipt), {&m_property, &m_rcmd, m_options});
    if (!builder) return fail(ext, OPOS_E_ILLEGAL, printerkit::CPtrBaseBarcode::kBadSymbology);
    if (symbology != kQrModel1 && symbology != kQrModel2) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (const LONG rc = builder->PrepareData(kReceipt, symbology, converted, ext); rc != OPOS_SUCCESS) return rc;
    const LONG rotation = m_rotate ? m_rotate->GetRotation() & ~kRotationFlags : PtrRotation::Normal;
    std::vector<BYTE> block;
    LONG size = 0, spacing = 0;
    if (const LONG rc = builder->BuildBarcodeImage(block, size, spacing, height, width, alignment, textPosition,
                                                   rotation, ext);
        rc != OPOS_SUCCESS)
        return rc;
    const size_t length = std::min(block.size(), static_cast<size_t>(std::max<LONG>(size, 0)));
    m_held = HeldSymbol{CStringEx(block.data(), static_cast<int>(length)), spacing, alignment};
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
