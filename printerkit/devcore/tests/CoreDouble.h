// The kit's tests run on device core A's double: its port and classifier bound to the kit's faces,
// as a service binds its core. Call BindCoreDouble() before a port part opens.
#pragma once

#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "printerkit/devcore/PortBinding.h"

namespace printerkit::testing {

inline void BindCoreDouble()
{
    static CoreBinding<::CSoPort, ::CPortEvents, ::CPtrInputData> core;
    BindDeviceCore(&core);
}

}   // namespace printerkit::testing
