// Limits both device cores keep to. Their result and extended codes are platform/opos/OposConstants.h's.
#pragma once

#include "platform/base/Types.h"

namespace iocore {

// A wait "without limit" lasts at most an hour.
constexpr LONG kLongestWaitMs = 3600000;

}   // namespace iocore
