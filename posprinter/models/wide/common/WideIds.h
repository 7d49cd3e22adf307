// The ids the wide printers' setting steps give meanings of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::wideid {

// The barcode width mode the printer's memory switch 8 reports (1: wide), read at claim.
constexpr LONG BarcodeWidthMode = 0x10011;

}   // namespace posprinter::wideid
