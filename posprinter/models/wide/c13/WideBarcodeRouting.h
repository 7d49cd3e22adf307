// Which barcode builder the wide families' controls take for a symbology: the stacked, PDF417,
// MaxiCode and QR builders by the (renumbered) symbology, the C132 also micro QR (205) and the
// composite symbols; everything else one-dimensional by the station's resolution. Between 180 and
// 359 dpi the C13 and C132 take their own module widths while the barcode width mode (0x10011) is
// on and the common builder otherwise; the C13KP always takes its own builder, which decides by the
// mode itself. Also which symbols count no human-readable text in a page.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/barcode/CPtrBaseBarcode.h"

#include <memory>

namespace posprinter {

enum class WideBarcodes { C13, C132, C13KP };

std::unique_ptr<CPtrBaseBarcode> MakeWideBarcodeBuilder(WideBarcodes family, LONG symbology, LONG dpiX,
                                                        LONG widthMode, CPtrBaseProperty** propertyHolder,
                                                        CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

// The symbols printed without counting their text in a page: 201, 202, 501 to 505, and on the
// C132 also 205.
bool WideSymbolWithoutText(WideBarcodes family, LONG symbology);

}   // namespace posprinter
