/*
 * Decides which symbologies the printer's own barcode command takes and which builder object
 * serves a symbology. PrepareData refuses empty and unsupported input before the common check
 * runs, then sets the symbol count of fixed-length symbols. The builder choice looks at the
 * symbology first and at the resolution second.
 */
#include "posprinter/models/compact/common/CompactBarcode.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/barcode/CPtrBarcode2D.h"

namespace posprinter {

using namespace plat::opos;

namespace {

// What the printer's barcode command takes, what it lacks, and the symbol characters that the
// width of a fixed-length symbol counts.
enum class Offer { Printed, NotOffered, Unknown };

Offer offer(LONG s)
{
    // A known but unprintable number such as 203 ends as OPOS_EX_NOT_SUPPORTED, while one in no
    // range, such as 204 or 999, ends as kBadSymbology.
    if ((s >= 101 && s <= 104) || (s >= 106 && s <= 110) || s == 123) return Offer::Printed;
    if (s == 105 || (s >= 111 && s <= 122) || s == 131 || s == 132 || (s >= 201 && s <= 203) ||
        (s >= 205 && s <= 207) || s == 501 || s == 506 || s == 507)
        return Offer::NotOffered;
    return Offer::Unknown;
}

LONG fixedLength(LONG s)
{
    switch (s) {
    case PTR_BCS_UPCA:
    case PTR_BCS_EAN13: return 12;
    case PTR_BCS_UPCE: return 6;
    case PTR_BCS_EAN8: return 8;
    default: return -1;
    }
}

}   // namespace

CPtrCompactBarcode::~CPtrCompactBarcode() = default;

LONG CPtrCompactBarcode::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    // Cleared before the checks, so a refused call does not leave the value of an earlier one.
    m_prepared = 0;
    if (data.empty()) {
        *ext = kBadData;
        return OPOS_E_ILLEGAL;
    }
    switch (offer(symbology)) {
    case Offer::NotOffered: *ext = OPOS_EX_NOT_SUPPORTED; return OPOS_E_ILLEGAL;
    case Offer::Unknown: *ext = kBadSymbology; return OPOS_E_ILLEGAL;
    case Offer::Printed: break;
    }
    const LONG r = CPtrBarcode::PrepareData(station, symbology, data, ext);
    // Only an accepted symbol is corrected: UPC-E data of eight digits, "01234567", counts 6. For
    // -1 the count of the common check stays.
    if (r == OPOS_SUCCESS && fixedLength(symbology) > 0) m_narrow = fixedLength(symbology);
    return r;
}

std::unique_ptr<CPtrBaseBarcode> CreateCompactBarcodeBuilder(LONG symbology, LONG dpiX,
                                                             CompactLinearMaker linear,
                                                             CPtrBaseProperty** property,
                                                             CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    switch (symbology) {
    case PTR_BCS_PDF417: return std::make_unique<CPtrBarcodePDF>(property, rcmd, options);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_MAXICODE_MODE3:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6: return std::make_unique<CPtrBarcodeMAXI>(property, rcmd, options);
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return std::make_unique<CPtrBarcodeQR>(property, rcmd, options);
    case PTR_BCS_GS1DATABAR_S:
    case PTR_BCS_GS1DATABAR_E_S:
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST: return std::make_unique<CPtrBarcodeRSS>(property, rcmd, options);
    default: break;
    }
    // A composite number carries 201 in its upper 16 bits: (201 << 16) | 104 is 13172840, and
    // shifted right by 16 it is 201 again.
    if ((symbology >> 16) == 201) return std::make_unique<CPtrBarcodeComposite>(property, rcmd, options);
    // The limits are tested from high to low: 360 stops here, 359 and 180 go to the family's
    // maker, 179 falls through to CPtrBarcode80. linear must not be null for the middle range.
    if (dpiX >= 360) return std::make_unique<CPtrBarcode360>(property, rcmd, options);
    if (dpiX >= 180) return linear(property, rcmd, options);
    return std::make_unique<CPtrBarcode80>(property, rcmd, options);
}

}   // namespace posprinter
