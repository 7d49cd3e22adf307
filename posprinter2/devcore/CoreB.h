// The second printer service's way to its device core: the service base, the core's codes, and
// the core's face of the property store bound to the kit's holder. The service object and the
// family selection include the core through here only.
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/PropertyAccess.h"

namespace posprinter2 {

// Device core B reads the store by its four accessors: they reach the store the kit's holder
// holds at each use, and nothing while it holds none.
using CorePropertyRelay = printerkit::AccessRelay<iocoreb::CPtrBaseProperty, printerkit::CPtrBaseProperty>;

}   // namespace posprinter2
