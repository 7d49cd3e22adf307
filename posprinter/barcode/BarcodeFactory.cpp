// One builder choice for PrintBarCode and the barcode escape of print data.
#include "posprinter/barcode/CPtrBarcode.h"
#include "posprinter/barcode/CPtrBarcode2D.h"

namespace posprinter {

std::unique_ptr<CPtrBaseBarcode> CreateBarcodeBuilder(LONG symbology, LONG dpiX,
                                                      CPtrBaseProperty** propertyHolder,
                                                      CPtrCommonRcmd** rcmdHolder, CPtrOptions* options)
{
    switch (symbology) {
    case 201: return std::make_unique<CPtrBarcodePDF>(propertyHolder, rcmdHolder, options);
    case 205:
    case 504:
    case 505: return std::make_unique<CPtrBarcodeQR>(propertyHolder, rcmdHolder, options);
    case 202:
    case 501:
    case 502:
    case 503: return std::make_unique<CPtrBarcodeMAXI>(propertyHolder, rcmdHolder, options);
    case 203: return std::make_unique<CPtrBarcodeDatamatrix>(propertyHolder, rcmdHolder, options);
    case 206: return std::make_unique<CPtrBarcodeAztec>(propertyHolder, rcmdHolder, options);
    case 508:
    case 509:
    case 510: return std::make_unique<CPtrBarcodeRSS>(propertyHolder, rcmdHolder, options);
    default: break;
    }
    if ((symbology >> 16) == 201)
        return std::make_unique<CPtrBarcodeComposite>(propertyHolder, rcmdHolder, options);
    if (dpiX >= 360) return std::make_unique<CPtrBarcode360>(propertyHolder, rcmdHolder, options);
    if (dpiX >= 180) return std::make_unique<CPtrBarcode>(propertyHolder, rcmdHolder, options);
    return std::make_unique<CPtrBarcode80>(propertyHolder, rcmdHolder, options);
}

}   // namespace posprinter
