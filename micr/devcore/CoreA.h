// The MICR service's way to device core A: its service base, port, printer state and classifier,
// device preparation, MICR statistics and shared device record. The binding in `micr/corea/`
// includes them through here only.
#pragma once

#include "outside/IoCoreA/include/DevicePreparation.h"
#include "outside/IoCoreA/include/G9kState.h"
#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/PtrStatistics.h"
#include "outside/IoCoreA/include/QVInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "outside/IoCoreA/include/SoPort.h"
