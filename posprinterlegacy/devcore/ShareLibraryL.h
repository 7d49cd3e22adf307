// The legacy printer service's way to the device-sharing library: its preparation (ShareL.cpp),
// the printer's preparation parts and the state the library reads (output/) include the library
// through here only.
#pragma once

#include "outside/DeviceShareL/include/DevicePreparation.h"
