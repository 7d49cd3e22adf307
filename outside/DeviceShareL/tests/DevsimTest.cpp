// The real device-sharing library beside the real legacy base on the simulated printer over
// loopback TCP: the preparation follows the printer's connection that the base's port holds (two
// modules, one connection of the process), and recovers the category after the printer restarted.
#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "outside/ServiceBaseL/tests/TestSupport.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <atomic>

namespace {

using namespace sobltest;
using namespace plat::opos;

// Signals an event at each step, so that the test waits for what it needs.
class SignallingParts : public CDevicePreparationParts {
public:
    SignallingParts() : CDevicePreparationParts(CategoryPrinter) {}
    LONG Initialize(LONG*) override
    {
        ++initialized;
        return 1;
    }
    LONG Recover(LONG*) override
    {
        ++recovered;
        SetEvent(recoveredEvent.get());
        return 0;
    }
    std::atomic<int> initialized{0}, recovered{0};
    plat::UniqueHandle recoveredEvent{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
};

TEST(DeviceShareLDevsim, PreparationRecoversAfterThePrinterRestarted)
{
    MachineRoot root;
    devsim::Options options;
    options.restartMs = 300;
    auto printer = devsim::Printer::create("RC80T", options);
    ASSERT_TRUE(printer);
    auto server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
    ASSERT_TRUE(server);
    writeDevice(u"POSPrinter", u"SharedPrinter",
                plat::toUtf16(plat::format("NET:127.0.0.1:%d", server->port())));

    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\SharedPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);

    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"POSPrinter\\SharedPrinter");
    ASSERT_NE(p, nullptr);
    SignallingParts parts;
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    ASSERT_EQ(p->StartWithParts(0, done.get(), &parts, nullptr), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(done.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 1);

    // DLE DC4 0x14: the printer restarts; the connection goes and comes back.
    const BYTE restart[] = {0x10, 0x14, 0x14, 0x00, 0x00, 0x01, 0x08};
    ASSERT_EQ(port.Output(restart, sizeof restart, 1, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(parts.recoveredEvent.get(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(parts.recovered.load(), 1);
    EXPECT_EQ(parts.initialized.load(), 1) << "brought up once";
    std::vector<LONG> power = events.power();
    EXPECT_NE(std::find(power.begin(), power.end(), 2), power.end()) << "the port saw the printer go";
    factory.ReleaseInstance(u"POSPrinter\\SharedPrinter");
    port.Release();
}

}   // namespace
