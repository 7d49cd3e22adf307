// The N613 device preparation on a scripted preparation IO: the command strings and the eleven
// parameters, the power-on notification asked (the reply's byte 1, a short reply), the user-memory
// record read and written back with the notification bits, the pause and the reset wait on the
// test clock, the failures, and the family's creator.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/impact/common/CDevicePreparationN613.h"

#include "posprinter/models/shared/tests/PreparationScript.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

using namespace posprinter;
using namespace posprinter::preptest;

namespace {

const CoreBytes kPrefix = bytes({0x1B, 0x3D, 0x01});
const CoreBytes kPowerQuery = bytes({0x1D, 0x49, 0x71});
const CoreBytes kEnter = bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00});
const CoreBytes kLeave = bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00});
const CoreBytes kRecordRequest = bytes({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});

CoreBytes store(int value)
{
    return bytes({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, value}) + kLeave;
}

struct Rig {
    BoundPreparationA prep{u"QV-N613B", &printerkit::MakeFamilyPreparation<CDevicePreparationN613>};
    ScriptedIO* io = nullptr;
    Rig()
    {
        auto owned = std::make_unique<ScriptedIO>();
        io = owned.get();
        prep.SetPreparationIO(std::move(owned));
        prep.SetupRcmdCommand();
        prep.SetupDeviceFeatureFlags();
    }
};

TEST(N613Preparation, CommandStringsAndParameters)
{
    Rig rig;
    EXPECT_EQ(rig.prep.DevicePrefix(), kPrefix);
    EXPECT_EQ(rig.prep.PowerNotifyQuery(), kPowerQuery);
    const std::vector<LONG> flags = {0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(rig.prep.FeatureFlag(i), flags[static_cast<size_t>(i)]) << i;
}

TEST(N613Preparation, PowerNotificationReplies)
{
    struct Row {
        const char* what;
        std::vector<std::pair<CoreBytes, ScriptedIO::Answer>> script;
        bool failSends;
        LONG result, on;
    };
    const Row rows[] = {
        {"off", {{kPowerQuery, {4, bytes({'_', '0', 0})}}}, false, 1, 0},
        {"on", {{kPowerQuery, {4, bytes({'_', '1', 0})}}}, false, 1, 1},
        {"any other byte is on", {{kPowerQuery, {4, bytes({'_', 'x', 0})}}}, false, 1, 1},
        {"a reply without byte 1", {{kPowerQuery, {4, bytes({'_'})}}}, false, 0, -1},
        {"only the header and the NUL", {{kPowerQuery, {4, bytes({'_', 0})}}}, false, 0, -1},
        {"no reply: the wait's result", {}, false, 0, -1},
        {"a reply of another kind", {{kPowerQuery, {3, bytes({'=', '0', 0})}}}, false, 0, -1},
        {"the send fails", {}, true, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig rig;
        for (const auto& [k, v] : r.script) rig.io->script[k] = v;
        rig.io->failFrom = r.failSends ? 0 : -1;
        LONG on = -1;
        EXPECT_EQ(rig.prep.GetCurrentPowerNotifySetting(&on), r.result);
        EXPECT_EQ(on, r.on);
        ASSERT_EQ(rig.io->sent.size(), 1u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kPowerQuery);
    }
}

TEST(N613Preparation, EnableWritesTheRecordBackAndWaitsForTheRestart)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    struct Row {
        int recordByte, written;
        std::uint64_t backAfterMs;   // from the call; 0: never
        LONG result;
    };
    const Row rows[] = {{0x00, 0x42, 2500, 1}, {0x01, 0x43, 2500, 1}, {0x40, 0x42, 0, 0}, {0x80, 0xC2, 2500, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.recordByte);
        Rig rig;
        rig.io->script[kRecordRequest] = {4, bytes({'_', r.recordByte, 0})};
        const std::uint64_t t0 = clock.nowMs();
        RestartingState state(t0 + 500, r.backAfterMs ? t0 + r.backAfterMs : ~std::uint64_t{0});
        state.InitInstance();
        rig.prep.UseState(&state);
        LONG result = -1;
        clock.run([&] { result = rig.prep.EnablePowerNotifySetting(); });
        EXPECT_EQ(result, r.result);
        EXPECT_GE(clock.nowMs() - t0, 1000u) << "the pause after the record";
        if (r.result == 0) {
            EXPECT_GE(clock.nowMs() - t0, 1000u + 30000u) << "the whole reset wait";
        }
        ASSERT_EQ(rig.io->sent.size(), 2u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kEnter + kRecordRequest);
        EXPECT_EQ(rig.io->sent[1], store(r.written)) << "the store goes without the prefix";
    }
    // No record answer, or one without byte 1: nothing is written.
    for (const CoreBytes& reply : {CoreBytes(), bytes({'_'})}) {
        Rig rig;
        if (!reply.empty()) rig.io->script[kRecordRequest] = {4, reply};
        EXPECT_EQ(rig.prep.EnablePowerNotifySetting(), 0);
        EXPECT_EQ(rig.io->sent.size(), 1u);
    }
    // The store cannot be sent: 0 at once.
    Rig failing;
    failing.io->script[kRecordRequest] = {4, bytes({'_', 0, 0})};
    failing.io->failFrom = 1;
    const std::uint64_t t0 = clock.nowMs();
    EXPECT_EQ(failing.prep.EnablePowerNotifySetting(), 0);
    EXPECT_EQ(failing.io->sent.size(), 2u);
    EXPECT_EQ(clock.nowMs(), t0);
}

TEST(N613Preparation, CreatorRows)
{
    struct Row {
        const char16_t* name;
        bool made;
    };
    const Row rows[] = {{u"QV-N613B", true}, {u"QV-N613BM_BM", true}, {u"QV-N613DPM", true},
                        {u"qv-n613b", false}, {u"QV-N576B", false}, {u"QV-C46IV", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        std::unique_ptr<::CDevicePreparation> p(CreateN613DevicePreparation(r.name));
        if (!r.made) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(dynamic_cast<CDevicePreparationN613*>(&dynamic_cast<posprinter::BoundPreparationA&>(*p).Family()), nullptr);
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    bool registered = false;
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateN613DevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
