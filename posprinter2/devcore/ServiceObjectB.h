// What the service object derives from: device core B's service base (CSoBase, its tracer and the
// apartment class factory) and the core's limits. The service object is, with devcore/, the one
// part of the service that sees the core; it reaches it through here.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "posprinter2/devcore/CoreB.h"
