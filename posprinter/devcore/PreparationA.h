// What the families' device preparations derive from: device core A's preparation thread and its
// hooks (CDevicePreparation), the preparation IO and the core's printer state it watches. The
// preparation classes of preparation/ include the core through here only; the module lists their
// creators (CoreA.h's PreparationCreator) in CPtrFamilyApps.cpp; a family's own sources include
// none of them (its tests do).
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"
#include "posprinter/devcore/CoreA.h"
