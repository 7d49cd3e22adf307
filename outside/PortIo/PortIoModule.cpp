// One port library: the five exports over the core, for the kind PORTIO_KIND names.
#include "outside/PortIo/PortIo.h"

#define PORTIO_EXPORT extern "C" __attribute__((visibility("default")))

PORTIO_EXPORT std::int32_t Initialize(IPortEvent* events) { return events ? 0 : 1; }
PORTIO_EXPORT std::int32_t Terminate() { return 0; }
PORTIO_EXPORT std::int32_t CreateControl(IPortEvent* events, IPortControl** control)
{
    return portio::createControl(events, static_cast<PortBlockKind>(PORTIO_KIND), control);
}
PORTIO_EXPORT std::int32_t DeleteControl(IPortControl* control)
{
    delete control;
    return 0;
}
PORTIO_EXPORT std::int32_t IsPortAlive() { return 1; }
