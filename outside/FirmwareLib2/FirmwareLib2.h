// The face of the firmware library FirmwareLib2.so for callers on device core A, whose progress
// base the library itself is built with (FirmwareFace.h is the face for any core).
#pragma once

#include "outside/FirmwareLib2/FirmwareFace.h"
#include "outside/IoCoreA/include/DevicePreparation.h"

static_assert(FirmwareProgressSink<CSetProgressBase>);

// "InitFirmware": 0 and a firmware object for the logical device, or a failure and no object.
using InitFirmwareFunction = InitFirmwareOf<CSetProgressBase>;
