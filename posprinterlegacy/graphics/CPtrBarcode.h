// This service's barcode builders. One object per barcode: the caller makes it for the symbology
// (CreateBarcode), prepares the data, builds the printer bytes and deletes it.
//
// The linear builders are the kit's (printerkit/barcode/CPtrBarcode.h): the same data checks,
// Code 128 code sets, width tables, commands and frames, with this service's differences as the
// parameters of CPtrLinearBarcode: the symbologies it offers (105, 111 to 122, 131, 132, 201, 202
// and 501 not on this station, 10006; any other not listed 300003; UPC-E only in its 11- and
// 12-digit forms), Code 128 by option 23 alone (no compaction, no printer-encoded Code 128), this
// builder's command ids, a left margin that pushes the symbol past the line refused (300006), the
// symbol's NUL only for Barcode flags exactly 1, and the HRI line a sideways symbol leaves room for
// (the station's line height, 16 and 17 as 24) and a page-mode symbol with its text above (font
// 0's character height).
//
// The two-dimensional builders (PDF417, QR Code, MaxiCode) are in CPtrBarcode2D.h.
#pragma once

#include "printerkit/barcode/CPtrBarcode.h"

#include <memory>

namespace printerkit {
class CPtrOptions;
}

namespace posprinterlegacy {

using posshared::CStringEx;

// This builder's command ids of the barcodes: symbology 5, height 6, module width 7, HRI 8, the
// symbol's store 9, print 10, error correction 12, module size 13, PDF417 columns 15, model 18,
// justification 25, left margin 26, print position 27, feed by dots 31, the sideways frame 42 and
// 43, the page-mode positions 46 and 47, the settings station 52.
constexpr printerkit::BarcodeCommandIds kLegacyBarcodeIds = {
    5,  printerkit::kNoCommand, 6,  7,  8,  9,  10, 12, 13, 15, 18,
    printerkit::kNoCommand, printerkit::kNoCommand, printerkit::kNoCommand, printerkit::kNoCommand,
    printerkit::kNoCommand, 25, 26, 27, 31, 42, 43, 46, 47, 52, printerkit::kNoCommand, printerkit::kNoCommand,
};
constexpr printerkit::BarcodeRules kLegacyBarcodeRules = {2, false, true};

template <class Kit>
class CPtrLinearBarcode : public Kit {
public:
    CPtrLinearBarcode(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                      printerkit::CPtrOptions* options);
    ~CPtrLinearBarcode() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;

protected:
    LONG Code128Compaction() const override { return 0; }
    bool NulAfterData(LONG flags) const override { return flags == 1; }
    LONG HriLineHeight(bool page) override;
    LONG CheckSymbolPlacement(LONG alignment, LONG width, LONG rotation, LONG maximum, LONG* ext) override;
};

// Stations of 180 to 359 dots per inch, below 180, and 360 and more. A family's own builder
// derives from one of them.
using CPtrBarcode = CPtrLinearBarcode<printerkit::CPtrBarcode>;
using CPtrBarcode80 = CPtrLinearBarcode<printerkit::CPtrBarcode80>;
using CPtrBarcode360 = CPtrLinearBarcode<printerkit::CPtrBarcode360>;

extern template class CPtrLinearBarcode<printerkit::CPtrBarcode>;
extern template class CPtrLinearBarcode<printerkit::CPtrBarcode80>;
extern template class CPtrLinearBarcode<printerkit::CPtrBarcode360>;

// The builder of a symbology on a station of dpiX horizontal dots per inch: 201 PDF417; 202 and
// 501 to 503 MaxiCode; 504 and 505 QR Code; any other linear, by the resolution.
std::unique_ptr<printerkit::CPtrBaseBarcode> CreateBarcode(LONG symbology, LONG dpiX,
                                                           printerkit::CPtrBaseProperty** propertyHolder,
                                                           printerkit::CPtrCommonRcmd** rcmdHolder,
                                                           printerkit::CPtrOptions* options);

}   // namespace posprinterlegacy
