// This service's linear builders over the kit's, and the choice of a builder by symbology.
#include "posprinterlegacy/graphics/CPtrBarcode.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBarcode2D.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

// The linear symbologies this service builds; the ones the Part of the printer never offers here.
bool linear(LONG s) { return (s >= 101 && s <= 104) || (s >= 106 && s <= 110) || s == 123; }
// Kept apart from unknown numbers so that the caller learns the difference: 105 gives
// OPOS_EX_NOT_SUPPORTED, while 130, in neither list, gives kBadSymbology.
bool notOffered(LONG s)
{
    return s == 105 || (s >= 111 && s <= 122) || s == 131 || s == 132 || s == 201 || s == 202 || s == 501;
}

}   // namespace

template <class Kit>
CPtrLinearBarcode<Kit>::CPtrLinearBarcode(printerkit::CPtrBaseProperty** propertyHolder,
                                          printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options)
    : Kit(propertyHolder, rcmdHolder, options)
{
    // Set after the kit's constructor has run, so these ids and rules replace whatever it chose.
    this->SetCommandIds(kLegacyBarcodeIds);
    this->SetRules(kLegacyBarcodeRules);
    // The smallest module is 2 dots at 180 to 359 dpi whatever the options say.
    this->m_minimumModule = 2;
}

template <class Kit>
CPtrLinearBarcode<Kit>::~CPtrLinearBarcode() = default;

template <class Kit>
LONG CPtrLinearBarcode<Kit>::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    // Cleared before the first test, so a refused call cannot leave an earlier preparation
    // standing.
    this->m_prepared = 0;
    if (data.empty()) {
        *ext = printerkit::CPtrBaseBarcode::kBadData;
        return OPOS_E_ILLEGAL;
    }
    if (notOffered(symbology)) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (!linear(symbology)) {
        *ext = printerkit::CPtrBaseBarcode::kBadSymbology;
        return OPOS_E_ILLEGAL;
    }
    // UPC-E in its 11- and 12-digit forms only (the kit's printers also take 6 to 8 digits).
    if (symbology == PTR_BCS_UPCE && data.size() != 11 && data.size() != 12) {
        *ext = printerkit::CPtrBaseBarcode::kBadData;
        return OPOS_E_ILLEGAL;
    }
    // Only data that passed this service's narrower tests reaches the kit, which does the actual
    // preparation.
    return Kit::PrepareData(station, symbology, data, ext);
}

// Outside page mode the height is the station's stored line height, with 16 and 17 raised to 24.
// In page mode it is the cell height of font 0, or 0 when there is no property store.
template <class Kit>
LONG CPtrLinearBarcode<Kit>::HriLineHeight(bool page)
{
    const LONG s = this->m_station;
    if (!page) {
        const LONG h = this->P(PIDXPtr_JrnLineHeight, s);
        return h == 16 || h == 17 ? 24 : h;
    }
    printerkit::CPtrBaseProperty* store = this->m_propertyHolder ? *this->m_propertyHolder : nullptr;
    if (!store) return 0;
    // The cell height follows the selected font, so font 0 is selected just for the reading. The
    // station's own index must be put back afterwards, because the store is shared with other
    // parts.
    const LONG font = store->GetPropertyNumber(stid::FontIndex, s, 1);
    store->SetPropertyNumber(stid::FontIndex, 0, s, 1);
    const LONG height = store->GetPropertyNumber(stid::FontCellHeight, s, 1);
    store->SetPropertyNumber(stid::FontIndex, font, s, 1);
    return height;
}

template <class Kit>
LONG CPtrLinearBarcode<Kit>::CheckSymbolPlacement(LONG alignment, LONG width, LONG rotation, LONG maximum,
                                                  LONG* ext)
{
    // An alignment of 1 or more is a distance from the left edge. With a maximum of 512 and a
    // width of 420, 92 still fits (512) and 93 is refused (513). Smaller values and sideways
    // symbols are not tested here.
    if (alignment >= 1 && !printerkit::PtrRotation::isSideways(rotation) && alignment + width > maximum) {
        *ext = printerkit::CPtrBaseBarcode::kBadAlignment;
        return OPOS_E_ILLEGAL;
    }
    return 0;
}

// The member bodies are visible only in this source file, so each kit builder used as a base needs
// its instantiation here. A further base must be added to this list or it will not link.
template class CPtrLinearBarcode<printerkit::CPtrBarcode>;
template class CPtrLinearBarcode<printerkit::CPtrBarcode80>;
template class CPtrLinearBarcode<printerkit::CPtrBarcode360>;

std::unique_ptr<printerkit::CPtrBaseBarcode> CreateBarcode(LONG symbology, LONG dpiX,
                                                           printerkit::CPtrBaseProperty** propertyHolder,
                                                           printerkit::CPtrCommonRcmd** rcmdHolder,
                                                           printerkit::CPtrOptions* options)
{
    // Two-dimensional symbologies are chosen first, whatever the resolution; only the rest are
    // split by dpi.
    if (symbology == PTR_BCS_PDF417)
        return std::make_unique<CPtrBarcodePDF>(propertyHolder, rcmdHolder, options);
    if (symbology == PTR_BCS_MAXICODE || (symbology >= 501 && symbology <= 503))
        return std::make_unique<CPtrBarcodeMAXI>(propertyHolder, rcmdHolder, options);
    if (symbology == 504 || symbology == 505)
        return std::make_unique<CPtrBarcodeQR>(propertyHolder, rcmdHolder, options);
    // These two tests leave 180 to 359 dpi for the last line: 203 gets CPtrBarcode, 179 gets
    // CPtrBarcode80 and 360 gets CPtrBarcode360. A symbology that is not built still gets a
    // builder, whose PrepareData then refuses it.
    if (dpiX >= 360) return std::make_unique<CPtrBarcode360>(propertyHolder, rcmdHolder, options);
    if (dpiX < 180) return std::make_unique<CPtrBarcode80>(propertyHolder, rcmdHolder, options);
    return std::make_unique<CPtrBarcode>(propertyHolder, rcmdHolder, options);
}

}   // namespace posprinterlegacy
