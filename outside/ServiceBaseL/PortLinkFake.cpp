// The double's port: every logical device (and every set-up record) reaches the fake printer of its
// port value.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"

namespace iocore {

std::unique_ptr<PortLink> makeLink(const DeviceConfig& config, LONG* extended)
{
    *extended = 0;
    return fake::FakePrinter::get(config.port.empty() ? config.logicalName : config.port)->makeLink();
}

}   // namespace iocore
