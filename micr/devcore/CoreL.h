// The MICR service's way to the legacy service base, its port and its device sharing: the legacy
// binding (`micr/legacy/`) includes them through here only.
#pragma once

#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "outside/ServiceBaseL/include/SoPort.h"
