// The bitmap parts of the second printer service: the kit's bitmap creator, registered bitmaps and
// NV bookkeeping (printerkit/parts/) made with this service's command ids, rules and file table.
// The printer control holds what these make, through the kit's types; the makers answer null,
// making nothing, when a holder is missing or holds nothing, or a pointer or the device key is
// missing.
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include <string>

namespace posprinter2 {

// The bitmaps' commands and rules are printerkit::kServiceBBitmapIds (receipt only: no station
// selection) and printerkit::kServiceBBitmapRules (the page position of a kept graphic in dots,
// the multi-tone bitmap a raster graphic).
// The ".nvi" records keep the SetBitmap number; their definitions are built with this service's
// define (64) and delete (65) commands.
constexpr printerkit::NviFormat kNviFormat{true, 64, 65};

printerkit::CPtrBitmapCreator* MakeBitmapCreator(printerkit::CPtrBaseProperty** property,
                                                 printerkit::CPtrCommonRcmd** rcmd,
                                                 printerkit::CPtrBaseOptions* options);
printerkit::CPtrNVInfo* MakeNVInfo(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** property,
                                   printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrBaseOptions* options);
// The receipt's 20 numbers; every other station has none.
printerkit::CPtrRegisteredBmpList* MakeRegisteredBmpList();

}   // namespace posprinter2
