// The C46x device preparation on a scripted preparation IO: the command strings and flags, the
// power-on notification asked and switched on with the paper width kept, the failures, and the
// family's creator.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/standard/common/CDevicePreparationC46x.h"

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
const CoreBytes kSettingQuery = bytes({0x1D, 0x49, 0x70});

CoreBytes record(char width)
{
    return bytes({0x1C, 0x7C, 0x7F, 0x20, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                  0x01, 0x80, 0x23, 0x34, width, 0x1C, 0x7C, 0x7F, 0x20, 0x02, 0xFD, 0x01, 0x00, 0x00});
}

template <class Prep> struct Rig {
    BoundPreparationA prep{u"C463", &printerkit::MakeFamilyPreparation<Prep>};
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

TEST(C46xPreparation, CommandStringsAndFeatureFlags)
{
    Rig<CDevicePreparationC462> c462;
    Rig<CDevicePreparationC464> c464;
    for (const ::CDevicePreparation* p : {static_cast<::CDevicePreparation*>(&c462.prep),
                                          static_cast<::CDevicePreparation*>(&c464.prep)}) {
        EXPECT_EQ(p->DevicePrefix(), kPrefix);
        EXPECT_EQ(p->PowerNotifyQuery(), kPowerQuery);
        EXPECT_EQ(p->SettingQuery(), kSettingQuery);
        EXPECT_EQ(p->PowerNotifySetSequence(), record(char(0xFF)));
        EXPECT_EQ(p->PowerNotifySetSequence().size(), 29u);
    }
    const std::vector<LONG> c462Flags = {0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(c462.prep.FeatureFlag(i), c462Flags[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(c464.prep.FeatureFlag(i), i == 5 ? 1 : c462Flags[static_cast<size_t>(i)])
            << "the C464 differs in its sixth flag only: " << i;
    }
}

TEST(C46xPreparation, PowerNotificationAndPaperWidthReplies)
{
    struct Row {
        const char* what;
        std::vector<std::pair<CoreBytes, ScriptedIO::Answer>> script;
        bool failSends;
        LONG powerResult, on, widthResult, mm;
    };
    const Row rows[] = {
        {"notice off, 80 mm", {{kPowerQuery, {4, bytes({'_', '0', 0})}}, {kSettingQuery, {4, bytes({'_', '0', 0})}}},
         false, 1, 0, 1, 80},
        {"notice on, 58 mm", {{kPowerQuery, {4, bytes({'_', '1', 0})}}, {kSettingQuery, {4, bytes({'_', '1', 0})}}},
         false, 1, 1, 1, 58},
        {"any other byte is on and 80 mm",
         {{kPowerQuery, {4, bytes({'_', '2', 0})}}, {kSettingQuery, {4, bytes({'_', '2', 0})}}}, false, 1, 1, 1, 80},
        {"a 1-byte reply", {{kPowerQuery, {4, bytes({'_'})}}, {kSettingQuery, {4, bytes({'_'})}}}, false, 0, -1, 0, 0},
        {"no reply: the wait's result", {}, false, 0, -1, 0, 0},
        {"a reply of another kind", {{kPowerQuery, {3, bytes({'=', '0', 0})}}}, false, 0, -1, 0, 0},
        {"the send fails", {}, true, 0, -1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Rig<CDevicePreparationC462> rig;
        for (const auto& [k, v] : r.script) rig.io->script[k] = v;
        rig.io->failFrom = r.failSends ? 0 : -1;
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

TEST(C46xPreparation, EnableKeepsThePaperWidthAndWaitsForTheRestart)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    struct Row {
        const char* width;
        char byte19;
        std::uint64_t backAfterMs;   // from the call; 0: never
        LONG result;
    };
    const Row rows[] = {{"1", 'C', 2500, 1}, {"0", 'B', 2500, 1}, {"2", 'B', 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        Rig<CDevicePreparationC464> rig;
        rig.io->script[kSettingQuery] = {4, CoreBytes("_") + r.width + CoreBytes(1, '\0')};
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
    Rig<CDevicePreparationC462> silent;
    EXPECT_EQ(silent.prep.EnablePowerNotifySetting(), 0);
    EXPECT_EQ(silent.io->sent.size(), 1u);
    // The record cannot be sent: 0.
    Rig<CDevicePreparationC462> failing;
    failing.io->script[kSettingQuery] = {4, bytes({'_', '0', 0})};
    failing.io->failFrom = 1;
    EXPECT_EQ(failing.prep.EnablePowerNotifySetting(), 0);
    EXPECT_EQ(failing.io->sent.size(), 2u);
}

TEST(C46xPreparation, CreatorRows)
{
    struct Row {
        const char16_t* name;
        const char* made;   // "C462", "C464" or null
    };
    const Row rows[] = {
        {u"QV-C46IIIXM-96x", "C462"}, {u"QV-C46III", "C462"}, {u"QV-C46IIIX", "C462"}, {u"QV-C46IVM", "C464"},
        {u"QV-C46IVTackpad", "C464"}, {u"QV-C46IIR", nullptr},  {u"qv-c46iii", nullptr}, {u"QV-C46V", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        std::unique_ptr<::CDevicePreparation> p(CreateC46DevicePreparation(r.name));
        if (!r.made) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        const bool is464 = dynamic_cast<CDevicePreparationC464*>(&dynamic_cast<BoundPreparationA&>(*p).Family()) != nullptr;
        EXPECT_EQ(is464, std::string(r.made) == "C464");
        EXPECT_NE(dynamic_cast<CDevicePreparationC462*>(&dynamic_cast<BoundPreparationA&>(*p).Family()), nullptr);
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    bool registered = false;
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateC46DevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the family's creator to the device core's factory";
}

}   // namespace
