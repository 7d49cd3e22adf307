// The 42-column F17 preparation through the real device core against devsim's QV-F17B on loopback:
// the core's course runs the family's hooks. The initialisation reads customize value 12 first,
// then the core's blocks, the motion units and, with the automatic status on, the battery for the
// category's state; the printer's restart (gone and back) recovers with the blocks and the motion
// units again but without a second customize value 12 read.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/mobile/common/CDevicePreparationF17.h"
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

#include <atomic>
#include <mutex>

using namespace plat::opos;

namespace {

// The category's state: the battery replies the preparation hands over (kind 6) are counted.
class BatteryState : public CPtrCommonState {
public:
    BatteryState() : CPtrCommonState(nullptr, nullptr, nullptr) {}
    std::atomic<int> batteryReplies{0};
    void SetState(LONG kind, const CoreBytes& record) override
    {
        if (kind == 6) ++batteryReplies;
        CPtrCommonState::SetState(kind, record);
    }
    using CPtrCommonState::SetState;
};

class CourseParts : public CDevicePreparationParts {
public:
    std::atomic<int> initialized{0}, recovered{0};
    LONG Initialize(LONG* e) override
    {
        *e = 0;
        ++initialized;
        return 0;
    }
    LONG Recover(LONG* e) override
    {
        *e = 0;
        ++recovered;
        return 0;
    }
};

size_t count(const std::string& all, const std::string& what)
{
    size_t n = 0;
    for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) ++n;
    return n;
}

class F17DevsimPreparation : public plat::testing::MachineRootTest {};

TEST_F(F17DevsimPreparation, TheCoreRunsTheFamilyHooksAndRecoversWithoutTheSettingRead)
{
    plat::ScaledClock clock(20);
    plat::ScopedClock use(clock);
    plat::resetRegistry();
    auto printer = devsim::Printer::create("QV-F17B");
    ASSERT_TRUE(printer);
    auto server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
    ASSERT_TRUE(server);
    posprinter::testing::WriteDevsimDevice(u"F17-42C", server->port(), u"QV-F17-42CB");

    BatteryState state;
    state.InitInstance();
    // The state's battery replies are the preparation's.
    posprinter::testing::StateFeed feed(&state, posprinter::testing::BlockReplies::KeptOut);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"F17-42C", 1, &feed, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);

    ASSERT_FALSE(posprinter::DevicePreparationCreators().empty());
    CDevicePreparationFactory factory;
    CDevicePreparation* prep = factory.CreateInstance(u"F17-42C");
    ASSERT_NE(dynamic_cast<posprinter::CDevicePreparationF17Mode42C*>(&dynamic_cast<posprinter::BoundPreparationA&>(*prep).Family()), nullptr) << "the family's creator ran";
    EXPECT_EQ(prep->Categories().size(), 0u);
    CourseParts parts;
    plat::UniqueHandle done(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    ASSERT_EQ(prep->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(done.get(), 60000), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 1);
    ASSERT_EQ(prep->Categories().size(), 1u);
    EXPECT_EQ(prep->Categories()[0].state, &state);
    EXPECT_EQ(prep->PreparationFlag(0), 1) << "the family's flags, set by the core";
    EXPECT_EQ(prep->PreparationFlag(2), 0);

    const auto logged = [&] {
        std::string all;
        for (const std::string& line : printer->commandLog()) all += line + "\n";
        return all;
    };
    std::string all = logged();
    const size_t custom12 = all.find("GS ( E"), reset = all.find("ESC @"), motion = all.find("GS P"),
                 battery = all.find("DLE DC4");
    ASSERT_NE(custom12, std::string::npos) << all;
    ASSERT_NE(reset, std::string::npos) << all;
    ASSERT_NE(motion, std::string::npos) << all;
    ASSERT_NE(battery, std::string::npos) << all;
    EXPECT_LT(custom12, reset) << all;
    EXPECT_LT(reset, motion) << all;
    EXPECT_LT(motion, battery) << "the battery once the automatic status is on: " << all;
    EXPECT_EQ(state.batteryReplies.load(), 1) << "the battery reply reached the category's state";

    // The printer restarts: gone and back, the core's recovery course.
    printer->requestRestart();
    ASSERT_TRUE(plat::testing::eventually([&] { return parts.recovered.load() == 1; }, 30000));
    ASSERT_TRUE(plat::testing::eventually([&] { return count(logged(), "DLE DC4") == 2; }, 30000));
    all = logged();
    EXPECT_EQ(count(all, "GS ( E"), 1u) << "a recovery reads no customize value 12: " << all;
    EXPECT_EQ(count(all, "ESC @"), 2u) << all;
    EXPECT_EQ(count(all, "GS P"), 2u) << "the motion units after the recovery too: " << all;
    EXPECT_EQ(state.batteryReplies.load(), 2);

    prep->Stop(0);
    EXPECT_TRUE(prep->Categories().empty()) << "a stopped category leaves the list";
    factory.ReleaseInstance(u"F17-42C");
    port.Release();
}

}   // namespace
