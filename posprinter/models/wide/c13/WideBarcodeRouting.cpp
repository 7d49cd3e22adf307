/*
 * Chooses and creates the barcode builder for a symbology, and tells which symbols have no text to
 * count. The first match wins: the symbology itself, then composite symbols on the C132, then the
 * resolution, and last the family with its width mode.
 */
#include "posprinter/models/wide/c13/WideBarcodeRouting.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/c13/CPtrC13Barcode.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kComposite = 201;

// make_unique throws when memory runs out, so the result is not null.
template <class B>
std::unique_ptr<CPtrBaseBarcode> make(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    return std::make_unique<B>(property, rcmd, options);
}

}   // namespace

std::unique_ptr<CPtrBaseBarcode> MakeWideBarcodeBuilder(WideBarcodes family, LONG symbology, LONG dpiX,
                                                        LONG widthMode, CPtrBaseProperty** property,
                                                        CPtrCommonRcmd** rcmd, CPtrOptions* options)
{
    const bool c132 = family == WideBarcodes::C132;
    switch (symbology) {
    case PTR_BCS_GS1DATABAR_S:
    case PTR_BCS_GS1DATABAR_E_S:
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST: return make<CPtrBarcodeRSS>(property, rcmd, options);
    case PTR_BCS_PDF417: return make<CPtrBarcodePDF>(property, rcmd, options);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_MAXICODE_MODE3:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6: return make<CPtrBarcodeMAXI>(property, rcmd, options);
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return make<CPtrBarcodeQR>(property, rcmd, options);
    // On the C13 and C13KP this leaves the switch and is routed by resolution.
    case PTR_BCS_UQRCODE:
        if (c132) return make<CPtrBarcodeQR>(property, rcmd, options);
        break;
    default: break;
    }
    // A composite symbology holds 201 in its upper 16 bits. A plain 201 shifts to 0 and does not
    // match.
    if (c132 && (symbology >> 16) == kComposite) return make<CPtrBarcodeComposite>(property, rcmd, options);
    if (dpiX >= 360) return make<CPtrBarcode360>(property, rcmd, options);
    if (dpiX < 180) return make<CPtrBarcode80>(property, rcmd, options);
    // Reached only from 180 to 359 dpi. At 180 a C13 with width mode 1 gets its own builder; with
    // mode 0 it breaks out to the common one.
    switch (family) {
    case WideBarcodes::C13KP: return make<CPtrC13KPBarcode>(property, rcmd, options);
    case WideBarcodes::C13:
        if (widthMode == 1) return make<CPtrC13Barcode>(property, rcmd, options);
        break;
    case WideBarcodes::C132:
        if (widthMode == 1) return make<CPtrC132Barcode>(property, rcmd, options);
        break;
    }
    return make<CPtrBarcode>(property, rcmd, options);
}

bool WideSymbolWithoutText(WideBarcodes family, LONG symbology)
{
    if (symbology == 205) return family == WideBarcodes::C132;
    return symbology == 201 || symbology == 202 || (symbology >= 501 && symbology <= 505);
}

}   // namespace posprinter
