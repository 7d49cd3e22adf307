// What a call needs of the device, as the flags of a service's CheckState: open, claimed,
// enabled. The device cores' service bases name the same bits (CSoBase::kMustBe...); the services
// where both meet assert that they agree.
#pragma once

#include "platform/base/Types.h"

namespace posshared {

inline constexpr LONG kMustBeOpen = 1;
inline constexpr LONG kMustBeClaimed = 2;
inline constexpr LONG kMustBeEnabled = 4;

}   // namespace posshared
