// What the control's Open reads from the registry before anything else: the kit key must exist
// (its message-pump values are read from it), and the logical device must be of this service's
// internal version.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/base/Types.h"

#include <string>

namespace posprinter {

struct OpenSettings {
    // Messages pumped while the control waits; 0..0 unless the registry gives a range.
    LONG pumpLow = 0, pumpHigh = 0;
    // Keyboard and mouse messages are dropped while waiting.
    LONG dropInput = 0;
};

// Reads "\ServiceInfo\TALVO OPOS RXK" (PeekRange, RemoveKeyMessage) and the device's
// InternalVersion (posshared/PrinterReasons.h). 0; 109 when the kit key or the version is missing;
// 104 with *ext 10020 for another version; the reason traced. Values not present leave their
// field as it was.
LONG ReadOpenSettings(const std::string& logicalName, OpenSettings& settings, LONG* ext);

}   // namespace posprinter
