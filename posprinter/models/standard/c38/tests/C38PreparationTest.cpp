// The C38 and C382 device preparation on a scripted preparation IO: the command strings and flags,
// the power-on notification asked, the GS I n width (a reply of 3 bytes is none), the record with the
// width kept and the restart wait on a manual clock, and the family's creator.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/standard/c38/CDevicePreparationC38.h"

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
const CoreBytes kSettingQuery = bytes({0x1D, 0x49, 0x6E});

CoreBytes record(char width)
{
    return bytes({0x1C, 0x7C, 0x7F, 0x68, 0x01,  0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                  0x01, 0x80, 0x23, 0x34, width, 0x1C, 0x7C, 0x7F, 0x68, 0x02, 0xFD, 0x01, 0x00, 0x00});
}

template <class Prep> struct Rig {
    BoundPreparationA prep{u"QV-C38", &printerkit::MakeFamilyPreparation<Prep>};
    Prep& family = static_cast<Prep&>(prep.Family());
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

TEST(C38Preparation, CommandStringsAndFeatureFlags)
{
    Rig<CDevicePreparationC38> c38;
    Rig<CDevicePreparationC382> c382;
    const std::vector<LONG> flags = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    for (const ::CDevicePreparation* p :
         {static_cast<::CDevicePreparation*>(&c38.prep), static_cast<::CDevicePreparation*>(&c382.prep)}) {
        EXPECT_EQ(p->DevicePrefix(), kPrefix);
        EXPECT_EQ(p->PowerNotifyQuery(), kPowerQuery);
        EXPECT_EQ(p->SettingQuery(), kSettingQuery);
        EXPECT_EQ(p->PowerNotifySetSequence(), record(char(0xFF)));
        for (int i = 0; i < 11; ++i) EXPECT_EQ(p->FeatureFlag(i), flags[static_cast<size_t>(i)]) << i;
    }
}

TEST(C38Preparation, PowerNotificationAndPaperWidthReplies)
{
    struct Row {
        const char* what;
        std::vector<std::pair<CoreBytes, ScriptedIO::Answer>> script;
        LONG powerResult, on, widthResult, mm;
    };
    const Row rows[] = {
        {"notice off, 80 mm",
         {{kPowerQuery, {4, bytes({'_', '0', 0})}}, {kSettingQuery, {3, bytes({'=', 'n', 0x40, 0})}}},
         1,
         0,
         1,
         80},
        {"notice on, 58 mm",
         {{kPowerQuery, {4, bytes({'_', '1', 0})}}, {kSettingQuery, {3, bytes({'=', 'n', 0x41, 0})}}},
         1,
         1,
         1,
         58},
        {"a 3-byte setting reply is none", {{kSettingQuery, {3, bytes({'=', 'n', 0x41})}}}, 0, -1, 0, 0},
        {"a 1-byte notice reply", {{kPowerQuery, {4, bytes({'_'})}}}, 0, -1, 0, 0},
        {"the width in an information reply is not the setting reply",
         {{kSettingQuery, {4, bytes({'_', 'n', 0x41, 0})}}},
         0,
         -1,
         0,
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig<CDevicePreparationC38> rig;
        for (const auto& [k, v] : r.script) rig.io->script[k] = v;
        LONG on = -1, mm = -1;
        EXPECT_EQ(rig.prep.GetCurrentPowerNotifySetting(&on), r.powerResult);
        EXPECT_EQ(on, r.on);
        EXPECT_EQ(rig.family.GetPaperWidthSetting(&mm), r.widthResult);
        EXPECT_EQ(mm, r.mm);
        ASSERT_EQ(rig.io->sent.size(), 2u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kPowerQuery);
        EXPECT_EQ(rig.io->sent[1], kPrefix + kSettingQuery);
    }
}

TEST(C38Preparation, EnableKeepsThePaperWidthAndWaitsForTheRestart)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    struct Row {
        int setting;
        char byte19;
        std::uint64_t backAfterMs;   // from the call; 0: never
        LONG result;
    };
    const Row rows[] = {{0x41, 'C', 2500, 1}, {0x40, 'B', 2500, 1}, {0x42, 'B', 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        Rig<CDevicePreparationC382> rig;
        rig.io->script[kSettingQuery] = {3, bytes({'=', 'n', r.setting, 0})};
        const std::uint64_t t0 = clock.nowMs();
        RestartingState state(t0 + 500, r.backAfterMs ? t0 + r.backAfterMs : ~std::uint64_t{0});
        state.InitInstance();
        rig.prep.UseState(&state);
        LONG result = -1;
        clock.run([&] { result = rig.prep.EnablePowerNotifySetting(); });
        EXPECT_EQ(result, r.result);
        if (r.result == 0) {
            EXPECT_GE(clock.nowMs() - t0, 1000u + 30000u) << "the whole reset wait";
        }
        ASSERT_EQ(rig.io->sent.size(), 2u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kSettingQuery);
        EXPECT_EQ(rig.io->sent[1], kPrefix + record(r.byte19));
    }
    // No width answer: no record goes out.
    Rig<CDevicePreparationC38> silent;
    EXPECT_EQ(silent.prep.EnablePowerNotifySetting(), 0);
    EXPECT_EQ(silent.io->sent.size(), 1u);
    bool registered = false;
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateC38DevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
