// The port libraries' core: one port control kind per library.
#pragma once

#include "outside/PortIo/PortIoLib.h"

namespace portio {

std::int32_t createControl(IPortEvent* events, PortBlockKind kind, IPortControl** control);

}   // namespace portio
