// Starting, stopping and probing a service by name through the service control manager: one
// request, one look, at most one more request; no waiting between them.
#pragma once

#include "platform/base/Types.h"

namespace couponsetup {

// true when the service runs or is pending, or was started.
bool StartServiceByName(const char16_t* name);
// true when the service is not running, or was stopped.
bool StopServiceByName(const char16_t* name);
// The system error code of opening the service (0 when it opens; 1060 when none of that name).
DWORD ServiceExistCheck(const char16_t* name);

}   // namespace couponsetup
