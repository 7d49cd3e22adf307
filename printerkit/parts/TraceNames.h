// What a printer service object's trace lines show: the names of the printer's properties (every
// name of the POSPrinter table, three in the printer's own spelling, "Unknown Property" for any
// other index) and print data (its size, then at most its first 128 bytes).
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace printerkit {

// Never null.
const char* PrinterPropertyName(LONG index);

std::string FormatTraceData(const std::string& data);

}   // namespace printerkit
