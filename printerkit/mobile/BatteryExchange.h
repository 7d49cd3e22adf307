// The battery exchange of the mobile receipt printers, one for both services' controls and
// preparation parts: DLE DC4 7 5 sent with one '7' reply awaited while the state's battery handling
// is at the mode the caller names (2: the state applies the reply as it comes; 3: the reply is only
// kept for the caller), the handling undone whatever happens; the reply expectation is undone when
// no answer came, and an answer stays in the port part's reply buffers.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

namespace printerkit {
class CPtrIO;
class CPtrBaseState;
}   // namespace printerkit

namespace printerkit::mobile {

using posshared::CStringEx;

enum class BatteryHandling : LONG { Applied = 2, AskedOnly = 3 };

// 0 when the printer answered within 5000 ms (its reply, taken while the handling still keeps other
// replies out of the buffer, in *reply when given); a failed send's result; 106 with 10007 without an
// answer. Without a state only the exchange runs.
LONG ExchangeBattery(CPtrIO& io, CPtrBaseState* state, BatteryHandling handling, CStringEx* reply, LONG* ext);

}   // namespace printerkit::mobile
