// The port part's PrepareReply kinds that await no reply: the port taken for the exchanges that
// follow (Exclusive(1, 0)) and given back (Exclusive(0, 0)). Every setup and preparation step that
// talks to the printer in a row brackets its exchanges with them.
#pragma once

#include "platform/base/Types.h"

namespace printerkit {

inline constexpr LONG kExclusiveOn = 7, kExclusiveOff = 8;

}   // namespace printerkit
