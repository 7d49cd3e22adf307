// What the three printer services' open and claim read of the registry before the printer is
// reached, each read failing with its result code and the reason it traces (FailureReason.h): the
// kit key, the logical device's key and its internal version, the device name's model family, the
// port value (keys and values in SettingReason.h's words); and the printer's conditions a failed
// claim step names.
#pragma once

#include "posshared/COposRegistry.h"

#include "platform/base/Types.h"

#include <string>

namespace posshared {

// The kit key below SOFTWARE\OLEforRetail, whose message-pump values every printer control reads.
inline constexpr char kPrinterKitKey[] = "\\ServiceInfo\\TALVO OPOS RXK";
// The internal version of a logical device the printer services serve.
inline constexpr DWORD kPrinterInternalVersion = 2000000;

// Opens the kit key into kit: 0, or 109 with the missing key named.
LONG openPrinterKitKey(COposRegistry& kit);
// Opens the logical device's key below \ServiceOPOS\POSPrinter into device: 0, or 109 with the
// missing key named.
LONG openPrinterDeviceKey(COposRegistry& device, const std::string& logicalName);
// The open device key's "InternalVersion": 0 when it is 2000000; 109 when it is missing, 104 for
// another number, each with the value named.
LONG checkInternalVersion(COposRegistry& device);

// No model family of the service serves the device name (or its family made no control): 104.
LONG noModelFamily(const std::string& deviceName);
// Why the device core did not take the port of the device key (below \ServiceOPOS, as
// "POSPrinter\NAME"): its "Port" value missing or empty, or the port it names refused. Traced
// unless a reason was given already.
void explainPortRefused(const std::string& deviceKey);

// What an extended code says of the printer, in words ("its cover is open", "the receipt paper
// is out", ...): the printer's conditions a failed claim step reports, whatever result code came
// with them; empty for a code that says nothing of the printer.
std::string printerCondition(LONG extended);
// A claim step that failed with rc and extended: traces "<step> failed: <what they mean>" unless
// a reason was given already.
void explainClaimStep(const char* step, LONG rc, LONG extended);

}   // namespace posshared
