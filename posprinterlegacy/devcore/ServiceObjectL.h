// The legacy printer service object's way to its service base (CSoBase and what it holds): only
// the service object (service/CReDovCtl.*, Module.cpp) and devcore/ include the base through here;
// everything else holds the base's objects through CoreL.h.
#pragma once

#include "outside/ServiceBaseL/include/SoBase.h"
#include "posprinterlegacy/devcore/CoreL.h"
#include "posshared/CheckFlags.h"

static_assert(CSoBase::kMustBeOpen == posshared::kMustBeOpen && CSoBase::kMustBeClaimed == posshared::kMustBeClaimed &&
              CSoBase::kMustBeEnabled == posshared::kMustBeEnabled);
