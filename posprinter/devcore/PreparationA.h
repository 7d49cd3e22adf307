// Device core A's preparation thread and its hooks (CDevicePreparation), the preparation IO and the
// core's printer state it watches: what FamilyPreparationA.h binds the families' preparations
// (printerkit::CPtrFamilyPreparation) inside. A family's own sources include none of them (its
// tests do).
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"
#include "posprinter/devcore/CoreA.h"
