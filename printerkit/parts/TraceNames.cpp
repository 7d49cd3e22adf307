/*
 * Looks property names up in a table built at compile time and shortens print data for a trace
 * line.
 */
#include "printerkit/parts/TraceNames.h"

#include "platform/base/Strings.h"
#include "posshared/PropertyTraceNames.h"

#include <algorithm>

namespace printerkit {

namespace {

constexpr posshared::PropertySpelling kOwnSpellings[] = {
    {"SlpSidewaysMaxLines", "SlpSidewaysMAxLines"},
    {"CapRecCartridgeSensor", "CapRecCarteidgeSensor"},
    {"ServiceObjectDescription", "SeviceObjectDescription"},
};
constexpr posshared::PropertyTraceNames kTraceNames("POSPrinter", {}, kOwnSpellings);

}   // namespace

const char* PrinterPropertyName(LONG index) { return kTraceNames.name(index); }

std::string FormatTraceData(const std::string& data)
{
    // The size is that of the whole data: 300 bytes show as DataSize=300 followed by the first
    // 128.
    std::string out = plat::format("DataSize=%d Data =", static_cast<int>(data.size()));
    out.append(data, 0, std::min<size_t>(data.size(), 128));
    return out;
}

}   // namespace printerkit
