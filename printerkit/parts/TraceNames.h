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

// The two as a service object's own members, which its call frame asks of it: GetPropertyName,
// "Unknown Property" for other indexes; FormatTraceData, PrintMemoryBitmap's data in the trace
// ("DataSize=%d Data =" and at most the first 128 bytes).
struct PrinterTraceNames {
    static const char* GetPropertyName(LONG index) { return PrinterPropertyName(index); }
    static std::string FormatTraceData(const std::string& data) { return printerkit::FormatTraceData(data); }
};

}   // namespace printerkit
