// The double's port: every logical device reaches the fake printer of its logical name.
#include "outside/IoCoreA/include/IoCoreDouble.h"

namespace iocore {

std::unique_ptr<PortLink> makeLink(const DeviceConfig& config, LONG* extended)
{
    *extended = 0;
    return fake::FakePrinter::get(config.logicalName)->makeLink();
}

}   // namespace iocore
