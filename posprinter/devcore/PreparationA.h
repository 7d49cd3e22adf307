// What the families' device preparations derive from: device core A's preparation thread and its
// hooks (CDevicePreparation), the preparation IO and the core's printer state it watches. A
// family's preparation class includes the core through here only; the rest of the family makes
// its preparation through the creator CoreA.h declares the type of.
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"
#include "posprinter/devcore/CoreA.h"
