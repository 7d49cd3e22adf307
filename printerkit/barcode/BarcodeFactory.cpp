// One builder choice for PrintBarCode and the barcode escape of print data.
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"

#include "platform/opos/OposConstants.h"

namespace printerkit {

namespace {

// Chooses in three stages: the exact symbology, then the composite family, then the resolution for
// whatever is left. The switch knows the renumbered values only: PTR_BCS_QRCODE, for instance, has
// no case here, so RenumberSymbology has to turn it into PTR_BCS_QRCODE_MODEL2 first.
std::unique_ptr<CPtrAbstractBarcode> makeBuilder(LONG symbology, LONG dpiX, CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrOptions* options)
{
    using namespace plat::opos;
    switch (symbology) {
    case PTR_BCS_PDF417: return std::make_unique<CPtrBarcodePDF>(propertyHolder, rcmdHolder, options);
    case PTR_BCS_UQRCODE:
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return std::make_unique<CPtrBarcodeQR>(propertyHolder, rcmdHolder, options);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_MAXICODE_MODE3:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6:
        return std::make_unique<CPtrBarcodeMAXI>(propertyHolder, rcmdHolder, options);
    case PTR_BCS_DATAMATRIX:
        return std::make_unique<CPtrBarcodeDatamatrix>(propertyHolder, rcmdHolder, options);
    case PTR_BCS_AZTEC: return std::make_unique<CPtrBarcodeAztec>(propertyHolder, rcmdHolder, options);
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST:
        return std::make_unique<CPtrBarcodeRSS>(propertyHolder, rcmdHolder, options);
    default: break;
    }
    // A composite code keeps its family in the high 16 bits and the linear symbology in the low
    // ones, so it can match no plain case above and must be caught before the resolution decides.
    if ((symbology >> 16) == PTR_BCS_COMPOSITE)
        return std::make_unique<CPtrBarcodeComposite>(propertyHolder, rcmdHolder, options);
    // Tested from the highest down, so the first match wins: 360 gives CPtrBarcode360, 203 gives
    // CPtrBarcode, and 179 gives CPtrBarcode80.
    if (dpiX >= 360) return std::make_unique<CPtrBarcode360>(propertyHolder, rcmdHolder, options);
    if (dpiX >= 180) return std::make_unique<CPtrBarcode>(propertyHolder, rcmdHolder, options);
    return std::make_unique<CPtrBarcode80>(propertyHolder, rcmdHolder, options);
}

}   // namespace

// The command ids and rules are set before the builder is handed out, because MakeLineAlignment
// uses m_ids and m_rules without checking them.
std::unique_ptr<CPtrBaseBarcode> CreateBarcodeBuilder(LONG symbology, LONG dpiX,
                                                      CPtrBaseProperty** propertyHolder,
                                                      CPtrCommonRcmd** rcmdHolder, CPtrOptions* options,
                                                      const BarcodeCommandIds& ids, const BarcodeRules& rules)
{
    auto builder = makeBuilder(symbology, dpiX, propertyHolder, rcmdHolder, options);
    if (builder) {
        builder->SetCommandIds(ids);
        builder->SetRules(rules);
    }
    return builder;
}

}   // namespace printerkit
