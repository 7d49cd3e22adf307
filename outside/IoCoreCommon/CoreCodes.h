// Extended codes and limits both device cores answer with.
#pragma once

#include "platform/base/Types.h"

namespace iocore {

// Extended values with OPOS_E_ILLEGAL and output results of the port.
constexpr LONG kExtPortNotFound = 10002;    // the port cannot be opened or the device is unknown
constexpr LONG kExtNoUsablePort = 10005;    // no port text this core knows
constexpr LONG kExtNoStatusYet = 10007;     // no automatic status received yet
constexpr LONG kOutputRefused = 10010;      // Output while not claimed and enabled, or blocked

// A wait "without limit" lasts at most an hour.
constexpr LONG kLongestWaitMs = 3600000;

} // namespace iocore

namespace iocore {

// Extended values of the printer checks.
constexpr LONG kExtBadDevice = 10003;         // with OPOS_E_ILLEGAL: the device set-up is wrong
constexpr LONG kExtUnrecoverable = 100003;    // with OPOS_E_FAILURE
constexpr LONG kExtCutter = 100004;
constexpr LONG kExtMechanical = 100005;
constexpr LONG kExtAutoRecoverable = 100006;

} // namespace iocore
