// The second printer service's way to its device core: the service base and the core's codes.
// The service object and the family selection include the core through here only.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"
#include "outside/IoCoreCommon/CoreCodes.h"
