// What the service object derives from: device core A's service base (CSoBase). The service object
// is, with devcore/, the one part of the service that sees the core; it reaches it through here.
#pragma once

#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/devcore/CoreA.h"
