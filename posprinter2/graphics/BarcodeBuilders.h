// The barcode builders of this service: the kit's builders (printerkit/barcode) with this
// service's command ids and rules. One builder per barcode: PrintBarCode, the barcode escape of
// print data and its page-mode form all take it from CreateBarcodeBuilder, or build the whole
// barcode through MakeBarcodeCommands.
#pragma once

#include "printerkit/barcode/CPtrBaseBarcode.h"

#include <memory>

namespace posprinter2 {

using printerkit::CStringEx;

// The parts a builder reads: the control's holders of the property store and the command
// builder, and the options object. A builder owns none of them.
struct BarcodeParts {
    printerkit::CPtrBaseProperty** property = nullptr;
    printerkit::CPtrCommonRcmd** rcmd = nullptr;
    printerkit::CPtrOptions* options = nullptr;
};

// One barcode as PrintBarCode or the escape gives it: height, width and a positive alignment in
// MapMode units; rotation is the OPOS rotation, or the page direction 1-4 when pageMode is 1.
struct BarcodeRequest {
    LONG symbology = 0;
    CStringEx data;
    LONG height = 0;
    LONG width = 0;
    LONG alignment = -1;
    LONG textPosition = -11;
    LONG rotation = 1;
    LONG pageMode = 0;
};

// What a built barcode prints: its bytes and its size in dots.
struct BuiltBarcode {
    CStringEx bytes;
    LONG height = 0;
    LONG width = 0;
};

// The builder for a symbology (133 -> 509, 134 -> 510, 204 -> 505 first) on a receipt of dpiX
// horizontal resolution; null for a symbology without one.
std::unique_ptr<printerkit::CPtrBaseBarcode> CreateBarcodeBuilder(LONG symbology, LONG dpiX,
                                                                  const BarcodeParts& parts);

// Prepares and builds one barcode for a station index (0 receipt). 0 with the bytes and the size;
// otherwise the OPOS result with the extended code through ext. Other stations than the receipt
// print nothing: empty bytes and 0.
LONG MakeBarcodeCommands(const BarcodeParts& parts, LONG station, const BarcodeRequest& request,
                         BuiltBarcode& built, LONG* ext);

}   // namespace posprinter2
