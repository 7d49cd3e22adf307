// The C464 device preparation through the real device core against devsim's QV-C46IV on loopback:
// a printer whose power-on notification is off is asked (prefix, GS I q, GS I p), gets the setting
// record with its 80 mm paper kept, and restarts once before the parts initialise it.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/standard/common/CDevicePreparationC46x.h"
#include "posprinter/tests/DevsimPreparation.h"

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace plat::opos;

namespace {

class OnceParts : public CDevicePreparationParts {
public:
    std::atomic<int> initialized{0};
    LONG Initialize(LONG* e) override
    {
        *e = 0;
        ++initialized;
        return 0;
    }
};

class C46xDevsimPreparation : public plat::testing::MachineRootTest {};

TEST_F(C46xDevsimPreparation, NotificationOffIsSwitchedOnWithThePaperKept)
{
    // The printer's restart and the preparation's waits run twenty times faster.
    plat::ScaledClock clock(20);
    plat::ScopedClock use(clock);
    plat::resetRegistry();
    auto printer = devsim::Printer::create("QV-C46IV");
    ASSERT_TRUE(printer);
    auto server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
    ASSERT_TRUE(server);
    posprinter::testing::WriteDevsimDevice(u"C464", server->port(), u"QV-C46IV");

    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    posprinter::testing::StateFeed feed(&state);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"C464", 1, &feed, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);

    // The module's family tables register the creators (as the service module's do when loaded).
    ASSERT_FALSE(posprinter::DevicePreparationCreators().empty());
    CDevicePreparationFactory factory;
    CDevicePreparation* prep = factory.CreateInstance(u"C464");
    ASSERT_NE(dynamic_cast<posprinter::CDevicePreparationC464*>(&dynamic_cast<posprinter::BoundPreparationA&>(*prep).Family()), nullptr) << "the family's creator ran";
    OnceParts parts;
    plat::UniqueHandle done(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    ASSERT_EQ(prep->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    // The query, the record, the restart (2 s) and the return.
    ASSERT_EQ(WaitForSingleObject(done.get(), 60000), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 1);
    EXPECT_EQ(printer->restarts(), 1u);
    const std::vector<std::string> log = printer->commandLog();
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    const auto at = [&](const std::string& what) { return all.find(what); };
    const size_t query = at("GS I 71"), setting = at("GS I 70"), record = at("GS ( C");
    EXPECT_NE(query, std::string::npos) << all;
    EXPECT_NE(setting, std::string::npos) << all;
    EXPECT_NE(record, std::string::npos) << all;
    EXPECT_LT(query, setting);
    EXPECT_LT(setting, record);
    EXPECT_NE(all.find("ESC ="), std::string::npos) << "the device-select prefix";
    // The core's initialisation comes first: the printer reset and its automatic status enabled.
    const size_t reset = at("ESC @"), asb = at("GS a");
    EXPECT_LT(reset, query) << all;
    EXPECT_LT(asb, query) << all;
    if (record != std::string::npos) {
        const std::string line = all.substr(record, all.find('\n', record) - record);
        EXPECT_EQ(line.substr(line.size() - 3), " 42") << "80 mm kept ('B'): " << line;
    }
    EXPECT_EQ(printer->setting("Setting/PowerOnNotify").value_or(""), "1");
    prep->Stop(0);
    factory.ReleaseInstance(u"C464");
    port.Release();
}

}   // namespace
