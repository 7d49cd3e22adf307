// Device core B's side of the tests that run it beside the legacy base in one process.
#include "outside/ServiceBaseL/tests/CoreBSide.h"

#include "outside/IoCoreB/include/SoPort.h"

namespace sobltest {

struct CoreBPort::Impl {
    CSoPort port;
    LONG init = 0;
};

CoreBPort::CoreBPort(const std::u16string& deviceKey) : m(std::make_unique<Impl>())
{
    LONG ext = 0;
    m->init = m->port.InitPort(deviceKey.c_str(), CSoPort::ModeDrawer, static_cast<CPortEvents*>(nullptr), &ext);
}
CoreBPort::~CoreBPort() { m->port.ExitPort(); }
LONG CoreBPort::initResult() const { return m->init; }
LONG CoreBPort::claim(LONG timeoutMs) { return m->port.Claim(timeoutMs); }
LONG CoreBPort::enable() { return m->port.Enable(31); }
void CoreBPort::release() { m->port.Release(); }

}   // namespace sobltest
