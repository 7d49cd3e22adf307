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

namespace servicebasel::fake {

void portEvent(const std::u16string& port, LONG bits)
{
    const auto u = static_cast<DWORD>(bits);
    const std::string bytes{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    iocore::fake::FakePrinter::get(port)->notify(kPortEventNotice, bytes);
}

}   // namespace servicebasel::fake
